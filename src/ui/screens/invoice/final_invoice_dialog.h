#pragma once

#include <QWidget>

#include <QCoroTask>

class ActionButtons;
class MainInput;
class QToolButton;
class TextController;

// `FinalInvoiceDialog`: the advance context with which an invoice closes a series of advances: the
// number and moment of the last advance receipt, the advance paid and its tax. The number can be
// looked up as an advance receipt. OK writes the state service and closes; nothing is written
// before. On a read-only invoice the dialog only shows the stored values.
class FinalInvoiceDialog : public QWidget {
    Q_OBJECT
public:
    explicit FinalInvoiceDialog(QWidget* parent = nullptr);

    TextController* number() const { return m_number; }
    TextController* dateTime() const { return m_dateTime; }
    TextController* paid() const { return m_paid; }
    TextController* tax() const { return m_tax; }
    QToolButton* searchButton() const { return m_search; }
    QToolButton* clockButton() const { return m_clock; }
    ActionButtons* actionButtons() const { return m_actions; }
    // The number prefix computed from the last receipt; empty until the middleware answered.
    QString prefix() const { return m_prefix; }

    // The search button: the number looked up as an advance receipt.
    QCoro::Task<void> findAndPopulate();
    // OK: the checks, then the state service is written and the sheet closes.
    void setData();
    // Cancel: every field empty; the dialog stays.
    void cleanForm();

Q_SIGNALS:
    // The number field got its prefix (or the stored number) from the middleware's answer.
    void numberReady();

private:
    QCoro::Task<void> setRefDocNrInvoice();
    QCoro::Task<void> pickDateTime();
    void closeSheet();

    bool m_readOnly = false;
    QString m_prefix;
    TextController* m_number;
    TextController* m_dateTime;
    TextController* m_paid;
    TextController* m_tax;
    QToolButton* m_search = nullptr;
    QToolButton* m_clock = nullptr;
    ActionButtons* m_actions = nullptr;
};
