// The saver window's rules together with the run sequence's load step, which reads the stop
// flag those rules set.
#include "startup/saver_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "startup/saver_run.h"
#include "support/fake_frame_pacing.h"
#include "support/fake_system_layer.h"

namespace tavro {
namespace {

using Log = std::vector<std::string>;

// Frame, pointer and display write to one shared log, so a test can compare the order of steps
// across all three as a single list. The log must outlive this object.
struct FakeFrame : SaverWindowFrame {
    Log& log;
    int closeRequests = 0;
    explicit FakeFrame(Log& l) : log(l) {}
    void makeTopmost() override { log.push_back("topmost"); }
    void setBackgroundColour(std::int32_t colour) override {
        log.push_back("background " + std::to_string(colour));
    }
    void coverScreen() override { log.push_back("cover"); }
    void show() override { log.push_back("show"); }
    // Counted but not logged, so a close request never appears in an expected log and has to be
    // checked through closeRequests.
    void requestClose() override { ++closeRequests; }
    void waitUntilClosed() override { log.push_back("wait until closed"); }
};

struct FakePointer : PointerDisplay {
    Log& log;
    int count = 0;
    explicit FakePointer(Log& l) : log(l) {}
    void showCursor(bool show) override {
        count += show ? 1 : -1;
        log.push_back(show ? "cursor +1" : "cursor -1");
    }
};

struct FakeSleeper : Sleeper {
    std::vector<int> sleeps;
    void sleepMs(int ms) override { sleeps.push_back(ms); }
};

// Each pass of the pump runs the next scripted event, standing in for input and timer ticks.
// A loop that the script forgot to end fails the test instead of running forever.
struct ScriptedPump : EventPump {
    // Taken from the front, one per call. Once the queue is empty a call only counts, so something
    // else must end the loop.
    std::deque<std::function<void()>> passes;
    std::function<void()> runaway;
    int passCount = 0;
    void processEvents() override {
        ++passCount;
        // Trips first on call 1001. The fixture's callback marks the display as failed, which ends
        // the loop the way a broken frame does.
        if (passCount > 1000 && runaway) {
            ADD_FAILURE() << "the run loop did not end";
            runaway();
        }
        if (passes.empty()) return;
        // Moved out and popped before it runs, so the pass can change the queue without destroying
        // the function being executed.
        auto pass = std::move(passes.front());
        passes.pop_front();
        pass();
    }
};

struct FakeDisplay : SaverDisplay {
    Log& log;
    DisplayState& state;
    bool failSetUp = false;
    bool lowerResolution = false;
    int failOnFrame = 0;
    int frames = 0;
    FakeDisplay(Log& l, DisplayState& s) : log(l), state(s) {}
    void setUpDisplay() override {
        log.push_back("setup");
        state.frameDelayMs = 25;
        state.resolutionChanged = lowerResolution;
        state.savedWidth = 1024;
        state.savedHeight = 768;
        state.setupFailed = failSetUp;
    }
    void animateFrame() override {
        ++frames;
        // The count is already raised, so frames are numbered from 1 and the default failOnFrame
        // of 0 never matches.
        if (frames == failOnFrame) state.setupFailed = true;
    }
};

struct FakeResolution : ResolutionChanger {
    std::vector<std::pair<int, int>> changes;
    std::optional<std::int32_t> currentWidth() override { return 1024; }
    std::optional<std::int32_t> currentHeight() override { return 768; }
    bool changeResolution(std::int32_t w, std::int32_t h) override {
        changes.emplace_back(w, h);
        return true;
    }
};

// The desktop's password flag, the running flag and the password prompt of the Windows 95
// family, scripted.
struct FakeHost : PasswordService, ScreenSaverFlags {
    std::string usePasswordValue;
    std::vector<bool> runningCalls;
    // Used up from the front: true accepts, false refuses, nullopt means the verifier gave no
    // verdict. An empty queue refuses.
    std::deque<std::optional<bool>> answers;
    int prompts = 0;
    std::uintptr_t promptOwner = 0;
    std::function<void()> duringPrompt;
    void setScreenSaverRunning(bool running) override { runningCalls.push_back(running); }
    void ChangePassword(std::int32_t) override {}
    std::optional<bool> VerifyScreenSaverPassword(std::uintptr_t window) override {
        ++prompts;
        promptOwner = window;
        // Runs before the answer is taken, so a test can act while the prompt is still open.
        if (duringPrompt) duringPrompt();
        if (answers.empty()) return false;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void reset() {
        usePasswordValue.clear();
        runningCalls.clear();
        answers.clear();
        prompts = 0;
        duringPrompt = {};
    }
};

// Drops the tick handler and never fires, so a test plays the tick by calling tmrExitNotify_Timer
// itself.
struct FakeTimer : Timer {
    int interval = 0;
    bool on = false;
    void setIntervalMs(int ms) override { interval = ms; }
    int intervalMs() const override { return interval; }
    void setEnabled(bool e) override { on = e; }
    bool enabled() const override { return on; }
    void onTick(std::function<void()>) override {}
};

// Needed ahead of its definition because the window's constructor takes the fixture while the
// fixture's make() returns the window by value.
struct SaverWindowTest;

// The rules as the window keeps them, with the load step that the run sequence runs on them.
struct SaverUnderTest : SaverWindow {
    // Wired to this very object through *this. make() builds its result directly in the caller's
    // variable, so the load step reads the stop flag of the window the test drives; a copy would
    // still be tied to the first window.
    SaverRunParts run;
    SaverUnderTest(SaverWindowParts parts, SaverWindowTest& t);
    // The qualifier is required: inside the struct the plain name finds this member, not the free
    // function.
    void Form_Load() { tavro::Form_Load(run); }
};

// log and state come first because the fakes below bind to them, and members are built in order of
// declaration.
struct SaverWindowTest : ::testing::Test {
    Log log;
    DisplayState state;
    SaverSettings settings;
    FakeFrame frame{log};
    FakePointer pointer{log};
    FakeSleeper sleeper;
    ScriptedPump pump;
    testing::FakeFrameClock frameClock;
    testing::FakeScreenRefresh refresh;
    FakeDisplay display{log, state};
    FakeResolution resolution;
    FakeHost host;
    testing::FakeSystemLayer linux;
    testing::FakeSystemLayer win95;
    FakeTimer exitTimer;

