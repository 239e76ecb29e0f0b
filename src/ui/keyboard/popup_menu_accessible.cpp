/*
 * Replaces the accessible interface of the application object with one that appends the visible
 * pop-ups to the children Qt reports. Indices run through Qt's own children first and the pop-ups
 * after them, and child() and indexOfChild() must agree on that split. The pop-up list is gathered
 * anew on each call, so an index holds only until a pop-up opens or closes.
 */
#include "keyboard/popup_menu_accessible.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

namespace {

QList<QObject*> openPopups()
{
    QList<QObject*> popups;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::Popup && widget->isVisible())
            popups << widget;
    }
    return popups;
}

class ApplicationWithPopups : public QAccessibleApplication {
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(openPopups().size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QObject*> popups = openPopups();
        const int popup = index - windows;
        // With two windows and one pop-up, index 2 gives the pop-up and index 3 gives null.
        return popup < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(popup)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0 || !child)
            return window;
        const int popup = int(openPopups().indexOf(child->object()));
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return QAccessible::queryAccessibleInterface(popup);
        return QAccessibleApplication::focusChild();
    }
};

QAccessibleInterface* applicationFactory(const QString&, QObject* object)
{
    // Null for other objects leaves them to Qt's other factories.
    if (object && object == QCoreApplication::instance())
        return new ApplicationWithPopups;
    return nullptr;
}

} // namespace

void popup_menu_accessible::install()
{
    QAccessible::installFactory(applicationFactory);
    // An interface made before now stays cached: drop it, so that the next look-up comes here.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    // The cast spares an interface already made here, so a second call leaves it in place.
    if (made && !dynamic_cast<ApplicationWithPopups*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
