#pragma once

#include "models/invoice/item.h"

#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CurrentInvoice;
class Navigator;

// A cashier at the current invoice panel: puts a bill together, pays it in the payment dialog,
// prints with F10 or a long press of print, and answers every alert and question that comes up
// with the keyboard or a click, as a person would. Reads back what the screen shows.
class SoakCashier {
public:
    // The bill as the panel shows it: its lines and the total line.
    struct ShownBill {
        QList<Item> lines;
        QString totalText;
    };

    // What one press told the cashier.
    struct PressReport {
        std::optional<int> result; // the print road's result, none when it ended before it
        bool finished = false; // the road ended and no dialog was left open
        QStringList alerts; // texts of the alerts and result dialogs, in order
        int questions = 0;
        int sentAnyway = 0;
        QString how; // "F10" or "long press"
    };

    SoakCashier(CurrentInvoice* panel, Navigator* navigator, QRandomGenerator& random);

    // Adds one to three lines, each named after `tag` so that its receipt can be told apart.
    void buildBill(const QString& tag);
    // Pays: the default payment, cash with change typed in the payment dialog, or the card row.
    void pay();
    ShownBill shown() const;

    // Presses print (F10 or a long press) and answers what comes until the road has ended and no
    // dialog is left. `pressed` runs right after the press has started.
    PressReport press(const std::function<void()>& pressed);

    // Clears the bill, as the cashier who gives a refused sale up.
    void dropBill();

    QString lastPayment() const { return m_lastPayment; }
    // Overlays, what lies over print, the focus: for the message of a press that hung.
    QString screenState() const;

private:
    bool answerOneDialog(PressReport& report);
    void sendKey(QWidget* target, Qt::Key key);
    static void typeKey(QWidget* target, Qt::Key key);
    int percent() { return int(m_random.bounded(100)); }

    QPointer<CurrentInvoice> m_panel;
    QPointer<Navigator> m_navigator;
    QRandomGenerator& m_random;
    QString m_lastPayment;
};
