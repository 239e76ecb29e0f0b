#include "widgets/articles/articles_list_focus.h"

#include "services/data_service.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

ArticlesListFocus::ArticlesListFocus(QLineEdit* field, QWidget* rows, QObject* parent)
    : QObject(parent)
    , m_field(field)
    , m_rows(rows)
{
    // After the change: by then the widget that lost the keyboard and the one that got it agree,
    // and the keypad hears one decision, not a FocusOut in the middle of a focus change.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

ArticlesListFocus::~ArticlesListFocus()
{
    if (m_watchingPresses)
        qApp->removeEventFilter(this);
    // Gone while holding the keyboard (the list closed with the field focused): the keypad may take
    // it again. No notification from a destructor; the keypad asks at its next redraw.
    if (m_holds)
        DataService::instance().legacyInputFocus = true;
}

bool ArticlesListFocus::isOurs(const QWidget* widget) const
{
    if (!widget)
        return false;
    if (m_field && (widget == m_field || m_field->isAncestorOf(widget)))
        return true;
    return m_rows && (widget == m_rows || m_rows->isAncestorOf(widget));
}

void ArticlesListFocus::onFocusChanged(QWidget* now)
{
    const bool fieldFocused = m_field && now && (now == m_field || m_field->isAncestorOf(now));
    if (fieldFocused != m_watchingPresses) {
        m_watchingPresses = fieldFocused;
        if (fieldFocused)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    const bool holds = isOurs(now);
    if (holds == m_holds)
        return;
    m_holds = holds;
    DataService::instance().setLegacyInputFocus(!holds);
}

bool ArticlesListFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Click focus has been given before the filters run: a press that moved the focus is done.
    if (event->type() == QEvent::MouseButtonPress && m_field && m_field->hasFocus()) {
        // The rows too count as outside: a tap on a row leaves the keyboard to the bill entry.
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() == m_field->window() && target != m_field && !m_field->isAncestorOf(target))
            m_field->clearFocus();
    }
    return QObject::eventFilter(watched, event);
}
