/*
 * Watches key presses across the whole application and passes a digit on to the bill entry when it
 * lands on a sale-screen control that takes no text. The event filter first rules out keys it must
 * leave alone, then checks the page and its overlays, and only then closes the sheet, moves the
 * focus and sends a copy of the key. The original press is swallowed, so the digit arrives once.
 */
#include "screens/sales/scan_redirect.h"

#include "layouts/bill_sheet.h"
#include "screens/sales/input_bill.h"
#include "utils/navigator.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

bool isDigitKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Tests the text produced, not the key code, so keypad digits and layouts that need Shift for
    // digits count as well.
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

bool inside(const QWidget* area, const QWidget* control)
{
    return area && (area == control || area->isAncestorOf(control));
}

} // namespace

ScanRedirect::ScanRedirect(QWidget* entry)
    : ScanRedirect(entry, [entry] { return entry; })
{
}

ScanRedirect::ScanRedirect(QWidget* screen, EntryOf entry)
    : QObject(screen)
    , m_screen(screen)
    , m_entry(std::move(entry))
{
    // Installed on the application, because the presses go to controls that know nothing of this
    // object.
    qApp->installEventFilter(this);
}

QWidget* ScanRedirect::billSheetOf(const QWidget* control, const Navigator& navigator) const
{
    QWidget* sheet = bill_sheet::shown();
    const QList<QWidget*> overlays = navigator.overlays();
    return sheet && !overlays.isEmpty() && overlays.constLast() == sheet && inside(sheet, control) ? sheet : nullptr;
}

bool ScanRedirect::onSaleScreen(const QWidget* control, const Navigator& navigator) const
{
    const QWidget* page = navigator.currentPage();
    if (!inside(page, m_screen))
        return false;
    return navigator.overlayCount() == 0 ? inside(page, control) : billSheetOf(control, navigator) != nullptr;
}

bool ScanRedirect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_screen || !m_screen->isVisible())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* control = qobject_cast<QWidget*>(watched);
    if (!isDigitKey(key) || !control)
        return false;
    // Only where the key first lands: the control that holds the keyboard, or a window holding none.
    const QWidget* holder = control->window()->focusWidget();
    if (control != (holder ? holder : control->window()))
        return false;
    // Text fields take digits as they come, and the entry's own face reads them itself.
    if (control->testAttribute(Qt::WA_InputMethodEnabled) || control == m_screen || control == m_screen->focusProxy())
        return false;
    Navigator* navigator = Navigator::of(m_screen);
    if (!navigator || !navigator->isAncestorOf(m_screen) || !onSaleScreen(control, *navigator))
        return false;
    QWidget* sheet = billSheetOf(control, *navigator);
    // Asked before the sheet is closed: with no entry to give, the sheet stays open and the key
    // goes its normal way.
    QWidget* entry = m_entry();
    if (!entry)
        return false;
    if (sheet)
        navigator->removeOverlay(sheet);
    entry->setFocus(Qt::OtherFocusReason);
    QWidget* target = entry->window()->focusWidget();
    // sendEvent below runs this filter again for the copy. If that pass gets this far, target is
    // the control itself, and returning false here lets the copy through instead of looping.
    if (!target || target == control)
        return false;
    if (auto* bill = qobject_cast<InputBill*>(entry))
        bill->startNewCode();
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(target, &typed);
    return true;
}
