#pragma once

#include "models/invoice/payment_type.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class ActionButtons;
class MainInput;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TextController;

// Splits the bill over the payment types: one amount field per type, typed or built up from a grid
// of banknotes and coins. On confirmation it replaces the current invoice's payments in the state
// service and closes; it returns nothing to its opener. Overpaying is allowed (the change is the
// print road's business); a refund may not be paid above its total.
//
// Every usable type keeps its amount, also when the local list of payment types hides it: it counts
// in the paid sum and is written back on confirmation.
class PaymentDialog : public QWidget {
    Q_OBJECT
public:
    explicit PaymentDialog(double total, QWidget* parent = nullptr);

    // Opens the dialog for `total` in the modal sheet over `context` without waiting for it.
    static void show(QWidget* context, double total, const QString& anchor);
    // The order of every list of the dialog: Cash, Card, Check, Voucher, WireTransfer, MobileMoney, Other.
    static const QList<PaymentType>& typeOrder();
    // The amount of a field's text: "." dropped, "," read as the decimal point; empty or unreadable is 0.
    static double readAmount(const QString& text);
    static constexpr int kAutoConfirmMs = 500;

    double total() const { return m_total; }
    // The advance already paid plus every usable type's amount, rounded to 2 decimals.
    double paidSum() const { return m_paidSum; }
    // What is left to pay with 2 decimals and a point ("123.40"), or "0.00".
    QString rest() const;
    bool denominationsMode() const { return m_denominationsMode; }
    void setDenominationsMode(bool on);

    QList<PaymentType> usableTypes() const { return m_usable; }
    QList<PaymentType> shownTypes() const { return m_shown; }
    TextController* controller(PaymentType type) const { return m_controllers.value(type); }
    // The field and check button of a shown type; null for a type that is not shown.
    QLineEdit* field(PaymentType type) const;
    QToolButton* checkButton(PaymentType type) const;
    std::optional<PaymentType> activeAmountField() const { return m_active; }
    // The grid button labelled `label` ("1" to "5000"), or the rest button.
    QPushButton* denominationButton(const QString& label) const;
    QPushButton* restButton() const { return m_restButton; }
    ActionButtons* actionButtons() const { return m_actions; }
    QCheckBox* modeSwitch() const { return m_modeSwitch; }
    QLabel* totalLabel() const { return m_totalLabel; }
    QLabel* paidLabel() const { return m_paidLabel; }

Q_SIGNALS:
    // The payments were written and the dialog is closing.
    void confirmed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QWidget* widget = nullptr;
        MainInput* input = nullptr;
        QToolButton* check = nullptr;
    };

    void buildRows(QWidget* host);
    QWidget* buildGrid();
    void _initData();
    void _cleanForm();
    // Writes the payments; false when the dialog stays open (a refund paid above its total).
    bool _setPayments();
    void _getPayed(bool autoConfirm);
    double _getAmount(PaymentType type) const;
    void takeRest(PaymentType type);
    void addToActive(double amount);
    void restPressed();
    void updateHeader();
    void applyMode();
    QCoro::Task<void> confirmSoon();
    void closeSelf();

    double m_total;
    double m_advancePaid = 0;
    double m_paidSum = 0;
    bool m_denominationsMode = false;
    bool m_confirming = false;
    bool m_focused = false;
    QList<PaymentType> m_usable;
    QList<PaymentType> m_shown;
    QMap<PaymentType, TextController*> m_controllers;
    QMap<PaymentType, Row> m_rows;
    std::optional<PaymentType> m_active;

    QLabel* m_totalLabel = nullptr;
    QLabel* m_paidLabel = nullptr;
    QCheckBox* m_modeSwitch = nullptr;
    QWidget* m_grid = nullptr;
    QList<QPushButton*> m_gridButtons;
    QPushButton* m_restButton = nullptr;
    ActionButtons* m_actions = nullptr;
};
