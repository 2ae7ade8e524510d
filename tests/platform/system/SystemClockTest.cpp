/*
 * Checks SystemClock's time text, date text and seconds since midnight against Qt's and the C
 * library's local time. Each check allows for a reading that spans a second tick or midnight.
 */
#include "platform/system/SystemClock.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

constexpr double SecondsPerDay = 86400;

// Distance between two times of day, across midnight if need be.
double secondsApart(double a, double b)
{
    // For example, 86399 and 1 are 86398 apart directly but 2 apart across midnight, and min picks
    // the 2.
    const double apart = std::fabs(a - b);
    return std::min(apart, SecondsPerDay - apart);
}

// Puts the process in another time zone for the length of a test.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char* zone)
    {
        // The previous TZ is kept so the destructor can put it back, or unset TZ if there was
        // none.
        if (const char* previous = std::getenv("TZ"))
            previous_ = previous;
        setenv("TZ", zone, 1);
        // tzset makes the C library reread TZ; without it, local-time conversions may keep the old
        // zone.
        tzset();
    }
    ~TimeZoneOverride()
    {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

TEST(SystemClockTest, TimeAndDateHaveTheirFixedForms)
{
    SystemClock clock;
    const QRegularExpression timeForm("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$");
    const QRegularExpression dateForm("^(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}$");
    EXPECT_TRUE(timeForm.match(clock.timeOfDay()).hasMatch()) << clock.timeOfDay().toStdString();
    EXPECT_TRUE(dateForm.match(clock.date()).hasMatch()) << clock.date().toStdString();
}

TEST(SystemClockTest, DateIsTodaysDate)
{
    SystemClock clock;
    // Reading the clock's date between two readings of Qt's date lets the test pass when midnight
    // falls in between.
    const QString before = QDate::currentDate().toString("MM-dd-yyyy");
    const QString date = clock.date();
    const QString after = QDate::currentDate().toString("MM-dd-yyyy");
    EXPECT_TRUE(date == before || date == after) << date.toStdString();
}

TEST(SystemClockTest, SecondsAgreeWithTheLocalTimeOfDay)
{
    SystemClock clock;
    const double seconds = clock.secondsSinceMidnight();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, SecondsPerDay);
    EXPECT_LT(secondsApart(seconds, QTime::currentTime().msecsSinceStartOfDay() / 1000.0), 1.0);

    const QTime shown = QTime::fromString(clock.timeOfDay(), "hh:mm:ss");
    EXPECT_LT(secondsApart(std::floor(clock.secondsSinceMidnight()), shown.msecsSinceStartOfDay() / 1000.0), 1.5);
}

TEST(SystemClockTest, SecondsFollowTheLocalOffsetFromUtc)
{
    // Five and a half hours east of UTC, with no summer time.
    const TimeZoneOverride zone("<+0530>-5:30");
    SystemClock clock;
    // time() counts UTC seconds since the epoch with no leap seconds, so modulo 86400 it gives UTC
    // seconds past midnight; adding 19800 gives this zone's.
    const double utcSeconds = std::fmod(static_cast<double>(std::time(nullptr)), SecondsPerDay);
    const double expected = std::fmod(utcSeconds + 5.5 * 3600, SecondsPerDay);
    EXPECT_LT(secondsApart(clock.secondsSinceMidnight(), expected), 1.5);
}

} // namespace
