/*
 * Drives the whole command line through RunProgram on fakes and checks the exit status, the
 * printed text and what the mode host was asked to do. The fixture supplies the environment and
 * collects both output streams, which keep growing over several runs in one test, as the host
 * keeps its last values. Tests therefore clear err or replace host where an earlier run could hide
 * a failure. Status 2 stands for a usage error, while a hosted show's own status is passed
 * through. The last two tests call the text and window id parsers directly, without the fixture.
 */
#include "startup/host_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ports/screen_saver_flags.h"
#include "startup/program.h"
#include "support/fake_mode_host.h"
#include "support/fake_registry.h"
#include "support/fake_system_layer.h"

namespace tavro {
namespace {

using Words = std::vector<std::string>;
using Kind = HostCommand::Kind;

class NoFlags : public ScreenSaverFlags {
public:
    void setScreenSaverRunning(bool) override {}
};

// Runs the whole program logic on fakes and keeps what it printed.
class ProgramRun : public ::testing::Test {
protected:
    // Builds a new context for each call, but on the fixture's own members, so a second run in the
    // same test sees the state the first one left.
    int run(const Words& words) {
        ProgramContext context{preview, {registry, flags, system}, host,
                               [this](std::string_view text) { out << text; },
                               [this](std::string_view text) { err << text; },
                               [this](std::string_view name) -> std::optional<std::string> {
                                   // The map's default comparison has no lookup by string_view,
                                   // hence the temporary string.
                                   const auto found = environment.find(std::string(name));
                                   // An unset variable is reported as no value, which is not the
                                   // same as one set to the empty text.
                                   if (found == environment.end()) return std::nullopt;
                                   return found->second;
                               }};
        return RunProgram(words, context);
    }

