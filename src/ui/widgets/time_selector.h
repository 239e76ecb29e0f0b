#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class WheelPicker;

struct TimeSelectorOptions {
    QString timeTitle;
    QString dateTitle;
    QStringList dateLabels; // day, month, year
    QStringList timeLabels; // hour, minute, second
    std::optional<QDateTime> initialDateTime; // now when none
    std::function<void(const QDateTime&)> onSelected;
};

// The two-step wheel picker: day, month and year first, then hour, minute and second. OK on the
// time step hands the value over; the selector does not close itself. Cancel closes the overlay
// or page that holds it.
class TimeSelector : public QWidget {
    Q_OBJECT
public:
    enum class Part { Day, Month, Year, Hour, Minute, Second };

    explicit TimeSelector(TimeSelectorOptions options, QWidget* parent = nullptr);

    static constexpr int kFirstYear = 2018;

    // `current` with one part replaced, normalised by the calendar in local time: day 31 of April
    // is 1 May. Milliseconds stay.
    static QDateTime withPart(const QDateTime& current, Part part, int value);

    QDateTime currentTime() const { return m_current; }
    bool isTimeStep() const { return m_timeStep; }
    WheelPicker* wheel(Part part) const;
    QString currentText() const;

    void ok();
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    QWidget* buildWheels(const QList<Part>& parts, const QStringList& labels);
    void turned(Part part, int index);
    void showStep();

    TimeSelectorOptions m_options;
    QDateTime m_current;
    bool m_timeStep = false;
    QLabel* m_title;
    QLabel* m_value;
    QStackedWidget* m_steps;
    QList<WheelPicker*> m_wheels; // by Part
};
