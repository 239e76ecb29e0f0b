#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QTimer;

// The spinner layer: the whole window dimmed to 50 % black with a turning ring in its centre. It
// takes no keyboard; a screen reader calls it "pleaseWait".
// The dimming is painted when the layer shows or changes size; each turn of the ring repaints the
// ring's square alone, and the ring stands still while the layer is hidden.
class FullScreenLoader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingDiameter = 36;
    static constexpr int kPenWidth = 4;
    static constexpr int kFrameMs = 16;
    static constexpr int kStepDegrees = 6;

    explicit FullScreenLoader(QWidget* parent = nullptr);

    // The square that one turn of the ring repaints: the ring with its pen all round.
    QRect ringRect() const;
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRectF ringPath() const;

    QTimer* m_timer;
    int m_angle = 0;
};

// A blocking spinner over the Navigator of `context`: the keyboard stays on the control that had
// it, and its keys wait. hide() removes only the spinner this object showed, so an alert opened
// above it stays; without a spinner showing it does nothing.
class LoadingOverlay {
public:
    explicit LoadingOverlay(QWidget* context);
    static LoadingOverlay of(QWidget* context) { return LoadingOverlay(context); }

    void show();
    void hide();
    bool isShowing() const { return !m_spinner.isNull(); }

    // Shows the spinner while `task` runs and removes it before its result or error reaches the
    // caller.
    template <typename T>
    QCoro::Task<T> during(QCoro::Task<T> task)
    {
        show();
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                hide();
            } else {
                T result = co_await std::move(task);
                hide();
                co_return result;
            }
        } catch (...) {
            hide();
            throw;
        }
    }

private:
    QPointer<QWidget> m_context;
    QPointer<FullScreenLoader> m_spinner;
};
