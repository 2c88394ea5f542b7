/*
 * Checks when the message and colour timers change the text and its colour. A timer tick is only a
 * poll: the change comes on the first poll at which the whole interval has passed since the last
 * change, so real gaps can exceed the stored interval. Some tests simulate the run loop and its
 * pump; others advance the fake clock and call a tick directly to reach exact milliseconds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "engine_rig.h"

namespace tavro::testing {
namespace {

// Clock readings of every write of one property during `ms` of the run loop.
std::vector<std::uint32_t> WriteTimes(EngineRig& rig, std::string_view name, std::uint32_t ms) {
    std::vector<std::uint32_t> times;
    const std::uint32_t start = rig.clock.nowMs();
    // Unsigned subtraction gives the right elapsed time even if the clock wraps.
    while (rig.clock.nowMs() - start < ms) {
        rig.runPass();
        for (const auto& access : rig.control.accesses())
            if (access.isWrite() && access.name == name) times.push_back(rig.clock.nowMs() - start);
        // Cleared after each pass so that no write is counted twice.
        rig.control.clearLog();
    }
    return times;
}

TEST(MessageColourTimers, ColourChangesOnTheFirstPollAfterItsInterval) {
    // Messages every 5 s (1-second polls), colours every 60 s on 7-second polls: 63 s apart.
    EngineRig rig;
    // Speed 1 makes each pass 1000 ms long, so the recorded times fall on whole seconds.
    rig.stored.speed = 1;
    rig.stored.textIntervalSeconds = 5;
    rig.stored.colourIntervalSeconds = 60;
    rig.random = ScriptedRandom(UniformDraws(200));
    rig.setUpAndClearLog();
    ASSERT_EQ(rig.tmrColor.intervalMs(), 7000);
    const auto colours = WriteTimes(rig, property::TextColor, 200000);
    // Eight polls of 7 s reach only 56 s and the ninth 63 s. The next interval starts at that
    // change, hence steps of 63.
    EXPECT_THAT(colours, ::testing::ElementsAre(63000u, 126000u, 189000u));
    EXPECT_FALSE(rig.state.setupFailed);
}

TEST(MessageColourTimers, ThirtySecondsOnFourSecondPollsGivesThirtyTwo) {
    EngineRig rig;
    rig.stored.speed = 1;
    rig.stored.textIntervalSeconds = 30;
    rig.stored.colourIntervalSeconds = 5;
    rig.random = ScriptedRandom(UniformDraws(500));
    rig.setUpAndClearLog();
    // At 28 s the interval is still running, so the change waits for the poll at 32 s.
    EXPECT_THAT(WriteTimes(rig, property::Text, 100000), ::testing::ElementsAre(32000u, 64000u, 96000u));
}

TEST(MessageColourTimers, NothingHappensBeforeTheInterval) {
    EngineRig rig;
    rig.stored.colourIntervalSeconds = 60;
    rig.setUpAndClearLog();
    // One millisecond short of 30 s; the next advance brings the total to 59999 ms, one short of
    // the colour's 60 s.
    rig.clock.advance(29999);
    rig.engine.MessageTimerTick();
    rig.clock.advance(30000);
    rig.engine.ColourTimerTick();
    EXPECT_TRUE(rig.control.accesses().empty());
    EXPECT_EQ(rig.state.messageIndex, 1);
}

TEST(MessageColourTimers, TickCountWrapBetweenTwoChangesDoesNoHarm) {
    EngineRig rig;
    rig.stored.colourIntervalSeconds = 60;
    rig.random = ScriptedRandom(UniformDraws(50));
    rig.clock.set(0xFFFFFFFFu - 10000);
    rig.setUpAndClearLog();

    rig.clock.advance(29999);  // wrapped, 1 ms short
    rig.engine.MessageTimerTick();
    EXPECT_EQ(rig.state.messageIndex, 1);
    rig.clock.advance(1);
    rig.engine.MessageTimerTick();
    EXPECT_EQ(rig.state.messageIndex, 2);
    // This sum wraps in 32 bits to 19999, the clock's value after passing zero.
    EXPECT_EQ(rig.state.textStartMs, 0xFFFFFFFFu - 10000 + 30000);

    rig.clock.advance(30000);
    rig.engine.ColourTimerTick();
    EXPECT_THAT(rig.control.trace(), ::testing::ElementsAre("w:Text", "w:TextColor"));
}

TEST(MessageColourTimers, AfterMessageTwentyTheIndexRestarts) {
    EngineRig rig;
    rig.setUp();
    // Without the colour change a message tick needs no random draws, and this rig has none
    // scripted.
    rig.state.colourWithMessage = false;
    // The index counts from 0, so 19 is the twentieth message; showing it sets the index back to
    // 0.
    rig.state.messageIndex = 19;
    rig.clock.advance(30000);
    rig.engine.MessageTimerTick();
    EXPECT_EQ(rig.control.text(), "Bear\rMuch\rFruit");
    EXPECT_EQ(rig.state.messageIndex, 0);
    rig.clock.advance(30000);
    rig.engine.MessageTimerTick();
    EXPECT_EQ(rig.control.text(), "Orvanel");
    EXPECT_EQ(rig.state.messageIndex, 1);
}

TEST(MessageColourTimers, HugeStoredIntervalsDoNotOverflowIntoAnEarlyChange) {
    EngineRig rig;
    // As signed 32-bit products both intervals would turn negative, about -1.29e9 and -1000 ms,
    // and any elapsed time would seem long enough.
    rig.stored.textIntervalSeconds = 3000000;  // 3e9 ms: beyond a 32-bit product
    rig.stored.colourIntervalSeconds = 2147483647;
    rig.setUpAndClearLog();
    rig.clock.advance(1000000000);
    rig.engine.MessageTimerTick();
    rig.engine.ColourTimerTick();
    EXPECT_TRUE(rig.control.accesses().empty());
    EXPECT_EQ(rig.tmrText.intervalMs(), 60000);
}

TEST(MessageColourTimers, ARejectedWriteInATickEndsTheShowQuietly) {
    EngineRig messages;
    messages.stored.colourIntervalSeconds = 60;
    messages.random = ScriptedRandom(UniformDraws(50));
    messages.setUp();
    messages.control.failProperty(property::Text);
    messages.clock.advance(30000);
    messages.engine.MessageTimerTick();
    EXPECT_TRUE(messages.state.setupFailed);
    // The index and start time move on before the write's result matters, so they advance even
    // when the control refuses the text.
    EXPECT_EQ(messages.state.messageIndex, 2);
    EXPECT_EQ(messages.state.textStartMs, messages.clock.nowMs());  // no retry on every poll

    EngineRig colours;
    // An interval unlike the text's 30 s gives the colour its own timer, so the failure comes
    // through the colour tick.
    colours.stored.colourIntervalSeconds = 60;
    colours.random = ScriptedRandom(UniformDraws(50));
    colours.setUp();
    colours.control.failProperty(property::TextColor);
    colours.clock.advance(60000);
    colours.engine.ColourTimerTick();
    EXPECT_TRUE(colours.state.setupFailed);
}

}  // namespace
}  // namespace tavro::testing
