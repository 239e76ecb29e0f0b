#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLineEdit;
class QPushButton;

// The amount form of a cash deposit or withdrawal: the typed digits fill a price from the right
// (1, 2, 5 -> "1,25"); confirm posts the amount once, tells the answer and closes the form.
class FinancialParams : public QWidget {
    Q_OBJECT
public:
    FinancialParams(QString title, bool isDeposit, QWidget* parent = nullptr);

    QLineEdit* amountField() const { return m_amount; }
    QPushButton* confirmButton() const { return m_confirm; }
    // The amount in the field; none when it holds no number.
    std::optional<double> amount() const;

    QCoro::Task<void> _setData();

Q_SIGNALS:
    void done(bool accepted);

private:
    void reformat(const QString& text);

    bool m_isDeposit;
    bool m_sending = false;
    QLineEdit* m_amount;
    QPushButton* m_confirm;
};
