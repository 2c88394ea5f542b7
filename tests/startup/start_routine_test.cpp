/*
 * Runs StartRoutine on argument texts and reads back what it asked of a recording ModeHost, a
 * settings tree in memory and the running flag. The first two characters choose the mode,
 * upper-cased; for preview and password change the number behind them becomes the window handle,
 * stored in PreviewState and passed to the host. A saver start first looks for an existing window
 * by caption, and on Windows 95 with a password it also sets the running flag.
 */
#include "startup/start_routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ports/screen_saver_flags.h"
#include "startup/saver_caption.h"
#include "support/fake_mode_host.h"
#include "support/fake_registry.h"
#include "support/fake_system_layer.h"

namespace tavro {
namespace {

using Calls = std::vector<std::string>;

class RecordingFlags : public ScreenSaverFlags {
public:
    void setScreenSaverRunning(bool running) override { settings.push_back(running); }
    std::vector<bool> settings;
};

class StartRoutineTest : public ::testing::Test {
public:  // the table cases below reach the helpers
    // Keeps no state of its own: preview, registry, flags and host carry over between calls, so
    // loops over a table replace what the next row must find empty.
    void run(const std::string& argumentText) {
        StartRoutine(argumentText, preview, {registry, flags, system}, host);
    }
    void setUsePasswordString(const std::string& text) {
        registry.setString(kHkeyCurrentUser, "Control Panel\\Desktop", "ScreenSaveUsePassword",
                           text);
    }
    void setUsePasswordDword(std::uint32_t value) {
        registry.setDword(kHkeyCurrentUser, "Control Panel\\Desktop", "ScreenSaveUsePassword",
                          value);
    }

