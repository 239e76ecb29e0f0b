#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ActionButtons;
class QLabel;
class QLineEdit;

// Asks for an e-mail address. Enter or OK sends a well-formed address through `onSend` and asks
// to be closed; Escape or cancel only asks to be closed.
class EmailDialog : public QWidget {
    Q_OBJECT
public:
    explicit EmailDialog(std::function<void(const QString&)> onSend, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QLabel* errorLabel() const { return m_error; }
    ActionButtons* buttons() const { return m_buttons; }

    static bool isValidAddress(const QString& address);

    void submit();

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(const QString&)> m_onSend;
    QLineEdit* m_field;
    QLabel* m_error;
    ActionButtons* m_buttons;
};
