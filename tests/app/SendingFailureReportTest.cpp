/*
 * Checks that failures while a mode runs end up in the error window. In text-file mode, Start
 * cannot open the slot's file. In Paris mode, the port begins to throw on writes in the middle of
 * a timer tick, and the test expects the mode to end and the timer to stop.
 */
#include "TestSystem.h"
#include "platform/runtime/RunTimeError.h"
#include "widgets/ErrorControls.h"
#include "widgets/ColourLabel.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(TextFileStart, AFileThatCannotBeOpenedIsReportedAndLeavesTheModeForStop)
{
    TestSystem t;
    // No fake file has this name, so the open fails; the mode stays TextFile for Stop to end, but
    // Timer1 is never started.
    t.state().SlotPath[0] = QStringLiteral("GONE.TXT");
    t.controls().Start->click();
    EXPECT_TRUE(t.system.errorWindow().isVisible());
    EXPECT_EQ(t.state().Mode, Modes::TextFile);
    EXPECT_FALSE(t.controls().Timer1->isActive());
    EXPECT_EQ(t.files.openCount(), 0);
}

// A port that works until it is pulled, like a USB adapter taken out while keying.
class PullablePort : public PortIo {
public:
    // Once pulled is set, each write throws DeviceIoError, which the error window shows as error
    // number 57.
    void Out32(std::int16_t, std::int16_t) override
    {
        if (pulled)
            throw RunTimeError::withNumber(ErrorNumber::DeviceIoError);
    }
    std::int16_t Inp32(std::int16_t) override { return 0; }
    void keyUpEverywhere() override {}
    bool pulled = false;
};

TEST(PortFailure, APortThatFailsUnderParisIsReportedAndEndsTheMode)
{
    auto port = std::make_unique<PullablePort>();
    PullablePort& pullable = *port;
    TestSystem t(DeferredStart{}, std::move(port));
    ASSERT_TRUE(t.start());
    t.state().Rate = 0;
    t.controls().Paris->click();
    pullable.pulled = true;

    // The tick is called directly rather than waited for, so the failing write happens inside the
    // timer handler's own error trap.
    t.system.timerDispatch().Timer1_Timer();

    EXPECT_TRUE(t.system.errorWindow().isVisible());
    EXPECT_EQ(t.system.errorWindow().controls().Label3->text(), QStringLiteral("Error number 57"));
    EXPECT_EQ(t.state().Mode, Modes::Idle);
    EXPECT_FALSE(t.controls().Timer1->isActive());
}

} // namespace
