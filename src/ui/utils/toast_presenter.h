#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <optional>

class ToastBar;
class QWidget;

// One toast, built but not yet shown.
struct SnackBarSpec {
    QString message;
    int durationMs = 3000;
    QColor color;
    QMargins margin;
};

// The message area of a screen: shows toasts one at a time, floating above the screen's content
// and the dialogs open at that moment, at their margins; a toast asked for while another shows
// waits until the earlier one has closed.
class ToastPresenter : public QObject {
    Q_OBJECT
public:
    // Gives `host` a message area (or returns the one it has).
    static ToastPresenter* attach(QWidget* host);
    // The message area of the nearest enclosing screen that has one; nullptr when none does.
    static ToastPresenter* find(const QWidget* context);

    void enqueue(const SnackBarSpec& spec);
    // Closes the toast that shows now; the next waiting one follows.
    void closeCurrent();

    ToastBar* currentBar() const;
    int waitingCount() const { return static_cast<int>(m_waiting.size()); }
    QWidget* host() const { return m_host; }

Q_SIGNALS:
    void toastShown(ToastBar* bar);
    void toastClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToastPresenter(QWidget* host);
    void showNext();
    void place();

    QWidget* m_host;
    QPointer<ToastBar> m_current;
    SnackBarSpec m_currentSpec;
    std::deque<SnackBarSpec> m_waiting;
    QTimer m_timer;
};
