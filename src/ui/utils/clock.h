#pragma once

#include <QDateTime>

#include <functional>

// The interface's "now". Every screen reads the time here, so tests can fix it.
class Clock {
public:
    // The current local date and time.
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Replaces the source of now(); an empty function restores the system clock.
    static void setSource(std::function<QDateTime()> source);
};
