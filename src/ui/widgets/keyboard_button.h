#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;
class TextController;

struct KeyboardButtonOptions {
    bool round = false;
    // A text key appends its text here; without one, or for an icon key, a press only calls back.
    TextController* controller = nullptr;
    // Called with the new text after an append, with nothing otherwise.
    std::function<void(std::optional<QString>)> onPressed;
    std::function<void()> onLongPress;
    std::optional<int> maxLength;
    QString text;
    QString icon; // a Material icon name; makes an icon key
    QString subtitle; // the phone letters in the corner
    double width = 60;
    double height = 40;
    std::optional<QColor> color;
};

// One key of the numeric keypad, also used alone by the screens that build their own key rows.
class KeyboardButton : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardButton(KeyboardButtonOptions options, QWidget* parent = nullptr);

    static constexpr int kLongPressMs = 500;

    const KeyboardButtonOptions& options() const { return m_options; }
    // The longest text a text key still appends to.
    void setMaxLength(std::optional<int> maxLength) { m_options.maxLength = maxLength; }
    QColor color() const;
    QString text() const { return m_options.text; }
    QString subtitle() const { return m_options.subtitle; }
    bool isIconKey() const { return !m_options.icon.isEmpty(); }

    // What a tap does (also reached by tests and by the keypad's own wiring).
    void press();
    void longPress();
    // A new key size, for keypads that follow the space they are given (not for round keys).
    void setKeySize(double width, double height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KeyboardButtonOptions m_options;
    QTimer* m_longPressTimer;
    bool m_longPressed = false;
};
