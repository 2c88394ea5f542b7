/*
 * Drives the engine through a rig with a recording control, a hand-moved clock and scripted random
 * draws, to pin down which text and colour follow which. Some tests let run-loop passes bring
 * about the changes; others call the engine's tick or choice directly. Where colours are chosen at
 * random, the draws have to be in place before the choice is made. Assertions on the control's log
 * see what has gathered since it was last cleared, so the tests clear it between steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "display/theme.h"
#include "engine_rig.h"

namespace tavro::testing {
namespace {

using ::testing::ElementsAre;

// Searches the table backwards from value to 1-based number, the numbering that colourIndex uses:
// 0xFF0000 gives 1 and 0x0000FF gives 3. A value that is not in the table gives 0, which is no
// colour's number.
std::int16_t IndexOfColour(std::int32_t value) {
    for (std::int16_t i = 1; i <= kColourCount; ++i)
        if (ColourTable[i - 1] == value) return i;
    return 0;
}

// Passes of the run loop at the slowest speed, with a 5-second message interval, until `count`
// texts have been written; gives each text with the clock reading of its write.
std::vector<std::pair<std::string, std::uint32_t>> TextsShown(EngineRig& rig, std::size_t count) {
    std::vector<std::pair<std::string, std::uint32_t>> shown;
    // Clearing the log after reading it keeps a write from being counted twice. The time recorded
    // is the clock's reading once the pass is over.
    const auto collect = [&] {
        for (const auto& access : rig.control.accesses())
            if (access.isWrite() && access.name == property::Text)
                shown.emplace_back(std::get<std::string>(access.value), rig.clock.nowMs());
        rig.control.clearLog();
    };
    rig.setUp();
    // Set-up already writes message 1, so this first collection makes it entry 0 and `count`
    // includes it.
    collect();
    // The pass limit ends the loop if texts stop coming. The result is then shorter than `count`,
    // so a caller has to check its size before indexing.
    for (int pass = 0; pass < 10000 && shown.size() < count; ++pass) {
        rig.runPass();
        collect();
    }
    return shown;
}

TEST(MessagesAndColours, MessagesRunOneToTwentyAndStartAgain) {
    EngineRig rig;
    rig.stored.speed = 1;
    rig.stored.textIntervalSeconds = 5;
    rig.stored.colourIntervalSeconds = 60;
    rig.random = ScriptedRandom(UniformDraws(1000));
    const auto shown = TextsShown(rig, 23);
    ASSERT_EQ(shown.size(), 23u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Entry 0 is message 1, entry 19 is message 20 and entry 20 is message 1 again, so 23
        // texts cross the wrap once.
        const auto number = static_cast<std::int16_t>(i % 20 + 1);
        EXPECT_EQ(shown[i].first, MessageText(number)) << "change " << i;
        if (i > 0) {
            // Speed 1 means 1000 ms a frame, so a 5-second interval falls on whole frames and the
            // gap can be compared exactly.
            EXPECT_EQ(shown[i].second - shown[i - 1].second, 5000u) << "change " << i;
        }
    }
    EXPECT_FALSE(rig.state.setupFailed);
    EXPECT_EQ(shown[15].first, "The Spirit\rProduces\rFruit");
}

TEST(MessagesAndColours, ColourChangesWithEachMessageWhenIntervalsAreEqual) {
    EngineRig rig;
    rig.stored.textIntervalSeconds = rig.stored.colourIntervalSeconds = 30;
    rig.random = ScriptedRandom(UniformDraws(2000));
    rig.setUpAndClearLog();
    // Equal intervals move the colour change into the message tick. The colour timer must then
    // stay off, or the colour would change a second time in each period.
    ASSERT_TRUE(rig.state.colourWithMessage);
    ASSERT_FALSE(rig.tmrColor.enabled());
    std::int32_t previous = rig.state.textColour;
    EXPECT_EQ(previous, 0xFF0000);  // Blue first
    for (int change = 0; change < 45; ++change) {  // past message 20 and 1 twice
        rig.clock.advance(30000);
        rig.engine.MessageTimerTick();
        // The colour has to be written before the text, so that a new message does not first
        // appear in the previous colour.
        ASSERT_THAT(rig.control.trace(), ElementsAre("w:TextColor", "w:Text")) << "change " << change;
        const std::int32_t colour = rig.control.integer(property::TextColor);
        EXPECT_NE(colour, previous) << "change " << change;
        EXPECT_EQ(rig.stored.colourFlag(IndexOfColour(colour)), 1) << "change " << change;
        previous = colour;
        rig.control.clearLog();
    }
}

TEST(MessagesAndColours, OwnTextTakesEveryMessagesPlaceWithTheSameTimersAndColours) {
    EngineRig rig;
    rig.stored.speed = 1;
    rig.stored.textIntervalSeconds = rig.stored.colourIntervalSeconds = 5;
    rig.random = ScriptedRandom(UniformDraws(1000));
    // This has to come before set-up, because the very first text written is already expected to
    // be the own one.
    rig.engine.UseOwnText("Καλημέρα\r世界");
    std::vector<std::int32_t> colours;
    std::size_t texts = 0;
    rig.setUp();
    for (int pass = 0; pass < 10000 && texts < 23; ++pass) {
        // The log is read ahead of the pass, so the first turn picks up the text and colour that
        // set-up wrote.
        for (const auto& access : rig.control.accesses()) {
            if (!access.isWrite()) continue;
            if (access.name == property::TextColor) colours.push_back(std::get<std::int32_t>(access.value));
            if (access.name != property::Text) continue;
            EXPECT_EQ(std::get<std::string>(access.value), "Καλημέρα\r世界") << "change " << texts;
            ++texts;
        }
        rig.control.clearLog();
        rig.runPass();
    }
    ASSERT_EQ(texts, 23u);  // past where message 20 would give way to message 1
    EXPECT_FALSE(rig.state.setupFailed);
    // The colour still changes with each of them, to another enabled colour every time.
    ASSERT_EQ(colours.size(), 23u);
    for (std::size_t i = 1; i < colours.size(); ++i) EXPECT_NE(colours[i], colours[i - 1]) << i;
}

TEST(MessagesAndColours, SetUpShowsMessageOneWithoutDrawingForIt) {
    EngineRig rig;  // equal intervals, Blue enabled: Blue comes from set-up, not from message 1
    rig.setUp();
    EXPECT_EQ(rig.random.drawsTaken(), 0u);
    EXPECT_THAT(rig.control.writesTo(property::TextColor), ElementsAre(PropertyValue{0xFF0000}));
}

// Successive colours chosen by ChooseNextColour after set-up, for the given flags.
std::vector<std::int16_t> ColourRun(std::array<std::int16_t, 7> flags, std::size_t length, unsigned seed = 7) {
    EngineRig rig;
    rig.stored = WithColours(SaverDefaults(), flags);
    rig.stored.colourIntervalSeconds = 60;
    // Draws of the current colour or of a disabled one are thrown away. With two colours enabled
    // only one of the seven is acceptable each time, so twenty draws per colour leave room for the
    // rejected ones.
    rig.random = ScriptedRandom(UniformDraws(20 * length, seed));
    rig.setUp();
    // The colour chosen by set-up is the first entry, so ChooseNextColour runs length - 1 times.
    std::vector<std::int16_t> run{rig.state.colourIndex};
    while (run.size() < length) {
        rig.engine.ChooseNextColour();
        run.push_back(rig.state.colourIndex);
    }
    return run;
}

TEST(MessagesAndColours, BlueAndRedAlternateFromBlue) {
    const auto run = ColourRun({1, 0, 1, 0, 0, 0, 0}, 12);
    EXPECT_THAT(run, ElementsAre(1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3));
}

TEST(MessagesAndColours, GreenAndRedStartWithEitherThenAlternate) {
    std::set<std::int16_t> firsts;
    // With Blue off the first colour is drawn at random, so it takes several seeds to see both
    // starts.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const auto run = ColourRun({0, 1, 1, 0, 0, 0, 0}, 8, seed);
        firsts.insert(run[0]);
        // The two numbers add up to 5, so the subtraction gives the other one: 5 - 2 = 3 and 5 - 3
        // = 2.
        for (std::size_t i = 1; i < run.size(); ++i) EXPECT_EQ(run[i], 5 - run[i - 1]) << "seed " << seed;
    }
    EXPECT_EQ(firsts, (std::set<std::int16_t>{2, 3}));
}

TEST(MessagesAndColours, AllSevenNeverRepeatAndAllComeUp) {
    const auto run = ColourRun({1, 1, 1, 1, 1, 1, 1}, 700);
    EXPECT_EQ(run[0], 1);
    // Eight slots let the colour numbers 1 to 7 serve as indexes directly.
    std::array<int, 8> seen{};
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0) {
            ASSERT_NE(run[i], run[i - 1]) << "change " << i;
        }
        ++seen[run[i]];
    }
    // 700 entries over seven colours average 100 each, so a floor of 60 leaves wide room for
    // chance.
    for (int colour = 1; colour <= 7; ++colour) EXPECT_GT(seen[colour], 60) << "colour " << colour;
}

TEST(MessagesAndColours, ARejectedDrawIsFollowedByAFreshDraw) {
    EngineRig rig;  // Blue, Green, Red, Yellow, Cyan, Magenta; White off
    rig.stored.colourIntervalSeconds = 60;
    rig.setUp();
    ASSERT_EQ(rig.state.colourIndex, 1);
    // Replacing the source after set-up makes drawsTaken count this one choice. Three draws are
    // turned down and the fourth, colour 6, is accepted.
    rig.random = ScriptedRandom{ScriptedRandom::forColour(1),  // the current colour
                                ScriptedRandom::forColour(4),  // White, not enabled
                                0.0,                           // Blue again
                                ScriptedRandom::forColour(6)};
    rig.engine.ChooseNextColour();
    EXPECT_EQ(rig.random.drawsTaken(), 4u);
    EXPECT_EQ(rig.state.colourIndex, 6);
    EXPECT_EQ(rig.state.textColour, 0xFFFF00);
}

TEST(MessagesAndColours, BlueComesFirstOnlyWhenEnabled) {
    EngineRig rig;
    rig.stored = WithColours(SaverDefaults(), {0, 1, 0, 0, 1, 0, 0});
    rig.stored.colourIntervalSeconds = 60;
    // The first draw names Blue, whose flag is off, so set-up has to go on to the second.
    rig.random = ScriptedRandom{ScriptedRandom::forColour(1), ScriptedRandom::forColour(5)};
    rig.setUp();
    EXPECT_EQ(rig.state.colourIndex, 5);
}

TEST(MessagesAndColours, ChoosingWithNoOtherColourToMoveToKeepsTheColour) {
    // Set-up never asks for this; the call must still end and draw nothing.
    for (auto flags : {std::array<std::int16_t, 7>{0, 0, 1, 0, 0, 0, 0}, std::array<std::int16_t, 7>{}}) {
        EngineRig rig;
        rig.stored = WithColours(SaverDefaults(), flags);
        rig.setUp();
        const std::int32_t before = rig.state.textColour;
        // With Red alone or nothing enabled no draw could be accepted, so drawing until one fits
        // would not end.
        rig.engine.ChooseNextColour();
        EXPECT_EQ(rig.state.textColour, before);
        EXPECT_EQ(rig.random.drawsTaken(), 0u);
    }
}

TEST(MessagesAndColours, SetColourTakesTheTableValue) {
    EngineRig rig;
    for (std::int16_t i = 1; i <= 7; ++i) {
        rig.engine.SetColour(i);
        EXPECT_EQ(rig.state.colourIndex, i);
        EXPECT_EQ(rig.state.textColour, ColourTable[i - 1]);
    }
    // Numbers outside 1 to 7 change nothing, so the index stays at 7, where the loop left it.
    rig.engine.SetColour(8);
    rig.engine.SetColour(0);
    EXPECT_EQ(rig.state.colourIndex, 7);
}

TEST(MessagesAndColours, ShowMessageWritesTheTextAndRefusesUnknownNumbers) {
    EngineRig rig;
    EXPECT_TRUE(rig.engine.ShowMessage(16));
    EXPECT_EQ(rig.control.text(), "The Spirit\rProduces\rFruit");
    EXPECT_EQ(rig.state.messageText, rig.control.text());
    EXPECT_FALSE(rig.engine.ShowMessage(21));
    EXPECT_FALSE(rig.engine.ShowMessage(0));
    // The one access is the write of message 16; the refused numbers never reached the control.
    EXPECT_EQ(rig.control.accesses().size(), 1u);
    // A valid number also gives false when the control does not take the write.
    rig.control.failProperty(property::Text);
    EXPECT_FALSE(rig.engine.ShowMessage(2));
}

}  // namespace
}  // namespace tavro::testing
