#pragma once

#include "models/auth/cashier.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class CashierRowDelegate;
class CashiersModel;
class QAction;
class QListView;
class QPushButton;

// The cashier list of an administrator: reads the cashiers each time it is shown anew, and opens
// the cashier form (add button, edit icon) and the rights editor (rights icon, not for
// administrators). After a form opened from it closes it reads the list again. On the keyboard the
// row's two icons are actions of the list: Enter edits the current row, Space opens its rights;
// the row's context menu names both with their keys.
class CashiersList : public QWidget {
    Q_OBJECT
public:
    explicit CashiersList(QWidget* parent = nullptr);

    CashiersModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    QPushButton* addButton() const { return m_add; }
    QAction* editAction() const { return m_editAction; }
    QAction* rightsAction() const { return m_rightsAction; }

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
    void retranslate();
    void updateActions();
    void showRowMenu(const QPoint& at);

    CashiersModel* m_model;
    QListView* m_view;
    QPushButton* m_add;
    QAction* m_editAction;
    QAction* m_rightsAction;
    class QLabel* m_title;
    int m_reads = 0;
};