    PreviewState preview;
    testing::FakeRegistry registry;
    RecordingFlags flags;
    testing::FakeSystemLayer system;
    testing::FakeModeHost host;
};

TEST_F(StartRoutineTest, TheSwitchChoosesTheMode) {
    struct Case {
        const char* text;
        Calls calls;
    };
    const Case cases[] = {
        {"", {"dialog"}},
        {"/c", {"dialog"}},
        {"/C", {"dialog"}},
        {"/c:1234", {"dialog"}},
        {"/Configure", {"dialog"}},
        {"/s", {"find window", "saver"}},
        {"/S", {"find window", "saver"}},
        {"/save", {"find window", "saver"}},
        {"/p 1234", {"preview"}},
        {"/a 0", {"password"}},
        {"-s", {}},
        {"s", {}},
        {"/x", {}},
        {"/", {}},
        {" /s", {}},  // the switch is the first two characters, blank included
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("argument text \"") + c.text + "\"");
        host = testing::FakeModeHost{};
        run(c.text);
        EXPECT_EQ(host.calls, c.calls);
    }
}

// A number is rounded to the nearest integer, so 12.6 gives 13; one outside 32 bits, such as
// 4294967296, gives 0, as does text with no number at the front. The fake's parent starts at -1,
// so a 0 in the table proves that the preview was called.
TEST_F(StartRoutineTest, PreviewAndPasswordReadTheWindowHandleBehindTheSwitch) {
    struct Case {
        const char* text;
        std::int32_t handle;
    };
    const Case cases[] = {
        {"/p 1234", 1234},
        {"/p1234", 1234},
        {"/P   77", 77},
        {"/p:1234", 0},           // the colon stops the reading
        {"/P", 0},
        {"/p 12.6", 13},          // the nearest integer
        {"/p -5", -5},
        {"/p 2147483647", 2147483647},
        {"/p 4294967296", 0},     // beyond 32 bits: no window can have it
        {"/p 1e30", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        preview = PreviewState{};
        host = testing::FakeModeHost{};
        run(c.text);
        EXPECT_EQ(host.previewParent, c.handle);
        EXPECT_EQ(preview.previewParent, c.handle);
        EXPECT_TRUE(preview.firstTick);
    }

    preview = PreviewState{};
    // A password change stores its owner in the same previewParent field but leaves firstTick
    // false.
    run("/a 4321");
    EXPECT_EQ(host.passwordOwner, 4321);
    EXPECT_EQ(preview.previewParent, 4321);
    EXPECT_FALSE(preview.firstTick);
}

TEST_F(StartRoutineTest, AFailedDialogShowsTheFailureBoxOnce) {
    // Makes runSettingsDialog return false, which is the start routine's cue for the box.
    host.dialogOpens = false;
    run("/c");
    EXPECT_EQ(host.calls, (Calls{"dialog", "failure box"}));
    ASSERT_EQ(host.messages.size(), 1u);
    const MessageBoxRequest& box = host.messages.front();
    EXPECT_EQ(box.title, "Unable to Display Screen Saver Settings");
    EXPECT_EQ(box.text,
              "     Either your computer is missing one or more required\r\n"
              "software components or it does not have enough available\r\n"
              "      memory to display the settings for this Screen Saver.");
    EXPECT_EQ(box.style, 48u);  // exclamation icon, one OK button
}

TEST_F(StartRoutineTest, AnOpenedDialogShowsNoBox) {
    run("");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(StartRoutineTest, Windows95WithAPasswordSetsTheRunningFlagEvenWhenASaverRuns) {
    system.makeWin95();
    setUsePasswordString("1");
    // Makes noWindowWithCaption answer false, so the start ends after the search; the running flag
    // is set all the same.
    host.existingCaptions.insert(kSaverWindowCaption);
    run("/s");
    EXPECT_EQ(flags.settings, std::vector<bool>{true});
    EXPECT_EQ(host.searchedCaption, "Calderin Tavro Main");
    EXPECT_EQ(host.calls, Calls{"find window"});  // no second saver
}

TEST_F(StartRoutineTest, TheUsePasswordValueCountsAsSetOnlyWhenItReadsAsANonZeroNumber) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // fixture as an argument.
        void (*store)(StartRoutineTest&);
        bool set;
    };
    const Case cases[] = {
        {"string 1", [](StartRoutineTest& t) { t.setUsePasswordString("1"); }, true},
        {"double word 1", [](StartRoutineTest& t) { t.setUsePasswordDword(1); }, true},
        {"missing", [](StartRoutineTest&) {}, false},
        {"string 0", [](StartRoutineTest& t) { t.setUsePasswordString("0"); }, false},
        {"double word 0", [](StartRoutineTest& t) { t.setUsePasswordDword(0); }, false},
        {"no number", [](StartRoutineTest& t) { t.setUsePasswordString("yes"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh registry the value of the row before would still be there, and the
        // missing row would find one.
        registry = testing::FakeRegistry{};
        flags.settings.clear();
        host = testing::FakeModeHost{};
        system.makeWin95();
        c.store(*this);
        run("/s");
        EXPECT_EQ(flags.settings, c.set ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(host.calls, (Calls{"find window", "saver"}));
    }
}

// The flags are not cleared between the four runs, so the one check at the end covers them all.
// The value 1 does set the flag on Windows 95.
TEST_F(StartRoutineTest, TheNtFamilyNeverSetsTheRunningFlag) {
    system.version.platformId = kPlatformWin32NT;
    for (const char* value : {"1", "-1", "255"}) {
        setUsePasswordString(value);
        run("/s");
    }
    setUsePasswordDword(1);
    run("/S");
    EXPECT_TRUE(flags.settings.empty());
}

// Takes the switch already cut out and upper-cased; a lone slash is a different text from the
// empty one and selects no mode.
TEST(ModeOfSwitch, ComparesTheWholeSwitch) {
    EXPECT_EQ(ModeOfSwitch(""), StartMode::SettingsDialog);
    EXPECT_EQ(ModeOfSwitch("/C"), StartMode::SettingsDialog);
    EXPECT_EQ(ModeOfSwitch("/P"), StartMode::Preview);
    EXPECT_EQ(ModeOfSwitch("/A"), StartMode::ChangePassword);
    EXPECT_EQ(ModeOfSwitch("/S"), StartMode::RunSaver);
    EXPECT_EQ(ModeOfSwitch("/c"), StartMode::None);  // the caller upper-cases
    EXPECT_EQ(ModeOfSwitch("/"), StartMode::None);
}

}  // namespace
}  // namespace tavro
