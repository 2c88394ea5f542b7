// The millisecond counter is 32 bits and wraps after 49.7 days of uptime. A show that is
// running when it wraps must go on exactly as it would have: the same messages and colours at
// the same moments, and the same frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "display/engine_rig.h"

namespace tavro::testing {
namespace {

std::string Show(const PropertyValue& value) {
    std::ostringstream text;
    std::visit([&](const auto& v) { text << v; }, value);
    return text.str();
}

struct RunRecord {
    // "elapsed-ms name value" of each message and colour change, in order.
    std::vector<std::string> changes;
    // Every access of every frame, in order, reduced to one hash per run.
    std::size_t frameHash = 0;
    std::size_t accesses = 0;
};

// Runs the show for `runMs` from a clock that starts at `startMs`, and records what the
// control was given and when, counted from the start.
RunRecord RunShow(std::uint32_t startMs, std::uint32_t runMs, std::int32_t textSeconds,
                  std::int32_t colourSeconds) {
    EngineRig rig;
    rig.clock.set(startMs);
    rig.stored.textIntervalSeconds = textSeconds;
    rig.stored.colourIntervalSeconds = colourSeconds;
    rig.stored.colourEnabled = {1, 1, 1, 1, 1, 1, 1};
    rig.random = ScriptedRandom(UniformDraws(20000));
    rig.setUpAndClearLog();

    RunRecord record;
    std::hash<std::string> hash;
    while (rig.clock.nowMs() - startMs < runMs) {
        rig.runPass();
        const std::uint32_t elapsed = rig.clock.nowMs() - startMs;
        for (const auto& access : rig.control.accesses()) {
            const std::string line = (access.isWrite() ? "w " : "r ") + access.name + " " +
                                     Show(access.value) + (access.succeeded ? "" : " failed");
            record.frameHash = record.frameHash * 31 + hash(line);
            ++record.accesses;
            if (access.isWrite() &&
                (access.name == property::Text || access.name == property::TextColor)) {
                record.changes.push_back(std::to_string(elapsed) + " " + line);
            }
        }
        rig.control.clearLog();
        EXPECT_FALSE(rig.state.setupFailed) << "at " << elapsed << " ms";
        if (rig.state.setupFailed) break;
    }
    return record;
}

struct WrapCase {
    const char* name;
    std::int32_t textSeconds;
    std::int32_t colourSeconds;
    std::uint32_t msBeforeWrap;  // how long the show runs before the counter wraps
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class CounterWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CounterWrap, ChangesNothingVisible) {
    const WrapCase& c = GetParam();
    // Twice through the twenty messages, with the wrap somewhere inside.
    const std::uint32_t runMs = static_cast<std::uint32_t>(c.textSeconds) * 1000u * 20u * 2u;
    ASSERT_LT(c.msBeforeWrap, runMs);
    const RunRecord plain = RunShow(5000, runMs, c.textSeconds, c.colourSeconds);
    const RunRecord wrapped =
        RunShow(static_cast<std::uint32_t>(0x100000000ull - c.msBeforeWrap), runMs,
                c.textSeconds, c.colourSeconds);
    ASSERT_GE(plain.changes.size(), 40u) << "every message twice";
    EXPECT_EQ(wrapped.changes, plain.changes);
    EXPECT_EQ(wrapped.accesses, plain.accesses);
    EXPECT_EQ(wrapped.frameHash, plain.frameHash) << "the frames differ";
}

INSTANTIATE_TEST_SUITE_P(
    Wrap, CounterWrap,
    ::testing::Values(
        // Colour with each message: one timer drives both.
        WrapCase{"EqualIntervalsWrapAtTheFirstTick", 5, 5, 1},
        WrapCase{"EqualIntervalsWrapMidInterval", 5, 5, 62500},
        WrapCase{"EqualIntervalsWrapAfterTwentyChanges", 5, 5, 100000},
        // Two timers of their own, wrapping between their changes.
        WrapCase{"SeparateTimersWrapMidRun", 5, 7, 151234},
        WrapCase{"LongIntervalsWrapMidRun", 30, 45, 900000}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tavro::testing
