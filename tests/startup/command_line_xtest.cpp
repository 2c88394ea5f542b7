#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/private_x_server.h"

extern char** environ;

namespace {

struct Outcome {
    int status = -1;  // the exit status; -1 when the program did not end on its own in time
    std::string out;
    std::string err;
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
}

// Runs the built program with the given words and environment changes (an empty value
// removes the variable). While it runs, Qt's events are processed so that the test's own
// windows stay answerable.
// `meanwhile`, when given, is called with the program's process id once it has run for
// three seconds.
Outcome RunTavro(const std::vector<std::string>& words,
                 const std::map<std::string, std::string>& environment = {},
                 const std::function<void(pid_t)>& meanwhile = {}) {
    const char* binary = std::getenv("TAVRO_BINARY");
    if (binary == nullptr) return {};
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment) {
        if (value.empty()) variables.erase(name);
        else variables[name] = value;
    }
    std::vector<std::string> envTexts;
    for (const auto& [name, value] : variables) envTexts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& text : envTexts) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argTexts{binary};
    argTexts.insert(argTexts.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& text : argTexts) argv.push_back(text.data());
    argv.push_back(nullptr);

    // Outputs go to files, so a chatty program never blocks on a full pipe.
    char outName[] = "/tmp/tavro-out-XXXXXX";
    char errName[] = "/tmp/tavro-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(20);
    bool meanwhileDone = !meanwhile;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (!meanwhileDone && std::chrono::steady_clock::now() > started + std::chrono::seconds(3)) {
            meanwhileDone = true;
            meanwhile(child);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status != -1 && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    outcome.out = ReadAll(outFd);
    outcome.err = ReadAll(errFd);
    close(outFd);
    close(errFd);
    unlink(outName);
    unlink(errName);
    return outcome;
}

const std::map<std::string, std::string> kNoDisplay{
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

// The root window of the test's display, as a host passes it.
std::string RootWindowText() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_disconnect(connection);
    return std::to_string(root);
}

TEST(CommandLine, VersionAndHelpNeedNoDisplay) {
    ASSERT_NE(std::getenv("TAVRO_BINARY"), nullptr);
    const Outcome version = RunTavro({"--version"}, kNoDisplay);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavro 2.0\n");
    EXPECT_EQ(version.err, "");

    const Outcome help = RunTavro({"--help"}, kNoDisplay);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tavro"), std::string::npos);
    EXPECT_NE(help.out.find("--window-id ID"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST(CommandLine, UnknownWindowsSwitchesEndSilentlyWithOrWithoutADisplay) {
    for (const auto& environment : {kNoDisplay, std::map<std::string, std::string>{}}) {
        for (const std::string word : {"/x", "-s", "s"}) {
            SCOPED_TRACE(word);
            const Outcome outcome = RunTavro({word}, environment);
            EXPECT_EQ(outcome.status, 0);
            EXPECT_EQ(outcome.out + outcome.err, "");
        }
    }
}

TEST(CommandLine, OptionsThatAreNotUnderstoodAreReportedWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"-window-id", "xyz"}, {"--window-id"}, {"-root"}};
    for (const auto& words : cases) {
        SCOPED_TRACE(words.front());
        const Outcome outcome = RunTavro(words, kNoDisplay);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("tavro: "), std::string::npos);
    }
    EXPECT_NE(RunTavro({"--bogus"}, kNoDisplay).err.find("'--bogus'"), std::string::npos);
    EXPECT_NE(RunTavro({"-root"}, kNoDisplay).err.find("XSCREENSAVER_WINDOW"), std::string::npos);
}

// A value echoed in an error message cannot flood the terminal or drive it: at most 200 bytes of
// it, control characters and bytes that are no UTF-8 written out as \xNN.
TEST(CommandLine, ABadValueIsEchoedShortAndEscaped) {
    const std::string escapes = "\x1b]2;owned\x07\x1b[2J\x9b" "1m\xff";
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
    };
    auto noDisplay = [](std::map<std::string, std::string> more) {
        more.insert(kNoDisplay.begin(), kNoDisplay.end());
        return more;
    };
    const Case cases[] = {
        // Near the longest argument Linux passes (128 KiB).
        {"a 120 KB option", {"--" + std::string(120 * 1024, 'x')}, kNoDisplay},
        {"a 120 KB window id", {"--window-id", std::string(120 * 1024, '9')}, kNoDisplay},
        {"an option with escapes", {"--bogus" + escapes}, kNoDisplay},
        {"XSCREENSAVER_WINDOW with escapes", {"--root"},
         noDisplay({{"XSCREENSAVER_WINDOW", escapes}})},
        {"DISPLAY with escapes", {"/s"},
         {{"DISPLAY", ":4999" + escapes}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunTavro(c.words, c.environment);
        EXPECT_NE(outcome.status, 0);
        const std::string first = outcome.err.substr(0, outcome.err.find('\n'));
        EXPECT_NE(first.find("tavro: "), std::string::npos) << outcome.err.substr(0, 400);
        EXPECT_LE(first.size(), 200u + 120u) << first.substr(0, 400);
        for (const char raw : {'\x1b', '\x07', '\x9b', '\xff'}) {
            EXPECT_EQ(outcome.err.find(raw), std::string::npos) << outcome.err.substr(0, 400);
        }
    }
    const Outcome escaped = RunTavro({"--bogus" + escapes}, kNoDisplay);
    EXPECT_NE(escaped.err.find("'--bogus\\x1b]2;owned\\x07\\x1b[2J\\x9b1m\\xff'"), std::string::npos)
        << escaped.err;
}

// A stored value too large for its field stops the settings load and nothing is shown; the saver
// says which key of which file, and ends with status 1.
TEST(CommandLine, AnOversizedStoredValueIsReportedOnOneLine) {
    char folder[] = "/tmp/tavro-home-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string config = std::string(folder) + "/config";
    const std::string file = config + "/tavro/tavro.ini";
    std::filesystem::create_directories(config + "/tavro");
    std::ofstream(file) << "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\nSpeed=99999\n";
    const std::map<std::string, std::string> home{{"HOME", folder}, {"XDG_CONFIG_HOME", config}};
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"/s"}, std::vector<std::string>{"--root"}}) {
        SCOPED_TRACE(words.front());
        auto environment = home;
        environment["XSCREENSAVER_WINDOW"] = RootWindowText();
        const Outcome outcome = RunTavro(words, environment);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "tavro: the value of Speed in " + file +
                                   " is out of range, so nothing is shown\n");
    }
    std::filesystem::remove_all(folder);
}

