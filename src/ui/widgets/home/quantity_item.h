#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class MainInput;
class QToolButton;
class TextController;

struct QuantityItemOptions {
    TextController* controller = nullptr; // owned by the caller
    double width = 200;
    bool integerOnly = false;
    bool numeric = false;
    bool showScale = false;
    QPointer<QWidget> nextFocus; // Arrow Down, and Enter when there is no onSubmitted
    QPointer<QWidget> previousFocus; // Arrow Up and Escape
    std::function<void()> onSubmitted;
    // Reads the weight from the scale; none when the scale answered with an error or without a
    // weight. Without it the scale button does nothing.
    std::function<QCoro::Task<std::optional<double>>()> readScale;
};

// The quantity field with plus and minus buttons, the number-pad shortcuts and the optional
// scale button. The quantity text lives in the caller's controller.
class QuantityItem : public QWidget {
    Q_OBJECT
public:
    explicit QuantityItem(QuantityItemOptions options, QWidget* parent = nullptr);

    MainInput* input() const { return m_input; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* minusButton() const { return m_minus; }
    QToolButton* scaleButton() const { return m_scale; }

    void increase();
    void decrease();
    void clear();
    QCoro::Task<void> readScale();

    // How long after a number-pad + or − the result is written again.
    static constexpr int kRewriteMs = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<double> value() const;
    void write(std::optional<double> value, bool asQuantity = false);
    void cursorToEnd();
    void focusField();
    void rewriteLater();

    QuantityItemOptions m_options;
    MainInput* m_input;
    QToolButton* m_plus;
    QToolButton* m_minus;
    QToolButton* m_scale = nullptr;
};
