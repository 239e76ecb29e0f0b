/*
 * Lets the user pick a date and then a time on wheels, and keeps the whole choice in one local
 * QDateTime, m_current. Each turn of a wheel goes through turned(), which converts the row to a
 * value, rebuilds m_current with withPart() and refreshes the value label. The first ok() moves
 * from the date step to the time step, and a later one hands m_current to onSelected. cancel()
 * emits its signal and then looks for the overlay or page to close.
 */
#include "widgets/time_selector.h"

#include "keyboard/dialog_keys.h"
#include "localization/theme_applier.h"
#include "utils/clock.h"
#include "utils/date_reader.h"
#include "utils/navigator.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/wheel_picker.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Both ends are included and the numbers are padded with zeros: numbers(1, 31, 2) runs from "01"
// to "31". The row of a value is therefore the value minus `from`, which buildWheels() and
// turned() rely on.
QStringList numbers(int from, int to, int width)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list.append(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
    return list;
}

} // namespace

TimeSelector::TimeSelector(TimeSelectorOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_current(m_options.initialDateTime.value_or(Clock::now()).toLocalTime())
    , m_title(new QLabel)
    , m_value(new QLabel)
    , m_steps(new QStackedWidget)
{
    setObjectName(QStringLiteral("timeSelector"));
    // The fill uses the palette's Window colour, so the white set below is what keeps the content
    // underneath from showing through.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // One slot for each Part. It must be sized before buildWheels() runs, which assigns by index
    // and does not append.
    m_wheels.resize(6);

    QFont titleFont = font();
    titleFont.setPixelSize(24);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    QFont valueFont = font();
    valueFont.setPixelSize(24);
    m_value->setFont(valueFont);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setObjectName(QStringLiteral("timeSelectorValue"));
    QPalette primaryText = m_value->palette();
    primaryText.setColor(QPalette::WindowText, theme_applier::activeTheme().colorScheme.primary);
    m_value->setPalette(primaryText);

    // The order matters: showStep() takes index 0 as the date step and index 1 as the time step.
    m_steps->addWidget(buildWheels({ Part::Day, Part::Month, Part::Year }, m_options.dateLabels));
    m_steps->addWidget(buildWheels({ Part::Hour, Part::Minute, Part::Second }, m_options.timeLabels));
    m_steps->setFixedHeight(350);

    auto* buttons = new ActionButtons([this] { ok(); }, std::nullopt, [this] { cancel(); });
    buttons->setObjectName(QStringLiteral("timeSelectorButtons"));
    // Enter is the OK button, Escape the cancel button.
    new DialogKeys(this, [this] { ok(); }, [this] { cancel(); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_title);
    column->addWidget(m_steps);
    column->addWidget(m_value);
    column->addStretch();
    column->addWidget(buttons);
    showStep();
}

// Splits the local date and time into six numbers, swaps one and puts them together again. The
// date goes through normalisedDate(), so a day the month lacks runs over: 31 January 2023 with the
// month set to 2 becomes 3 March 2023.
QDateTime TimeSelector::withPart(const QDateTime& current, Part part, int value)
{
    const QDateTime local = current.toLocalTime();
    int year = local.date().year(), month = local.date().month(), day = local.date().day();
    int hour = local.time().hour(), minute = local.time().minute(), second = local.time().second();
    switch (part) {
    case Part::Day: day = value; break;
    case Part::Month: month = value; break;
    case Part::Year: year = value; break;
    case Part::Hour: hour = value; break;
    case Part::Minute: minute = value; break;
    case Part::Second: second = value; break;
    }
    const auto date = normalisedDate(year, month, day);
    const QTime time(hour, minute, second, local.time().msec());
    // Numbers that give no date or no time, such as hour 24, leave the moment as it was, in local
    // time.
    if (!date || !time.isValid())
        return local;
    return QDateTime(*date, time);
}

WheelPicker* TimeSelector::wheel(Part part) const
{
    return m_wheels.value(int(part));
}

QString TimeSelector::currentText() const
{
    return m_current.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Builds one step with a captioned wheel for each part. Labels are matched to parts by position,
// and a label missing from the list leaves an empty caption instead of failing.
QWidget* TimeSelector::buildWheels(const QList<Part>& parts, const QStringList& labels)
{
    auto* step = new QWidget;
    auto* row = new QHBoxLayout(step);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < parts.size(); ++i) {
        const Part part = parts[i];
        QStringList items;
        int index = 0;
        int stretch = 1;
        switch (part) {
        // There are 31 rows whatever the month is; withPart() deals with a day that the month
        // lacks.
        case Part::Day: items = numbers(1, 31, 2); index = m_current.date().day() - 1; break;
        case Part::Month: items = numbers(1, 12, 2); index = m_current.date().month() - 1; break;
        case Part::Year:
            // The list ends at the current year. qMax keeps one row, 2018, even when the clock
            // stands before that year. Year 2024 is row 6.
            items = numbers(kFirstYear, qMax(kFirstYear, Clock::today().year()), 4);
            index = m_current.date().year() - kFirstYear;
            stretch = 2;
            break;
        case Part::Hour: items = numbers(0, 23, 2); index = m_current.time().hour(); break;
        case Part::Minute: items = numbers(0, 59, 2); index = m_current.time().minute(); break;
        case Part::Second: items = numbers(0, 59, 2); index = m_current.time().second(); break;
        }
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(labels.value(i));
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
        auto* wheel = new WheelPicker(items, index);
        wheel->setAccessibleName(labels.value(i));
        wheel->setFixedHeight(300);
        // Stored by Part, not by position in the step, so wheel() finds it from either step.
        m_wheels[int(part)] = wheel;
        connect(wheel, &WheelPicker::selectedIndexChanged, this, [this, part](int row) { turned(part, row); });
        column->addWidget(wheel);
        row->addLayout(column, stretch);
    }
    return step;
}

// Turns a row back into a value: day and month count from 1, so row 0 is 1; year row 6 is 2024;
// hour, minute and second rows are the values themselves. The wheels are not moved here, so when
// the date runs over into the next month, the label shows the date that counts.
void TimeSelector::turned(Part part, int index)
{
    int value = index;
    if (part == Part::Day || part == Part::Month)
        value = index + 1;
    else if (part == Part::Year)
        value = kFirstYear + index;
    m_current = withPart(m_current, part, value);
    m_value->setText(currentText());
}

void TimeSelector::showStep()
{
    m_title->setText(m_timeStep ? m_options.timeTitle : m_options.dateTitle);
    m_value->setText(currentText());
    m_steps->setCurrentIndex(m_timeStep ? 1 : 0);
}

void TimeSelector::ok()
{
    // The flag is set here and never cleared, so there is no way back to the date step.
    if (!m_timeStep) {
        m_timeStep = true;
        // The time wheels start at the (possibly normalised) value.
        wheel(Part::Hour)->select(m_current.time().hour());
        wheel(Part::Minute)->select(m_current.time().minute());
        wheel(Part::Second)->select(m_current.time().second());
        showStep();
        // Read after showStep(), when the current widget is already the time step.
        QWidget* step = m_steps->currentWidget();
        auto* effect = new QGraphicsOpacityEffect(step);
        step->setGraphicsEffect(effect);
        // The step owns both the effect and the animation, so closing the selector during the fade
        // takes them along.
        auto* fade = new QPropertyAnimation(effect, "opacity", step);
        fade->setDuration(400);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::InQuad);
        // Faded in, the step drops the effect: a widget under one repaints its wheels' lists
        // only when the effect itself is asked to, so they would keep what lay there before.
        connect(fade, &QAbstractAnimation::finished, step, [step] { step->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    // The selector stays open, so another OK calls this again with the value of that moment.
    if (m_options.onSelected)
        m_options.onSelected(m_current);
}

void TimeSelector::cancel()
{
    // Sent before anything is closed, so a directly connected listener runs while the selector is
    // still in its place. Without a Navigator this signal is the whole effect.
    Q_EMIT cancelled();
    if (Navigator* navigator = Navigator::of(this)) {
        // The overlay that holds the selector, or else the page.
        for (QWidget* overlay : navigator->overlays()) {
            if (overlay == this || overlay->isAncestorOf(this)) {
                navigator->removeOverlay(overlay);
                return;
            }
        }
        // Reached when no overlay holds the selector. Only the current page is popped; if the
        // selector lies in another page, nothing closes.
        if (navigator->currentPage() && (navigator->currentPage() == this || navigator->currentPage()->isAncestorOf(this)))
            navigator->pop();
    }
}
