#pragma once

#include <QString>

// Clock services: the seconds timer, the time of day and the date.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions. Cheap enough to be read in the delay loop.
    virtual double secondsSinceMidnight() = 0;
    // The time of day as hh:mm:ss (24 hours).
    virtual QString timeOfDay() = 0;
    // The date as mm-dd-yyyy.
    virtual QString date() = 0;
};
