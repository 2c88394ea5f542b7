// The signals a session manager, a terminal, a closing terminal or a logout send, and every
// other one whose default action would end the process, end every mode that draws within half
// a second.
//
// How each ends: the saver and the hosted show catch the signal, leave their run loop, put the
// screen's resolution back and then end by that same signal, so the status their parent reads
// is the truth. The preview holds nothing to put back (no resolution, no file) and takes the
// signal's default action. None leaves a core dump.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/x11/host_window_support.h"
#include "platform/x11/saver_process.h"
#include "program_run.h"
#include "support/private_x_server.h"

namespace tavro::reliability {
namespace {

using tavro::testing::Hex;
using tavro::testing::HostWindow;
using tavro::testing::XConnection;

constexpr milliseconds kPromptEnd{500};
constexpr milliseconds kStartUp{20000};

struct SignalCase {
    const char* name;
    int number;
};
// The signals every mode is tried with.
const SignalCase kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
// Every signal whose default action ends the process, and that the process does not raise on
// itself: each is sent while the saver has lowered the resolution.
const SignalCase kEndingSignals[] = {
    {"SIGTERM", SIGTERM},   {"SIGINT", SIGINT},   {"SIGHUP", SIGHUP},   {"SIGQUIT", SIGQUIT},
    {"SIGUSR1", SIGUSR1},   {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM}, {"SIGPIPE", SIGPIPE},
    {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGXCPU", SIGXCPU}, {"SIGXFSZ", SIGXFSZ},
    {"SIGIO", SIGIO},       {"SIGPWR", SIGPWR},   {"SIGSTKFLT", SIGSTKFLT}, {"SIGRTMIN", SIGRTMIN},
    {"SIGRTMAX", SIGRTMAX}};

std::string SignalName(const ::testing::TestParamInfo<SignalCase>& info) {
    return info.param.name;
}

// Lit pixels inside the window, as the X server shows them.
bool DrawsInto(const XConnection& x, const HostWindow& host, ProgramRun& program) {
    return WaitUntil(
        [&] { return tavro::testing::CountLitPixels(x.grab(host.id())) > 100 || !program.running(); },
        kStartUp, milliseconds(50)) &&
           program.running();
}

void ExpectPromptEndBy(ProgramRun& program, int number) {
    ASSERT_TRUE(program.endsWithin(kPromptEnd + milliseconds(1500)))
        << "still running 2 s after the signal";
    EXPECT_LE(program.sinceSignal(), kPromptEnd);
    EXPECT_FALSE(program.dumpedCore());
    std::printf("ended %lld ms after the signal, status %d\n",
                static_cast<long long>(program.sinceSignal().count()), program.status());
    EXPECT_TRUE(program.killedBy(number)) << "status " << program.status();
}

class EndsOnSignal : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override { ASSERT_TRUE(x.ok()) << "no X server"; }
    XConnection x;
    UserFolders folders;
};

TEST_P(EndsOnSignal, TheSaver) {
    tavro::xtest::RunTool("xdotool", {"mousemove", "640", "360"});
    ProgramRun saver({"/s"}, folders.environment());
    ASSERT_TRUE(tavro::xtest::SaverWindowAppears(static_cast<int>(kStartUp.count())));
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_TRUE(saver.running());
    saver.signal(GetParam().number);
    ExpectPromptEndBy(saver, GetParam().number);
}

TEST_P(EndsOnSignal, ThePreview) {
    HostWindow host(x, 20, 20, 152, 112);
    ProgramRun preview({"/p", std::to_string(host.id())}, folders.environment());
    ASSERT_TRUE(DrawsInto(x, host, preview));
    preview.signal(GetParam().number);
    ExpectPromptEndBy(preview, GetParam().number);
}

TEST_P(EndsOnSignal, TheHostedShow) {
    HostWindow host(x, 20, 20, 400, 300);
    ProgramRun show({"-window-id", Hex(host.id())}, folders.environment());
    ASSERT_TRUE(DrawsInto(x, host, show));
    show.signal(GetParam().number);
    ExpectPromptEndBy(show, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Signal, EndsOnSignal, ::testing::ValuesIn(kSignals), SignalName);

class LoweredResolutionOnSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(LoweredResolutionOnSignal, IsPutBackBeforeTheSaverEnds) {
    tavro::testing::XephyrServer server("1024x768");
    ASSERT_TRUE(server.ready()) << "Xephyr did not start";
    const QString display = QString::fromStdString(server.display());
    const auto size = [&] { return tavro::xtest::RootSize(display); };
    ASSERT_EQ(size(), QSize(1024, 768));
    UserFolders folders;
    folders.writeSettings("[Orvanel Tavro SS - Settings - Advanced]\nAuto%20Res=1\n");
    auto environment = folders.environment();
    environment.emplace_back("DISPLAY", server.display());
    ProgramRun saver({"/s"}, environment);
    ASSERT_TRUE(tavro::xtest::SaverWindowAppears(static_cast<int>(kStartUp.count()),
                                                 display));
    ASSERT_TRUE(WaitUntil([&] { return size() == QSize(800, 600); }, milliseconds(3000)))
        << "the show did not lower the resolution";
    std::this_thread::sleep_for(milliseconds(300));
    saver.signal(GetParam().number);
    ExpectPromptEndBy(saver, GetParam().number);
    EXPECT_EQ(size(), QSize(1024, 768));
}

INSTANTIATE_TEST_SUITE_P(Signal, LoweredResolutionOnSignal, ::testing::ValuesIn(kEndingSignals),
                         SignalName);

}  // namespace
}  // namespace tavro::reliability
