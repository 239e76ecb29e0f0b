/*
 * Runs a form when Return is pressed and released on one of its closed pick lists. A filter on the
 * form sees the key once the box has left it unhandled, and remembers the box between the two
 * events. A release with no matching press passes on.
 */
#include "utils/pick_box_return.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool isReturnKey(const QKeyEvent* key)
{
    // Keypad Enter carries KeypadModifier, so that bit is dropped; Shift or Ctrl still fails the
    // test.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// Lives as a child of the form it serves.
class PickBoxReturn : public QObject {
public:
    PickBoxReturn(QWidget* form, std::function<void()> runForm)
        : QObject(form)
        , m_form(form)
        , m_runForm(std::move(runForm))
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_form || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QComboBox* box = closedBox();
        if (!box || !isReturnKey(key))
            return false;
        if (event->type() == QEvent::KeyPress) {
            // Repeats are swallowed without arming the box.
            if (!key->isAutoRepeat())
                m_pressedOn = box;
            key->accept();
            return true;
        }
        if (key->isAutoRepeat() || m_pressedOn != box)
            return false;
        // Cleared before the callback, so that an event loop nested in it finds no press left to
        // act on.
        m_pressedOn = nullptr;
        key->accept();
        if (m_runForm)
            m_runForm();
        return true;
    }

private:
    // The form's drop-down that has the keyboard, closed and without a text field of its own.
    QComboBox* closedBox() const
    {
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        if (!box || !m_form->isAncestorOf(box) || box->isEditable() || box->view()->isVisible())
            return nullptr;
        return box;
    }

    QWidget* m_form;
    std::function<void()> m_runForm;
    // Turns null if the box is deleted while the key is down; the release then matches no box.
    QPointer<QComboBox> m_pressedOn;
};

} // namespace

namespace pick_box_return {

void install(QWidget* form, std::function<void()> runForm)
{
    if (form)
        new PickBoxReturn(form, std::move(runForm));
}

} // namespace pick_box_return