    SaverWindowTest() {
        win95.makeWin95();
        pump.runaway = [this] { state.setupFailed = true; };
    }

    SaverUnderTest make(SystemLayer& system) {
        // One FakeHost fills both the password and the running-flag role. 0x1234 is the window
        // handle that the prompt must receive as its owner.
        return SaverUnderTest({frame, pointer, host, host, system, exitTimer,
                               [this] { return host.usePasswordValue; }, 0x1234},
                              *this);
    }
    SaverUnderTest make() { return make(linux); }
};

// The SaverWindow base is complete before run is built, so handing over *this here is valid. The
// body waits until this point because it needs the full fixture type.
SaverUnderTest::SaverUnderTest(SaverWindowParts parts, SaverWindowTest& t)
    : SaverWindow(std::move(parts)),
      run{t.frame,  *this,        t.pointer, t.exitTimer, t.display, t.state,
          t.settings, t.resolution, t.sleeper, t.pump,      t.frameClock, t.refresh} {}

TEST_F(SaverWindowTest, LoadStepPreparesTheWindowThenRunsTheShowUntilInput) {
    auto window = make();
    pump.passes = {[] {}, [] {}, [&] { window.Form_KeyDown(); }};
    window.Form_Load();
    const Log expected = {"topmost", "background 0", "cover", "cursor -1", "setup", "show",
                          "cursor +1"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(display.frames, 3);
    EXPECT_EQ(pump.passCount, 3);
    EXPECT_EQ(sleeper.sleeps, (std::vector<int>{25, 25, 25}));
    EXPECT_TRUE(exitTimer.enabled());
    EXPECT_EQ(exitTimer.intervalMs(), 1);
    EXPECT_EQ(frame.closeRequests, 0) << "the close comes from the exit timer, not the load";
    window.tmrExitNotify_Timer();
    EXPECT_EQ(frame.closeRequests, 1);
}

TEST_F(SaverWindowTest, TheRunIsTheLoadStepThenTheWindowsLifeUntilItCloses) {
    auto window = make();
    pump.passes = {[&] { window.Form_Click(); }};
    RunSaver(window.run);
    const Log expected = {"topmost", "background 0", "cover", "cursor -1", "setup", "show",
                          "cursor +1", "wait until closed"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(exitTimer.enabled()) << "enabled before the wait, whose ticks close the window";
}

// The new delay is set by the first pump, yet the first sleep is still 25: a pass reads its delay
// before its events are processed, so 1000 applies from the second pass.
TEST_F(SaverWindowTest, FrameDelayIsReadAnewOnEveryPass) {
    auto window = make();
    pump.passes = {[&] { state.frameDelayMs = 1000; }, [&] { window.Form_Click(); }};
    window.Form_Load();
    EXPECT_EQ(sleeper.sleeps, (std::vector<int>{25, 1000}));
}

// The stop is set before the load, so this holds only if the flag is tested at the end of a pass
// and the load does not clear it. A cleared flag would run on to the pump's limit.
TEST_F(SaverWindowTest, LoopRunsAtLeastOnceEvenWhenStopIsAlreadyRequested) {
    auto window = make();
    window.Form_Click();
    window.Form_Load();
    EXPECT_EQ(display.frames, 1);
    EXPECT_EQ(pump.passCount, 1);
}

TEST_F(SaverWindowTest, FailedFrameEndsTheLoopOnTheSamePass) {
    display.failOnFrame = 2;
    auto window = make();
    window.Form_Load();
    EXPECT_EQ(display.frames, 2);
    EXPECT_EQ(pump.passCount, 2) << "the pump still runs after the failed frame";
    EXPECT_TRUE(window.stopRequested());
    EXPECT_TRUE(exitTimer.enabled());
}

TEST_F(SaverWindowTest, FailedSetUpShowsNothingRunsNoFrameAndStillCloses) {
    display.failSetUp = true;
    auto window = make();
    window.Form_Load();
    const Log expected = {"topmost", "background 0", "cover", "cursor -1", "setup",
                          "cursor +1"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(display.frames, 0);
    EXPECT_EQ(pump.passCount, 0);
    EXPECT_TRUE(exitTimer.enabled());
    // Form_QueryUnload answers whether to cancel: true keeps the window, false lets it close.
    EXPECT_FALSE(window.Form_QueryUnload());
}

// A restore is expected when the resolution was lowered and autoRes is 1 or 2, whether or not
// set-up failed. Values 0 and 3 leave the lowered size alone.
struct RestoreCase {
    int autoRes;
    bool lowered;
    bool failSetUp;
    bool restored;
};

TEST_F(SaverWindowTest, ResolutionIsPutBackOnlyWhenItWasLowered) {
    const RestoreCase cases[] = {
        {0, false, false, false}, {1, false, false, false}, {2, false, false, false},
        {1, true, false, true},   {2, true, false, true},   {3, true, false, false},
        {1, true, true, true},    {2, true, true, true},    {0, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "autoRes " << c.autoRes << " lowered " << c.lowered
                                        << " failed set-up " << c.failSetUp);
        resolution.changes.clear();
        // Assigning in place keeps the object that the display fake and the run parts refer to,
        // while wiping the previous row's failure.
        state = {};
        settings.autoRes = static_cast<std::int16_t>(c.autoRes);
        display.lowerResolution = c.lowered;
        display.failSetUp = c.failSetUp;
        auto window = make();
        // Stops the loop after its one guaranteed frame, so the row needs no scripted events.
        window.Form_Click();
        window.Form_Load();
        if (c.restored) {
            EXPECT_EQ(resolution.changes, (std::vector<std::pair<int, int>>{{1024, 768}}));
        } else {
            EXPECT_TRUE(resolution.changes.empty());
        }
    }
}

struct MouseCase {
    const char* name;
    std::vector<std::pair<double, double>> events;  // twips
    int stopsAtEvent;                                // 1-based; 0 = never stops
};

// Positions are rounded to whole twips, halves to even, so 3000.5 becomes 3000. The first one that
// is not (0, 0) becomes the origin, and a later difference in either axis stops. In the row
// starting at (0, 0), event 2 records (15, 30), event 3 matches it and event 4 at (30, 30) stops.
// (0, 0) stands for no origin only until one is recorded: after (-15, 0) it counts as a move.
TEST_F(SaverWindowTest, PointerRuleMeasuresAgainstTheFirstRecordedPosition) {
    const MouseCase cases[] = {
        {"first event only records", {{3000, 2000}}, 0},
        {"same position again does not stop", {{3000, 2000}, {3000, 2000}, {3000, 2000}}, 0},
        {"one whole twip away stops", {{3000, 2000}, {3001, 2000}}, 2},
        {"y alone differs", {{3000, 2000}, {3000, 1999}}, 2},
        {"fractions round to the same twip", {{3000.4, 2000}, {2999.6, 2000.4}}, 0},
        {"halves round to even", {{3000.5, 2000}, {3000, 2000}}, 0},
        {"rounding to another twip stops", {{3000.4, 2000}, {3000.6, 2000}}, 2},
        {"origin is never replaced", {{3000, 2000}, {3000, 2000}, {15, 15}}, 3},
        {"at (0, 0) first nothing is recorded", {{0, 0}, {15, 30}, {15, 30}, {30, 30}}, 4},
        {"rounding to (0, 0) records nothing", {{0.4, -0.4}, {45, 0}}, 0},
        {"a negative position is a position", {{-15, 0}, {0, 0}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = make();
        int stoppedAt = 0;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            window.Form_MouseMove(c.events[i].first, c.events[i].second);
            if (window.stopRequested() && stoppedAt == 0) stoppedAt = static_cast<int>(i + 1);
        }
        EXPECT_EQ(stoppedAt, c.stopsAtEvent);
    }
}

TEST_F(SaverWindowTest, AnyKeyOrClickStops) {
    auto byKey = make();
    byKey.Form_KeyDown();
    EXPECT_TRUE(byKey.stopRequested());
    auto byClick = make();
    byClick.Form_Click();
    EXPECT_TRUE(byClick.stopRequested());
}

TEST_F(SaverWindowTest, OnLinuxThePasswordIsNeverInForce) {
    for (const char* value : {"1", "001", "7", "-1", ""}) {
        SCOPED_TRACE(value);
        host.reset();
        // host.reset() does not cover the pointer, whose count would otherwise add up across the
        // rows.
        pointer.count = 0;
        host.usePasswordValue = value;
        auto window = make(linux);
        window.Form_Click();
        window.Form_Load();
        EXPECT_FALSE(window.Form_QueryUnload());
        window.Form_Unload();
        EXPECT_EQ(host.prompts, 0);
        EXPECT_TRUE(host.runningCalls.empty());
        EXPECT_EQ(pointer.count, 1) << "-1 at load, +1 after the loop, +1 at unload";
    }
}

// Text that reads as zero or as no number leaves the password off, so the running flag is neither
// set at load nor cleared at unload.
TEST_F(SaverWindowTest, Windows95WithoutAPasswordClosesAtOnce) {
    for (const char* value : {"", "0", "000", "abc"}) {
        SCOPED_TRACE(value);
        host.reset();
        host.usePasswordValue = value;
        auto window = make(win95);
        window.Form_KeyDown();
        window.Form_Load();
        EXPECT_FALSE(window.Form_QueryUnload());
        window.Form_Unload();
        EXPECT_EQ(host.prompts, 0);
        EXPECT_TRUE(host.runningCalls.empty());
    }
}

// The queue gives refusal, no verdict and acceptance in that order; only the last lets the window
// close, and each attempt prompts again.
TEST_F(SaverWindowTest, Windows95PasswordMustBeAcceptedBeforeTheClose) {
    host.usePasswordValue = "001";
    host.answers = {false, std::nullopt, true};
    auto window = make(win95);
    // A move to (0, 0) records no origin and does not stop, so the click ends the loop in the
    // second pass.
    pump.passes = {[&] { window.Form_MouseMove(0, 0); }, [&] { window.Form_Click(); }};
    window.Form_Load();
    EXPECT_EQ(host.runningCalls, (std::vector<bool>{true}));
    EXPECT_EQ(pointer.count, 0);
    const int framesAtStop = display.frames;

    EXPECT_TRUE(window.Form_QueryUnload()) << "wrong password keeps the window";
    EXPECT_TRUE(window.Form_QueryUnload()) << "an unreachable verifier never closes unchecked";
    EXPECT_EQ(display.frames, framesAtStop) << "the animation does not resume";
    EXPECT_FALSE(window.Form_QueryUnload()) << "accepted";
    EXPECT_EQ(host.prompts, 3);
    EXPECT_EQ(host.promptOwner, 0x1234u);
    EXPECT_EQ(pointer.count, -3) << "-1 before each of the three prompts";

    window.Form_Unload();
    EXPECT_EQ(host.runningCalls, (std::vector<bool>{true, false}));
    // Unload adds one show: -3 + 1 = -2.
    EXPECT_EQ(pointer.count, -2);
}

TEST_F(SaverWindowTest, CloseRequestWhileThePromptIsOpenIsIgnored) {
    host.usePasswordValue = "1";
    host.answers = {true};
    auto window = make(win95);
    window.Form_Click();
    window.Form_Load();
    bool nestedCancelled = false;
    // Called from inside the prompt. The nested request must be cancelled without prompting, since
    // another prompt would run this callback again and never come back.
    host.duringPrompt = [&] {
        EXPECT_TRUE(window.passwordPromptOpen());
        nestedCancelled = window.Form_QueryUnload();
    };
    EXPECT_FALSE(window.Form_QueryUnload());
    EXPECT_TRUE(nestedCancelled);
    EXPECT_EQ(host.prompts, 1) << "only one prompt at a time";
    EXPECT_FALSE(window.passwordPromptOpen());
}

TEST_F(SaverWindowTest, Windows95FailedSetUpStillAsksForThePassword) {
    host.usePasswordValue = "1";
    host.answers = {true};
    display.failSetUp = true;
    auto window = make(win95);
    window.Form_Load();
    EXPECT_EQ(display.frames, 0);
    EXPECT_FALSE(window.Form_QueryUnload());
    EXPECT_EQ(host.prompts, 1);
}

// No answer is scripted, so a prompt here would be refused and the close cancelled; false shows
// that termination skips the password check even on Windows 95 with a password set.
TEST_F(SaverWindowTest, TerminationEndsTheShowAndClosesWithoutAPrompt) {
    host.usePasswordValue = "1";
    auto window = make(win95);
    pump.passes = {[] {}, [&] { window.requestTermination(); }};
    window.Form_Load();
    EXPECT_EQ(display.frames, 2);
    EXPECT_FALSE(window.Form_QueryUnload());
    EXPECT_EQ(host.prompts, 0);
}

}  // namespace
}  // namespace tavro
