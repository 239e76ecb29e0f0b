#pragma once

#include "models/auth/cashier.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class CashierRowDelegate;
class CashiersModel;
class QListView;
class QPushButton;

// The cashier list of an administrator: reads the cashiers each time it is shown anew, and opens
// the cashier form (add button, edit icon) and the rights editor (rights icon, not for
// administrators). After a form opened from it closes it reads the list again.
class CashiersList : public QWidget {
    Q_OBJECT
public:
    explicit CashiersList(QWidget* parent = nullptr);

    CashiersModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    QPushButton* addButton() const { return m_add; }

    void reload();
    void openForm(int row);
    void openNew();
    void openRights(int row);

    // Opens the cashier form on `cashier` in a sheet or pane page; `onClose` runs when the sheet
    // closes.
    static void openCashierForm(QWidget* from, Cashier cashier, bool ownRecord, std::function<void()> onClose = {});

Q_SIGNALS:
    void loaded();

protected:
    void showEvent(class QShowEvent* event) override;
    void changeEvent(class QEvent* event) override;

private:
    QCoro::Task<void> read();

    CashiersModel* m_model;
    QListView* m_view;
    QPushButton* m_add;
    class QLabel* m_title;
    int m_reads = 0;
};