// Qt's widgets crash painting on a palette screen: on an 8-bit X display the dialog says it
// needs more colours, in one line, and ends with status 1.
TEST(CommandLine, TheDialogOnAnEightBitDisplaySaysItNeedsMoreColours) {
    tavro::testing::PrivateXServer server({"Xvfb", "-screen", "0", "1280x720x8"});
    ASSERT_TRUE(server.ready()) << "Xvfb did not start";
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"/c"}, std::vector<std::string>{}}) {
        const Outcome outcome = RunTavro(words, {{"DISPLAY", server.display()}});
        EXPECT_EQ(outcome.status, 1) << "-1 is a run that did not end, a crash is no status";
        EXPECT_EQ(outcome.err,
                  "tavro: the settings dialog needs a true-colour display of 15 bits or more, "
                  "and this one has 8-bit palette colour\n");
    }
}

TEST(CommandLine, ChangePasswordSaysWhereLinuxKeepsIt) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"/a", "0"}, std::vector<std::string>{"/A 1234"}}) {
        const Outcome outcome = RunTavro(words, kNoDisplay);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("screen locker"), std::string::npos) << outcome.err;
    }
}

// Every mode that opens a window, and the ways a session can lack an X server: none named, one
// named that no server answers, a Wayland session without XWayland. Each ends by itself with
// one line that says what it needs, and status 1; Qt would abort or end silently there.
TEST(CommandLine, WithoutAnXServerEveryWindowModeSaysItNeedsOneAndFails) {
    const std::map<std::string, std::string> deadDisplay{
        {"DISPLAY", ":4999"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
    const std::map<std::string, std::string> waylandOnly{{"DISPLAY", ""},
                                                         {"WAYLAND_DISPLAY", "wayland-0"},
                                                         {"XDG_SESSION_TYPE", "wayland"},
                                                         {"QT_QPA_PLATFORM", ""}};
    const std::vector<std::vector<std::string>> modes{
        {}, {"/c"}, {"/s"}, {"/p", "4194305"}, {"--window-id", "0x400001"}, {"--root"}};
    for (const auto& [session, environment] :
         {std::pair{"no DISPLAY", kNoDisplay}, std::pair{"dead DISPLAY", deadDisplay},
          std::pair{"Wayland only", waylandOnly}}) {
        for (const auto& words : modes) {
            SCOPED_TRACE(std::string(session) + ", " + (words.empty() ? "no arguments" : words.front()));
            auto variables = environment;
            variables["XSCREENSAVER_WINDOW"] = "0x400001";
            const Outcome outcome = RunTavro(words, variables);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
            EXPECT_NE(outcome.err.find("X server"), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find("XWayland"), std::string::npos) << outcome.err;
        }
    }
}

// A normal run on a Wayland desktop with XWayland, started where Qt finds things to remark on
// (no XDG_RUNTIME_DIR, a Wayland session): the program uses the X server and says nothing.
TEST(CommandLine, ANormalRunPrintsNothing) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const std::string root =
        std::to_string(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root);
    xcb_disconnect(connection);
    const std::map<std::string, std::string> desktop{{"WAYLAND_DISPLAY", "wayland-0"},
                                                     {"XDG_SESSION_TYPE", "wayland"},
                                                     {"XDG_CURRENT_DESKTOP", "GNOME"},
                                                     {"XDG_RUNTIME_DIR", ""},
                                                     {"QT_QPA_PLATFORM", ""}};
    const std::vector<std::vector<std::string>> modes{
        {"/c"}, {"/s"}, {"/p", root}, {"--window-id", root}};
    for (const auto& words : modes) {
        SCOPED_TRACE(words.front());
        bool stillRunning = false;
        const Outcome outcome = RunTavro(words, desktop, [&](pid_t child) {
            siginfo_t info{};
            waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT);
            stillRunning = info.si_pid == 0;
            kill(child, SIGTERM);
        });
        EXPECT_TRUE(stillRunning) << "the mode ended by itself: " << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(CommandLine, ASecondSaverStartsNothingWhileTheSaverWindowExists) {
    int argc = 1;
    char name[] = "command_line_xtest";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget running;
    running.setWindowTitle("Calderin Tavro Main");
    running.resize(200, 100);
    running.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

    const auto started = std::chrono::steady_clock::now();
    const Outcome outcome = RunTavro({"/s"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out + outcome.err, "");
    // A saver that did start would run until input; this one ends at once.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

}  // namespace
