/*
 * Responds to F10 or F12 when the key is let go, after a short wait that tells a real release from
 * a key repeat. The event filter records the key and starts a one-shot timer; a new press of that
 * key stops it, and otherwise print() runs and asks DataService whether to show the bill.
 */
#include "layouts/print_key_watcher.h"

#include "keyboard/server_key_state.h"
#include "layouts/bill_sheet.h"
#include "services/data_service.h"

#include <QApplication>
#include <QKeyEvent>

#include <utility>

PrintKeyWatcher::PrintKeyWatcher(QWidget* area, std::function<void()> showBill)
    : QObject(area)
    , m_area(area)
    , m_showBill(std::move(showBill))
{
    m_release.setSingleShot(true);
    m_release.setInterval(kReleaseGraceMs);
    connect(&m_release, &QTimer::timeout, this, &PrintKeyWatcher::print);
    qApp->installEventFilter(this);
}

bool PrintKeyWatcher::covers(const QWidget* widget) const
{
    if (!widget || !m_area)
        return false;
    if (widget == m_area || m_area->isAncestorOf(widget))
        return true;
    // The bill sheet is checked separately, so the keys also work there when it is not a
    // descendant of the area.
    const QWidget* sheet = bill_sheet::shown();
    return sheet && (widget == sheet || sheet->isAncestorOf(widget));
}

bool PrintKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 && key->key() != Qt::Key_F12)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // The key is still down: the release before was one of its repeats.
        if (key->key() == m_releasedKey)
            m_release.stop();
        return false;
    }
    if (key->isAutoRepeat() || !covers(qobject_cast<QWidget*>(watched)))
        return false;
    m_releasedKey = key->key();
    m_releasedScanCode = key->nativeScanCode();
    m_release.start();
    // Consumes the release, so it goes neither to the focused widget nor on to its parents.
    return true;
}

void PrintKeyWatcher::print()
{
    // The repeats' presses of a held key reach no one; the server says whether it is still down.
    if (m_releasedScanCode && server_key_state::isDown(m_releasedScanCode).value_or(false))
        return;
    // Forgotten only once the key is really up; while it is held, the next release starts the wait
    // again.
    m_releasedKey = 0;
    DataService& data = DataService::instance();
    // This call comes before isF10Pressed is read, and the flag is lowered afterwards whether or
    // not the bill was shown.
    data.f10IsPressed();
    if (data.isF10Pressed && m_showBill)
        m_showBill();
    data.isF10Pressed = false;
}
