#include "keyboard/form_return.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool isPlainReturn(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// A one-line text field, or a pick list whose list is closed.
bool isServed(QWidget* control)
{
    if (qobject_cast<QLineEdit*>(control))
        return true;
    auto* box = qobject_cast<QComboBox*>(control);
    return box && !box->view()->isVisible();
}

} // namespace

FormReturn* FormReturn::install(QWidget* form, std::function<void()> run)
{
    return form ? new FormReturn(form, std::move(run)) : nullptr;
}

FormReturn::FormReturn(QWidget* form, std::function<void()> run)
    : QObject(form)
    , m_form(form)
    , m_run(std::move(run))
{
    // A field leaves Return to its parents once it has seen it: the form sees it on that way up.
    // A form of one field sees it first, in the field's stead.
    form->installEventFilter(this);
}

void FormReturn::leadOn(QWidget* field, QWidget* next)
{
    if (field)
        m_next.insert(field, next);
}

QWidget* FormReturn::servedControl() const
{
    // A form of one field is the field itself: it takes the keys sent to it.
    if (isServed(m_form))
        return m_form;
    // A key reaches the form from the control that has the keyboard; in a window that is not
    // active (a key sent by a test), from the one that will have it.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !m_form->isAncestorOf(focus))
        focus = m_form->focusWidget();
    if (!focus || !m_form->isAncestorOf(focus) || !isServed(focus))
        return nullptr;
    return focus;
}

bool FormReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_form || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isPlainReturn(key))
        return false;
    QWidget* control = servedControl();
    if (!control)
        return false;
    key->accept();
    if (event->type() == QEvent::KeyRelease || key->isAutoRepeat())
        return true;
    if (const auto next = m_next.constFind(control); next != m_next.cend()) {
        if (QWidget* target = next->data())
            target->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The run may close the form, and this owner with it.
    if (const std::function<void()> run = m_run)
        run();
    return true;
}
