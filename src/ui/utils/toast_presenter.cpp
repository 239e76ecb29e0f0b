/*
 * Queues toasts and shows them one at a time over a host widget. A new toast shows at once when
 * none is up; otherwise it waits until closeCurrent(), reached from the timer or the bar's own
 * close request, retires the visible one and calls showNext(). The spec of the visible toast is
 * kept so that place() can lay it out again when the host is resized.
 */
#include "utils/toast_presenter.h"

#include "widgets/toast_bar.h"

#include <QEvent>
#include <QWidget>

ToastPresenter::ToastPresenter(QWidget* host)
    : QObject(host)
    , m_host(host)
{
    setObjectName(QStringLiteral("toastPresenter"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastPresenter::closeCurrent);
    host->installEventFilter(this);
}

ToastPresenter* ToastPresenter::attach(QWidget* host)
{
    if (auto* existing = host->findChild<ToastPresenter*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ToastPresenter(host);
}

ToastPresenter* ToastPresenter::find(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* presenter = w->findChild<ToastPresenter*>(QString(), Qt::FindDirectChildrenOnly))
            return presenter;
    }
    return nullptr;
}

ToastBar* ToastPresenter::currentBar() const
{
    return m_current.data();
}

void ToastPresenter::enqueue(const SnackBarSpec& spec)
{
    m_waiting.push_back(spec);
    if (!m_current)
        showNext();
}

void ToastPresenter::closeCurrent()
{
    m_timer.stop();
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
        // Cleared before toastClosed(), so a slot that enqueues there gets its toast shown at
        // once, and the showNext() below then finds a bar and returns. The bar is deleted later
        // because its own signal may have led here.
        m_current = nullptr;
        Q_EMIT toastClosed();
    }
    showNext();
}

void ToastPresenter::showNext()
{
    if (m_waiting.empty() || m_current)
        return;
    m_currentSpec = m_waiting.front();
    m_waiting.pop_front();
    m_current = new ToastBar(m_currentSpec.message, m_currentSpec.color, m_host);
    connect(m_current, &ToastBar::closeRequested, this, &ToastPresenter::closeCurrent);
    place();
    m_current->show();
    // Above the dialogs and sheets too: their own messages ("account number required") would
    // otherwise lie hidden under them. An overlay opened later still covers it.
    m_current->raise();
    m_timer.start(std::max(0, m_currentSpec.durationMs));
    Q_EMIT toastShown(m_current);
}

void ToastPresenter::place()
{
    if (!m_current)
        return;
    const QMargins& m = m_currentSpec.margin;
    const int width = std::max(0, m_host->width() - m.left() - m.right());
    const int height = m_current->hasHeightForWidth() ? m_current->heightForWidth(width) : m_current->sizeHint().height();
    // A host 600 high with a bottom margin of 16 and a bar 48 high gives 536. In a host too short
    // for that, the top margin wins.
    const int y = std::max(m.top(), m_host->height() - m.bottom() - height);
    m_current->setGeometry(m.left(), y, width, height);
}

bool ToastPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
