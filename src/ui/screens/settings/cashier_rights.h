#pragma once

#include "models/auth/cashier.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

// The rights editor of a cashier who is not an administrator: the five sections as expandable
// groups of checkboxes over a working copy of the rights, "confirm" and "resetRights". Confirm
// sends the copy and waits: taken, the record holds it and the editor closes; refused, a toast
// tells so and the editor stays open.
class CashierRights : public QWidget {
    Q_OBJECT
public:
    CashierRights(const QString& title, Cashier cashier, QWidget* parent = nullptr);

    const Json& workingCopy() const { return m_rights; }
    QCheckBox* box(const QString& section, const QString& right) const;
    QPushButton* sectionButton(const QString& section) const;
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* resetButton() const { return m_reset; }

    void confirm();
    void reset();

Q_SIGNALS:
    // The record with its new rights, as sent.
    void rightsChanged(const Cashier& cashier);

private:
    void build();
    void redraw();
    void flip(const QString& section);
    QCoro::Task<void> send();

    Cashier m_record;
    Json m_rights;
    QVBoxLayout* m_sections = nullptr;
    QHash<QString, QCheckBox*> m_boxes; // "section/right"
    QHash<QString, QPushButton*> m_headers;
    QHash<QString, QWidget*> m_groups;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_reset = nullptr;
};
