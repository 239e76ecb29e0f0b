#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

// The wide button at the foot of the home screen: the running total of the bill. A tap (Enter or
// Space when it has the focus) opens the current invoice; a long press (Delete) asks whether to
// clear the bill. It flashes on every change of the state service, and asks the state service to
// park the bill on the selected hospitality position each time.
class MainButton : public QWidget {
    Q_OBJECT
public:
    explicit MainButton(double width, QWidget* parent = nullptr);

    static constexpr int kFlashMs = 300;
    static constexpr int kLongPressMs = 500;

    // "total" and " (1.234,50 RSD)".
    QString title() const;
    QString amountText() const;
    // The flash colour now; none until the flash is set up after the first frame.
    std::optional<QColor> background() const;

    void tap();
    void longPress();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAddToInvoice();
    void setUpFlash();
    void applyHeight();

    double m_width;
    QVariantAnimation* m_flash = nullptr;
    QTimer* m_longPressTimer;
    bool m_longPressed = false;
    bool m_pressed = false;
    QPointer<QWidget> m_window; // whose height sets ours
};
