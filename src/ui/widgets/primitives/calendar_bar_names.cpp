#include "widgets/primitives/calendar_bar_names.h"

#include "services/translator.h"
#include "widgets/primitives/spoken_name.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QToolButton>

namespace {

// A child of the calendar, as the buttons are: Qt makes them with the calendar and never replaces
// them.
class CalendarBarNamer : public QObject {
public:
    explicit CalendarBarNamer(QCalendarWidget* calendar)
        : QObject(calendar)
        , m_calendar(calendar)
    {
        calendar->installEventFilter(this);
        // Qt writes the new month and year on the buttons before it tells of the turn.
        connect(calendar, &QCalendarWidget::currentPageChanged, this, &CalendarBarNamer::rename);
        rename();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The new locale, which writes the month, is in place before the language change arrives.
        if (watched == m_calendar && event->type() == QEvent::LanguageChange)
            rename();
        return false;
    }

private:
    void rename()
    {
        // The date presets' key: a second key with the same text in one language and another in the
        // next would leave that text with two readings, and the preset in the language left
        // (RetranslationTable).
        name(button("qt_calendar_prevmonth"), translate(QStringLiteral("prevMonth")));
        name(button("qt_calendar_nextmonth"), translate(QStringLiteral("nextMonth")));
        if (QToolButton* month = button("qt_calendar_monthbutton"))
            name(month, spoken_name::joined(translate(QStringLiteral("month")), month->text()));
        if (QToolButton* year = button("qt_calendar_yearbutton"))
            name(year, spoken_name::joined(translate(QStringLiteral("year")), year->text()));
    }

    QToolButton* button(const char* objectName) const
    {
        return m_calendar->findChild<QToolButton*>(QLatin1String(objectName));
    }

    // Set only when it differs: each setting tells a screen reader that the name changed.
    static void name(QToolButton* button, const QString& spoken)
    {
        if (button && button->accessibleName() != spoken)
            button->setAccessibleName(spoken);
    }

    QCalendarWidget* m_calendar;
};

} // namespace

void nameCalendarBar(QCalendarWidget* calendar)
{
    if (calendar)
        new CalendarBarNamer(calendar);
}
