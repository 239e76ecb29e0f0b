/*
 * Presents the swatches of a MyColorPicker to assistive technology as a list whose items have no
 * QObject of their own. After install(), Qt asks swatchListFactory() for the interface of a
 * picker; that list creates its items on demand in child() and registers them with QAccessible. An
 * item holds just the picker and an index, so its name, state and position are read from the
 * picker at the time of the query. A press runs the other way, through doAction() to
 * MyColorPicker::pick().
 */
#include "widgets/color_swatches_accessible.h"

#include "widgets/my_color_picker.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <utility>

namespace {

class SwatchAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SwatchAccessible(MyColorPicker* picker, int index)
        : m_picker(picker)
        , m_index(index)
    {
    }

    // An item can still be held after the picker is destroyed or its colours have shrunk. The
    // QPointer covers the first case, the size test the second: with 5 colours left, the item of
    // index 5 is invalid.
    bool isValid() const override { return m_picker && m_index < m_picker->colors().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_picker.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override { }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return MyColorPicker::colorName(m_picker->colors().at(m_index));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.selectable = true;
        s.checkable = true;
        // The picker takes the keyboard focus as one widget; the current index tells which of its
        // items has it.
        s.focused = m_picker->hasFocus() && m_picker->currentIndex() == m_index;
        s.checked = m_picker->checkedIndex() == m_index;
        s.selected = s.checked;
        s.invisible = !m_picker->isVisible();
        return s;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QWidget* grid = m_picker->scrollArea()->widget();
        const QRect local = m_picker->swatchRect(m_index);
        // swatchRect() is in the grid's coordinates. Mapping through the grid, which the scroll
        // area moves, brings the scroll offset into the screen position.
        return { grid->mapToGlobal(local.topLeft()), local.size() };
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*: the action base lies at another
        // address than the first base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid())
            m_picker->pick(m_index);
    }

private:
    QPointer<MyColorPicker> m_picker;
    int m_index;
};

class SwatchListAccessible : public QAccessibleWidget {
public:
    explicit SwatchListAccessible(MyColorPicker* picker)
        : QAccessibleWidget(picker, QAccessible::List)
    {
    }

    ~SwatchListAccessible() override
    {
        // The items report no QObject whose destruction could drop them from QAccessible's cache,
        // so they are deleted here by id.
        for (const QAccessible::Id id : std::as_const(m_swatches))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(picker()->colors().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A repeated request must give the same object: indexOfChild() compares pointers.
        if (const auto found = m_swatches.constFind(index); found != m_swatches.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* swatch = new SwatchAccessible(picker(), index);
        m_swatches.insert(index, QAccessible::registerAccessibleInterface(swatch));
        return swatch;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_swatches.constBegin(); it != m_swatches.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QWidget* grid = picker()->scrollArea()->widget();
        const QPoint at = grid->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (picker()->swatchRect(i).contains(at))
                return child(i);
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // A current index of -1 fails the range check in child() and gives null.
        return picker()->hasFocus() ? child(picker()->currentIndex()) : nullptr;
    }

private:
    MyColorPicker* picker() const { return static_cast<MyColorPicker*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_swatches;
};

QAccessibleInterface* swatchListFactory(const QString& key, QObject* object)
{
    auto* picker = qobject_cast<MyColorPicker*>(object);
    // Qt walks up an object's class names when it looks for a factory, so a subclass of the picker
    // is answered once its base name comes up as the key.
    if (key != QLatin1String("MyColorPicker") || !picker)
        return nullptr;
    return new SwatchListAccessible(picker);
}

} // namespace

void color_swatches_accessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(swatchListFactory);
}
