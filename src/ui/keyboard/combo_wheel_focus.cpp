#include "keyboard/combo_wheel_focus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

namespace {

// Set on a list named here: it is named again at the next opening, never over a name of its own.
const char* const kNamedAfterBox = "namedAfterBox";

// The name of `box`: its own, else the text of the label that stands for it, else what a screen
// reader calls the box.
QString nameOfBox(const QWidget* box)
{
    if (!box->accessibleName().trimmed().isEmpty())
        return box->accessibleName();
    for (const QLabel* label : box->window()->findChildren<QLabel*>()) {
        if (label->buddy() == box)
            return label->text().remove(QLatin1Char('&')).simplified();
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(box));
    return face ? face->text(QAccessible::Name).simplified() : QString();
}

void nameAfterBox(QWidget* list, const QWidget* box)
{
    if (!list || !box || (!list->accessibleName().isEmpty() && !list->property(kNamedAfterBox).toBool()))
        return;
    const QString name = nameOfBox(box);
    if (name.isEmpty() || name == list->accessibleName())
        return;
    list->setAccessibleName(name);
    list->setProperty(kNamedAfterBox, true);
}

// A pop-up as it shows: a drop-down's list, or a completer's (whose keys go to its field).
void namePopup(QWidget* popup)
{
    if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget())) {
        nameAfterBox(combo->view(), combo);
        return;
    }
    if (auto* list = qobject_cast<QAbstractItemView*>(popup); list && list->focusProxy())
        nameAfterBox(list, list->focusProxy());
}

} // namespace

ComboWheelFocus::ComboWheelFocus(QObject* parent)
    : QObject(parent)
{
}

void ComboWheelFocus::install()
{
    qApp->installEventFilter(new ComboWheelFocus(qApp));
}

bool ComboWheelFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        // Before the list takes the keyboard: a screen reader reads the name as the focus arrives.
        if (auto* popup = qobject_cast<QWidget*>(watched); popup && popup->windowType() == Qt::Popup)
            namePopup(popup);
        return false;
    }
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
        return false;
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (!combo)
        return false;
    if (event->type() == QEvent::Polish) {
        // Qt gives a focus-by-wheel widget the focus before it delivers the wheel event, which
        // would leave nothing to tell a focused drop-down from one merely scrolled over.
        if (combo->focusPolicy() == Qt::WheelFocus)
            combo->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (combo->hasFocus())
        return false;
    // Ignored and not delivered: the application hands the wheel on to the parents, up to the
    // scroll area that holds the drop-down.
    event->ignore();
    return true;
}
