#pragma once

#include <QDate>
#include <QFrame>
#include <QPointer>

#include <QCoroTask>

#include <optional>
#include <utility>

class QCalendarWidget;
class ActionButtons;

// Two calendars, first and last day of a range, between `firstDay` and `lastDay`. It emits
// either picked() or dismissed(), once.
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

private:
    void finish(bool confirmed);

    QCalendarWidget* m_start;
    QCalendarWidget* m_end;
    ActionButtons* m_buttons;
    bool m_finished = false;
};

using DateRange = std::pair<QDate, QDate>;

// Opens the range picker over the Navigator of `context` (days from 1 January 2020 to today);
// the chosen range, or none when it was dismissed.
QCoro::Task<std::optional<DateRange>> showDateRangePicker(QPointer<QWidget> context);
