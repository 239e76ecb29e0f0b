/*
 * Rewrites the texts of all living widgets when the locale changes, matching them against the
 * translations shown until then, and afterwards lets each widget refresh itself.
 */
#include "localization/screen_retranslator.h"

#include "localization/localization.h"
#include "localization/retranslation_table.h"
#include "localization/widget_texts.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ScreenRetranslator::ScreenRetranslator(Localization& localization, QObject* parent)
    : QObject(parent)
    , m_localization(localization)
    , m_shown(localization.translator())
{
    connect(&m_localization, &Localization::localeChanged, this, &ScreenRetranslator::followLocale);
}

void ScreenRetranslator::followLocale()
{
    const std::shared_ptr<const JsonTranslator> next = m_localization.translator();
    const QWidgetList widgets = QApplication::allWidgets();
    // Without earlier translations there is nothing to match against, so only the events are sent.
    if (m_shown && next && m_shown != next) {
        const RetranslationTable table(m_shown->texts(), next->texts());
        const widget_texts::Rewrite rewrite = [&table](const QString& text) { return table.replacement(text); };
        for (QWidget* widget : widgets)
            widget_texts::rewrite(widget, rewrite);
    }
    // The next change must start from the texts now on screen.
    m_shown = next;
    for (QWidget* widget : widgets)
        QCoreApplication::postEvent(widget, new QEvent(QEvent::LanguageChange));
}
