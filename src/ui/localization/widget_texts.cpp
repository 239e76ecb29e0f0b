/*
 * Replaces the texts a widget carries by reading each through its getter, asking a callback for a
 * substitute and writing that back through the matching setter. The entry point handles the
 * caption by widget type, then the properties common to widgets, then the widget's actions.
 * Nothing is remembered between calls, so the callback must recognise a text from its current
 * wording. Child widgets are not visited: the caller has to pass them in one by one.
 */
#include "localization/widget_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

namespace {

using widget_texts::Rewrite;

template <class Set>
void swapText(const QString& text, const Rewrite& rewrite, Set&& set)
{
    // An empty text never reaches the callback or the setter. This also protects a label that
    // shows a picture: its text is empty, and QLabel::setText would drop the picture.
    if (text.isEmpty())
        return;
    // An answer equal to the current text is not set, which spares needless change signals and
    // repaints.
    if (const std::optional<QString> replacement = rewrite(text); replacement && *replacement != text)
        set(*replacement);
}

void rewriteAction(QAction* action, const Rewrite& rewrite)
{
    // The text goes first because Qt derives an unset icon text and tip from it. The callback can
    // therefore be asked about wording it has just supplied, and should answer nullopt or the same
    // text.
    swapText(action->text(), rewrite, [action](const QString& text) { action->setText(text); });
    // Read after the text: a tip or icon text never set follows the text by itself.
    swapText(action->iconText(), rewrite, [action](const QString& text) { action->setIconText(text); });
    swapText(action->toolTip(), rewrite, [action](const QString& text) { action->setToolTip(text); });
}

void rewriteCaption(QWidget* widget, const Rewrite& rewrite)
{
    // The first matching type wins, and a widget of none of these types has no caption to rewrite
    // here.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        swapText(label->text(), rewrite, [label](const QString& text) { label->setText(text); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        swapText(button->text(), rewrite, [button](const QString& text) { button->setText(text); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        swapText(group->title(), rewrite, [group](const QString& text) { group->setTitle(text); });
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        swapText(menu->title(), rewrite, [menu](const QString& text) { menu->setTitle(text); });
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        swapText(line->placeholderText(), rewrite, [line](const QString& text) { line->setPlaceholderText(text); });
    } else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
        swapText(edit->placeholderText(), rewrite, [edit](const QString& text) { edit->setPlaceholderText(text); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        swapText(plain->placeholderText(), rewrite, [plain](const QString& text) { plain->setPlaceholderText(text); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        swapText(combo->placeholderText(), rewrite, [combo](const QString& text) { combo->setPlaceholderText(text); });
        // The placeholder above is still rewritten for an editable drop-down; its items are left
        // as they are.
        if (combo->isEditable())
            return;
        for (int i = 0; i < combo->count(); ++i)
            swapText(combo->itemText(i), rewrite, [combo, i](const QString& text) { combo->setItemText(i, text); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            swapText(tabs->tabText(i), rewrite, [tabs, i](const QString& text) { tabs->setTabText(i, text); });
            swapText(tabs->tabToolTip(i), rewrite, [tabs, i](const QString& text) { tabs->setTabToolTip(i, text); });
        }
    }
}

} // namespace

namespace widget_texts {

void rewrite(QWidget* widget, const Rewrite& rewrite)
{
    // Calling an empty std::function would throw, so a missing callback ends here like a null
    // widget.
    if (!widget || !rewrite)
        return;
    rewriteCaption(widget, rewrite);
    swapText(widget->toolTip(), rewrite, [widget](const QString& text) { widget->setToolTip(text); });
    swapText(widget->accessibleName(), rewrite, [widget](const QString& text) { widget->setAccessibleName(text); });
    swapText(widget->accessibleDescription(), rewrite,
             [widget](const QString& text) { widget->setAccessibleDescription(text); });
    swapText(widget->windowTitle(), rewrite, [widget](const QString& text) { widget->setWindowTitle(text); });
    // An action added to several widgets is rewritten again with each of them.
    for (QAction* action : widget->actions())
        rewriteAction(action, rewrite);
}

} // namespace widget_texts
