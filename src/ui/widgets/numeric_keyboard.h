#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class KeyboardButton;
class TextController;

struct NumericKeyboardOptions {
    double buttonWidth = 60;
    double buttonHeight = 40;
    TextController* controller = nullptr; // owned by the caller
    std::function<void(const QString&)> onChanged;
    std::function<void(const QString&)> onSubmit;
    bool round = false;
    std::optional<int> maxLength;
    bool showLetters = false;
    // Takes the keyboard focus when first shown and then obeys the physical keyboard as well.
    bool autofocus = false;
    KeyboardButton* leftButton = nullptr; // replaces delete; taken over by the keypad
    KeyboardButton* rightButton = nullptr; // replaces submit; taken over by the keypad

    // The round PIN keypad of the sign-in screens: each key writes into `controller`; the digit that
    // makes the code `length()` long, or the check key, hands the code to `submit`.
    static NumericKeyboardOptions pinEntry(TextController* controller, std::function<int()> length,
                                           std::function<void(const QString&)> submit);
};

// The on-screen numeric keypad. It edits the caller's controller and reports every change; what
// the text means is the caller's business. It keeps no text of its own.
class NumericKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit NumericKeyboard(NumericKeyboardOptions options, QWidget* parent = nullptr);

    // The key whose caption is `text` ("0" to "9"), or the bottom corner keys.
    KeyboardButton* digitKey(int digit) const;
    KeyboardButton* leftKey() const { return m_left; }
    KeyboardButton* rightKey() const { return m_right; }
    // Every key of the keypad gets the new size.
    void setButtonSize(double width, double height);

    // The phone letters under a digit ("PRQS" under 7); empty for 0 and 1.
    static QString lettersOf(int digit);

    // Screens whose keypad edits one field after another change the limit with the field.
    void setMaxLength(std::optional<int> maxLength);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    NumericKeyboardOptions m_options;
    QList<KeyboardButton*> m_digits; // index = digit
    KeyboardButton* m_left = nullptr;
    KeyboardButton* m_right = nullptr;
    bool m_focusAsked = false;
};
