#include "TestSystem.h"
#include "widgets/ColourButton.h"

#include <gtest/gtest.h>

// Stop's click runs under the error trap: a failure in it is reported, never lost.
namespace {

TEST(StopButton, ARecordingThatCannotBeWrittenIsReportedAndTheModeStillEnds)
{
    TestSystem t;
    t.state().Mode = Modes::Reading;
    t.system.activityFiles().recording = t.files.createForWriting(QStringLiteral("Velkor251203090507.txt"));
    t.files.failWrites = true;

    t.controls().StopIt->click();

    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_EQ(t.files.openCount(), 0);
    EXPECT_EQ(t.port.writes().back().value, 0);
    EXPECT_TRUE(t.system.errorWindow().isVisible());
}

} // namespace
