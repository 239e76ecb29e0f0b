#pragma once

#include <QDate>
#include <QFrame>
#include <QPointer>

#include <QCoroTask>

#include <optional>
#include <utility>

class QBoxLayout;
class QCalendarWidget;
class ActionButtons;

// Two calendars, first and last day of a range, between `firstDay` and `lastDay`. It emits
// either picked() or dismissed(), once. The calendars stand side by side where the widget it shows
// in has the room, else one above the other.
class DateRangePicker : public QFrame {
    Q_OBJECT
public:
    DateRangePicker(const QDate& firstDay, const QDate& lastDay, QWidget* parent = nullptr);
    ~DateRangePicker() override;

    QCalendarWidget* startCalendar() const { return m_start; }
    QCalendarWidget* endCalendar() const { return m_end; }
    ActionButtons* buttons() const { return m_buttons; }

Q_SIGNALS:
    void picked(const QDate& from, const QDate& to);
    void dismissed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(bool confirmed);
    void fitCalendars(int room);

    QPointer<QWidget> m_area; // what it shows in, watched for its width
    QBoxLayout* m_calendars;
    QCalendarWidget* m_start;
    QCalendarWidget* m_end;
    ActionButtons* m_buttons;
    bool m_finished = false;
};

using DateRange = std::pair<QDate, QDate>;

// Opens the range picker over the Navigator of `context` (days from 1 January 2020 to today);
// the chosen range, or none when it was dismissed.
QCoro::Task<std::optional<DateRange>> showDateRangePicker(QPointer<QWidget> context);
