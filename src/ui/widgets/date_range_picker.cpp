#include "widgets/date_range_picker.h"

#include "keyboard/calendar_page.h"
#include "keyboard/calendar_typing.h"
#include "keyboard/dialog_keys.h"
#include "services/translator.h"
#include "utils/clock.h"
#include "utils/navigator.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/spoken_name.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

DateRangePicker::DateRangePicker(const QDate& firstDay, const QDate& lastDay, QWidget* parent)
    : QFrame(parent)
    , m_calendars(new QBoxLayout(QBoxLayout::LeftToRight))
    , m_start(new QCalendarWidget)
    , m_end(new QCalendarWidget)
    , m_buttons(new ActionButtons([this] { finish(true); }, std::nullopt, [this] { finish(false); }))
{
    setObjectName(QStringLiteral("dialogCard"));
    // Enter takes the range, Escape leaves it; Enter on a month's days too, once a date typed
    // there has been taken.
    auto* keys = new DialogKeys(this, [this] { finish(true); }, [this] { finish(false); });
    for (QCalendarWidget* calendar : { m_start, m_end }) {
        calendar->setDateRange(firstDay, lastDay);
        calendar->setSelectedDate(lastDay);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // What a month shows is what it takes: Return and OK take the day on the page in sight.
        calendar_page::selectsTheDayShown(calendar);
        keys->takeEnterOf(calendar->findChild<QAbstractItemView*>(),
                          [calendar] { return calendar_typing::showsTypedDate(calendar); });
    }
    // A screen reader names each month's days by the end of the range they choose.
    spoken_name::nameCalendar(m_start, [] { return translate(QStringLiteral("fromDate")); });
    spoken_name::nameCalendar(m_end, [] { return translate(QStringLiteral("toDate")); });
    // The end never lies before the start.
    connect(m_start, &QCalendarWidget::selectionChanged, this, [this] {
        m_end->setMinimumDate(m_start->selectedDate());
    });
    m_calendars->addWidget(m_start);
    m_calendars->addWidget(m_end);
    auto* column = new QBoxLayout(QBoxLayout::TopToBottom, this);
    column->addLayout(m_calendars);
    column->addWidget(m_buttons);
}

bool DateRangePicker::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        if (m_area)
            m_area->removeEventFilter(this);
        m_area = parentWidget();
        if (m_area) {
            m_area->installEventFilter(this);
            fitCalendars(m_area->width());
        }
    }
    return QFrame::event(event);
}

// Seen before the area itself handles its new size, so that it places the picker by the size the
// new arrangement asks for.
bool DateRangePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        fitCalendars(static_cast<QResizeEvent*>(event)->size().width());
    return QFrame::eventFilter(watched, event);
}

void DateRangePicker::fitCalendars(int room)
{
    const QMargins margins = layout()->contentsMargins();
    const int sideBySide = m_start->minimumSizeHint().width() + m_end->minimumSizeHint().width()
        + std::max(0, m_calendars->spacing()) + margins.left() + margins.right() + 2 * frameWidth();
    m_calendars->setDirection(room >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

DateRangePicker::~DateRangePicker() = default;

void DateRangePicker::finish(bool confirmed)
{
    if (m_finished)
        return;
    m_finished = true;
    if (confirmed)
        Q_EMIT picked(m_start->selectedDate(), m_end->selectedDate());
    else
        Q_EMIT dismissed();
}

QCoro::Task<std::optional<DateRange>> showDateRangePicker(QPointer<QWidget> context)
{
    QPointer<Navigator> navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator)
        co_return std::nullopt;
    auto* picker = new DateRangePicker(QDate(2020, 1, 1), Clock::today());
    auto result = std::make_shared<std::optional<DateRange>>();
    SignalLatch closed;
    QObject::connect(picker, &QObject::destroyed, &closed, &SignalLatch::release);
    QObject::connect(picker, &DateRangePicker::picked, &closed, [result](const QDate& from, const QDate& to) {
        *result = DateRange { from, to };
    });
    QObject::connect(picker, &DateRangePicker::picked, navigator, [navigator, picker] {
        navigator->removeOverlay(picker);
    });
    QObject::connect(picker, &DateRangePicker::dismissed, navigator, [navigator, picker] {
        navigator->removeOverlay(picker);
    });
    navigator->showOverlay(picker, { OverlayPlacement::Center, true });
    // Ends on OK, cancel, a tap outside (the picker is deleted) or the window going.
    co_await closed.wait();
    co_return *result;
}