    std::map<std::string, std::string> environment;
    PreviewState preview;
    testing::FakeRegistry registry;
    NoFlags flags;
    testing::FakeSystemLayer system;
    testing::FakeModeHost host;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ProgramRun, WindowsSwitchesGoToTheStartRoutineJoinedByBlanks) {
    EXPECT_EQ(run({"/p", "1234"}), 0);
    EXPECT_EQ(host.previewParent, 1234);
    // A new host, so the 1234 checked next can only come from the second run.
    host = testing::FakeModeHost{};
    EXPECT_EQ(run({"/p 1234"}), 0);  // the Windows form, one word
    EXPECT_EQ(host.previewParent, 1234);
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST_F(ProgramRun, UnknownWindowsSwitchesEndSilently) {
    // Single-dash and bare words that name no mode end with status 0 when they come first. An
    // unknown word after an accepted option, such as -install -bogus, is an error instead.
    for (const Words& words : {Words{"/x"}, Words{"-s"}, Words{"s"}, Words{"-"}, Words{"-help"}}) {
        host = testing::FakeModeHost{};
        EXPECT_EQ(run(words), 0) << words.front();
        EXPECT_TRUE(host.calls.empty()) << words.front();
    }
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST_F(ProgramRun, HelpNamesEveryModeAndOption) {
    EXPECT_EQ(run({"--help"}), 0);
    for (const char* item : {"/s", "/p ID", "/c", "/a ID", "no argument", "-root", "--root",
                             "XSCREENSAVER_WINDOW", "-window-id ID", "--window-id ID", "--help",
                             "--version", "-install", "-visual", "-fps", "-no-fps",
                             "--message-interval SECONDS", "--colour-interval SECONDS", "--blue",
                             "--no-blue", "--magenta", "--effect", "--size PERCENT", "--speed",
                             "--slow-down", "--text TEXT", "--defaults"}) {
        // Help that was asked for goes to the normal output, and the error stream must stay empty.
        EXPECT_NE(out.str().find(item), std::string::npos) << item;
    }
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProgramRun, VersionIsOneLine) {
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out.str(), "tavro 2.0\n");
}

TEST_F(ProgramRun, UnknownOptionsAndBadIdsAreUsageErrors) {
    struct Case {
        Words words;
        const char* mentioned;
    };
    // Covers the ways a line can fail: unknown words, a missing value, a value where none belongs,
    // and ids that are malformed, zero or too large. 0x100000000 is the first number beyond 32
    // bits. The bare -root fails because the fixture's environment starts empty, and /s because a
    // Windows switch cannot follow -fps.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-install", "-bogus"}, "-bogus"},
        {{"--window-id"}, "needs a window id"},
        {{"-window-id", "xyz"}, "xyz"},
        {{"-window-id", "0"}, "not a window id"},
        {{"--window-id=0x1g"}, "0x1g"},
        {{"-window-id", "0x100000000"}, "not a window id"},
        {{"-root"}, "XSCREENSAVER_WINDOW"},
        {{"--visual"}, "needs a value"},
        {{"--fps=3"}, "takes no value"},
        {{"-fps", "/s"}, "/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        // run appends to err, so without this an earlier case's message could satisfy the search.
        err.str("");
        host = testing::FakeModeHost{};
        EXPECT_EQ(run(c.words), 2);
        EXPECT_NE(err.str().find(c.mentioned), std::string::npos) << err.str();
        // Each usage error also points the user to the help.
        EXPECT_NE(err.str().find("--help"), std::string::npos);
        EXPECT_TRUE(host.calls.empty());
    }
    EXPECT_EQ(out.str(), "");
}

TEST_F(ProgramRun, RootTakesTheWindowFromTheEnvironment) {
    environment["XSCREENSAVER_WINDOW"] = "0x2a00007";
    host.hostedShowStatus = 0;
    EXPECT_EQ(run({"-root"}), 0);
    EXPECT_EQ(host.hostedWindow, 0x2a00007ul);

    // The same id as above written in decimal: 0x2a00007 is 44040199.
    environment["XSCREENSAVER_WINDOW"] = "44040199";
    EXPECT_EQ(run({"--root"}), 0);
    EXPECT_EQ(host.hostedWindow, 44040199ul);

    environment["XSCREENSAVER_WINDOW"] = "not-a-window";
    err.str("");
    // A variable that is set but unreadable is a usage error that quotes the value, not a fallback
    // to some other window.
    EXPECT_EQ(run({"-root"}), 2);
    EXPECT_NE(err.str().find("not-a-window"), std::string::npos);
}

TEST_F(ProgramRun, WindowIdInEveryFormAndTheShowsStatus) {
    // A nonzero status shows that run returns the show's own result; with 0 it could not be told
    // from plain success. Each call below names a different window, so a stale value would be
    // noticed.
    host.hostedShowStatus = 1;
    EXPECT_EQ(run({"-window-id", "0x2A00007"}), 1);
    EXPECT_EQ(host.hostedWindow, 0x2a00007ul);
    EXPECT_EQ(run({"--window-id", "1234"}), 1);
    EXPECT_EQ(host.hostedWindow, 1234ul);
    EXPECT_EQ(run({"--window-id=0x10"}), 1);
    EXPECT_EQ(host.hostedWindow, 16ul);
}

TEST_F(ProgramRun, XScreenSaversOtherOptionsAreIgnored) {
    environment["XSCREENSAVER_WINDOW"] = "0x400001";
    // -visual takes the next word as its value, so "default" is not read as an option. The ignored
    // words may stand on either side of -root.
    EXPECT_EQ(run({"-install", "-visual", "default", "-root", "-fps", "-no-fps", "--pair"}), 0);
    EXPECT_EQ(host.calls, std::vector<std::string>{"hosted show"});
    EXPECT_EQ(host.hostedWindow, 0x400001ul);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ProgramRun, FpsShowsTheFrameRateAndDefaultsSetsTheSettingsNotGivenAside) {
    environment["XSCREENSAVER_WINDOW"] = "0x400001";
    EXPECT_EQ(run({"-root", "-fps"}), 0);
    EXPECT_TRUE(host.hostedShow.showFrameRate);
    EXPECT_FALSE(host.hostedShow.fromDefaults) << "without --defaults the stored settings stay";
    // Also shows that one and two dashes are treated alike, and that the mode may come after its
    // options.
    EXPECT_EQ(run({"--fps", "-no-fps", "-root"}), 0);
    EXPECT_FALSE(host.hostedShow.showFrameRate) << "the last of the two wins";
    // XScreenSaver's panel writes --defaults; xsecurelock adds a -root of its own to the line.
    EXPECT_EQ(run({"--root", "--defaults", "--no-blue", "--fps", "-root"}), 0);
    EXPECT_TRUE(host.hostedShow.fromDefaults);
    EXPECT_TRUE(host.hostedShow.showFrameRate);
    // Entry 0 is blue, the colour --no-blue turned off. It must hold even though --defaults is on
    // the same line.
    EXPECT_EQ(host.hostedShow.colours[0], false);
    EXPECT_EQ(host.hostedWindow, 0x400001ul);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ProgramRun, XScreenSaversFlagsAloneNameNoModeAndEndQuietly) {
    // None of these lines names a window, yet they end with status 0. Adding one of the program's
    // own show options, as in -fps --text Hi, turns the same situation into a usage error.
    for (const Words& words : {Words{"-fps"}, Words{"-mono"}, Words{"-window"}, Words{"-install"},
                               Words{"-visual", "TrueColor"}, Words{"--visual=default", "-mono"},
                               Words{"-window", "-no-fps", "-pair", "-noinstall"}}) {
        host = testing::FakeModeHost{};
        EXPECT_EQ(run(words), 0) << words.front();
        EXPECT_TRUE(host.calls.empty()) << words.front();
    }
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST_F(ProgramRun, ShowOptionsReachTheHostedShow) {
    // Mixes the accepted spellings: value as the next word or after an equals sign, one dash or
    // two, capitals, and a percent sign.
    EXPECT_EQ(run({"-window-id", "0x10", "--message-interval", "1800", "--colour-interval=5",
                   "--no-blue", "-white", "--effect", "XYZ-high", "--size=90%", "-speed", "1",
                   "--slow-down", "11PM - 7AM", "--text", "Hello\\nworld"}),
              0);
    ASSERT_EQ(host.calls, std::vector<std::string>{"hosted show"});
    const ShowOptions& show = host.hostedShow;
    EXPECT_EQ(show.textIntervalSeconds, 1800);
    EXPECT_EQ(show.colourIntervalSeconds, 5);
    EXPECT_EQ(show.colours[0], false);
    EXPECT_EQ(show.colours[3], true);
    EXPECT_EQ(show.colours[1], std::nullopt);  // not named: the stored flag stays
    // Choices are passed on as positions counted from zero, not as the words given. Sizes run 50,
    // 60, 70, 80, 90, so 90% becomes 4.
    EXPECT_EQ(show.effect, 8);
    EXPECT_EQ(show.viewport, 4);
    EXPECT_EQ(show.speed, 1);
    EXPECT_EQ(show.reduceWindow, 5);
    // The argument holds a backslash and an n as two characters, which become one carriage return.
    EXPECT_EQ(show.text, "Hello\rworld");

    // Each list's first entry, and the last given of two wins.
    EXPECT_EQ(run({"--window-id=16", "--effect=x", "--size", "50", "--slow-down=never",
                   "--speed", "4", "--speed", "9", "--blue", "--no-blue"}),
              0);
    EXPECT_EQ(host.hostedShow.effect, 0);
    EXPECT_EQ(host.hostedShow.viewport, 0);
    EXPECT_EQ(host.hostedShow.reduceWindow, 0);
    EXPECT_EQ(host.hostedShow.speed, 9);
    EXPECT_EQ(host.hostedShow.colours[0], false);
    // The first run set 1800 and the host was not replaced, so an empty value proves that options
    // are not carried from one run to the next.
    EXPECT_EQ(host.hostedShow.textIntervalSeconds, std::nullopt);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ProgramRun, ShowValuesOutOfTheirRangeAreOneLineErrors) {
    struct Case {
        Words words;
        const char* mentioned;
    };
    // Limits are tested one step outside: 4 and 1801 for the message interval, 0 and 10 for the
    // speed, 1001 bytes for the text. Choices from a list, such as size 75, are refused rather
    // than moved to the nearest entry.
    const Case cases[] = {
        {{"--message-interval", "4"}, "5 to 1800"},
        {{"--message-interval", "1801"}, "5 to 1800"},
        {{"--colour-interval=30s"}, "30s"},
        {{"--colour-interval", "-5"}, "-5"},
        {{"--speed", "0"}, "1 (slow) to 9 (fast)"},
        {{"--speed", "10"}, "10"},
        {{"--speed=fast"}, "fast"},
        {{"--size", "75"}, "50, 60, 70, 80 or 90"},
        {{"--size", "100%"}, "100%"},
        {{"--effect", "w"}, "xyz-high"},
        {{"--slow-down", "1AM - 2AM"}, "3pm-11pm"},
        {{"--text", "\xff\xfe"}, "UTF-8"},
        {{"--text", "\xc0\xaf"}, "UTF-8"},  // an overlong slash
        {{"--text", std::string(1001, 'a')}, "1000 bytes"},
        {{"--speed"}, "needs a value"},
        {{"--blue=1"}, "takes no value"},
        {{"--defaults=yes"}, "takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        err.str("");
        host = testing::FakeModeHost{};
        // A valid window id comes first, so that the bad value is the only reason to fail. Without
        // it a missing window would also give status 2.
        Words words{"--window-id", "0x10"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(run(words), 2);
        const std::string message = err.str();
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        EXPECT_EQ(message.rfind("tavro: ", 0), 0u) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(c.mentioned), std::string::npos) << message;
        EXPECT_TRUE(host.calls.empty());
    }
    EXPECT_EQ(out.str(), "");
}

TEST_F(ProgramRun, ShowOptionsWithoutAHostWindowAreAUsageError) {
    EXPECT_EQ(run({"--speed", "5"}), 2);
    // The message has to name the option that was missing, not the one that was given.
    EXPECT_NE(err.str().find("-window-id"), std::string::npos) << err.str();
    EXPECT_EQ(run({"-fps", "--text", "Hi"}), 2);
    EXPECT_EQ(run({"--defaults"}), 2);
    EXPECT_TRUE(host.calls.empty());
}

TEST(TextLines, LineBreaksOfEveryKindBecomeCarriageReturns) {
    // Escapes must be read from left to right in one pass. In a\\nb the first backslash escapes
    // the second, leaving a\nb with no break; replacing every backslash-n first would break the
    // line there. %%n works the same way and gives %n. A \r\n pair becomes one carriage return,
    // not two.
    const std::pair<const char*, const char*> cases[] = {
        {"one", "one"},
        {"one\ntwo", "one\rtwo"},
        {"one\r\ntwo\nthree", "one\rtwo\rthree"},
        {"one\\ntwo", "one\rtwo"},     // typed into a one-line text field
        {"a\\\\nb", "a\\nb"},       // an escaped backslash stays one
        {"C:\\dir", "C:\\dir"},       // any other backslash is kept
        {"one%ntwo%n", "one\rtwo\r"},   // as XScreenSaver's programs line keeps it
        {"100%% of %%n", "100% of %n"},
        {"Привет, κόσμε, 世界", "Привет, κόσμε, 世界"},
        {"", ""},
    };
    for (const auto& [given, shown] : cases) EXPECT_EQ(TextLines(given), shown) << given;
    // Text that is not valid UTF-8 gives no value at all, which differs from the empty text that
    // "" gives.
    EXPECT_EQ(TextLines("\xed\xa0\x80"), std::nullopt);  // a UTF-16 surrogate
    EXPECT_EQ(TextLines("\xe4\xb8"), std::nullopt);      // cut short
}

TEST(ParseWindowId, HexadecimalAndDecimalWithinThirtyTwoBits) {
    EXPECT_EQ(ParseWindowId("0x2a00007"), 0x2a00007ul);
    // The largest id accepted, with all 32 bits set, and a capital X in the prefix.
    EXPECT_EQ(ParseWindowId("0XFFFFFFFF"), 0xFFFFFFFFul);
    EXPECT_EQ(ParseWindowId("123"), 123ul);
    // The signs and the leading blank matter because the C library's strtoul accepts them, so the
    // parser has to be stricter. The last number does not fit even in 64 bits and must not wrap
    // round to a valid id.
    for (const char* bad : {"", "0x", "0", "-5", "+5", " 5", "5 ", "12abc", "0x100000000",
                            "99999999999999999999999"}) {
        EXPECT_EQ(ParseWindowId(bad), std::nullopt) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace tavro
