#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QTimer;

// The spinner layer: the whole window dimmed to 50 % black with a turning ring in its centre.
class FullScreenLoader : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenLoader(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_timer;
    int m_angle = 0;
};

// A blocking spinner over the Navigator of `context`. hide() removes only the spinner this object
// showed, so an alert opened above it stays; without a spinner showing it does nothing.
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
