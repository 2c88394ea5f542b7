// No OpenGL to be had: an X server without the GLX extension, or a Mesa whose driver cannot be
// loaded. Every mode that draws must then end quietly (status 0, no crash) within a few
// seconds; none may hang.
//
// An X server without GLX still leaves Mesa's EGL, through which Qt draws the show as well; there
// the show runs, and what counts is that it still ends at once when it is told to.
//
// MESA_LOADER_DRIVER_OVERRIDE=none is not among the cases: this Mesa falls back to its
// software driver then and the show simply runs. GALLIUM_DRIVER=nonexistent (under
// LIBGL_ALWAYS_SOFTWARE) and LIBGL_DRIVERS_PATH at an empty place do leave it without a driver.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/x11/host_window_support.h"
#include "program_run.h"
#include "support/private_x_server.h"

namespace tavro::reliability {
namespace {

using tavro::testing::Hex;
using tavro::testing::HostWindow;
using tavro::testing::XConnection;

constexpr milliseconds kQuietEnd{5000};

// A second X server inside the test, with the GLX extension switched off. It reports its number
// through the shared starter, which reads up to the line's end: a reader that stops at the first
// digits closes the pipe before the server's line feed, and the server dies of the failed write.
class ServerWithoutGlx {
public:
    const std::string& display() const { return server_.display(); }

private:
    tavro::testing::PrivateXServer server_{
        {"Xvfb", "-screen", "0", "1280x720x24", "-extension", "GLX"}};
};

// An X connection to another display than the test's own.
std::unique_ptr<XConnection> ConnectTo(const std::string& display) {
    const std::string own = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", display.c_str(), 1);
    auto connection = std::make_unique<XConnection>();
    ::setenv("DISPLAY", own.c_str(), 1);
    return connection;
}

// User plus system time a running process has used, from /proc/PID/stat.
milliseconds ProcessCpuTime(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return milliseconds((user + system) * 1000 / ::sysconf(_SC_CLK_TCK));
}

enum class Mode { Saver, Preview, HostedShow };
enum class Lack { NoGlxOnTheServer, NoSuchGalliumDriver, NoDriverFiles };

struct NoGlCase {
    const char* name;
    Mode mode;
    Lack lack;
};

void PrintTo(const NoGlCase& c, std::ostream* out) { *out << c.name; }

class WithoutOpenGl : public ::testing::TestWithParam<NoGlCase> {};

TEST_P(WithoutOpenGl, TheShowEndsQuietly) {
    const NoGlCase& c = GetParam();
    std::unique_ptr<ServerWithoutGlx> server;
    UserFolders folders;
    auto environment = folders.environment();
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    switch (c.lack) {
    case Lack::NoGlxOnTheServer:
        server = std::make_unique<ServerWithoutGlx>();
        ASSERT_FALSE(server->display().empty()) << "Xvfb without GLX did not start";
        display = server->display();
        environment.emplace_back("DISPLAY", display);
        break;
    case Lack::NoSuchGalliumDriver:
        environment.emplace_back("LIBGL_ALWAYS_SOFTWARE", "1");
        environment.emplace_back("GALLIUM_DRIVER", "nonexistent");
        break;
    case Lack::NoDriverFiles:
        environment.emplace_back("LIBGL_DRIVERS_PATH", folders.root.path() / "no-drivers");
        break;
    }
    const auto x = ConnectTo(display);
    ASSERT_TRUE(x->ok());
    std::unique_ptr<HostWindow> host;
    std::vector<std::string> arguments;
    switch (c.mode) {
    case Mode::Saver:
        arguments = {"/s"};
        break;
    case Mode::Preview:
        host = std::make_unique<HostWindow>(*x, 10, 10, 152, 112);
        arguments = {"/p", std::to_string(host->id())};
        break;
    case Mode::HostedShow:
        host = std::make_unique<HostWindow>(*x, 10, 10, 400, 300);
        arguments = {"-window-id", Hex(host->id())};
        break;
    }
    ProgramRun program(arguments, environment);
    const bool endedAlone = program.endsWithin(kQuietEnd);
    bool signalled = false;
    if (!endedAlone && c.mode == Mode::Preview) {
        // The preview ignores its control's failures and waits for its host, as it always
        // does; it must still be idle and end as soon as the host takes its window away.
        const auto cpuBefore = ProcessCpuTime(program.pid());
        std::this_thread::sleep_for(milliseconds(1000));
        EXPECT_LT(ProcessCpuTime(program.pid()) - cpuBefore, milliseconds(300))
            << "busy without OpenGL";
        host->destroy();
        ASSERT_TRUE(program.endsWithin(milliseconds(500))) << "still running after its host went";
    } else if (!endedAlone && c.lack == Lack::NoGlxOnTheServer) {
        // Drawing through EGL instead: the show runs, and must end promptly when told to.
        signalled = true;
        program.signal(SIGTERM);
        ASSERT_TRUE(program.endsWithin(milliseconds(500))) << "still running after SIGTERM";
    } else {
        ASSERT_TRUE(endedAlone) << "still running without OpenGL";
    }
    EXPECT_FALSE(program.dumpedCore());
    if (signalled) {
        EXPECT_TRUE(program.killedBy(SIGTERM)) << "status " << program.status();
    } else {
        EXPECT_TRUE(program.exitedNormally()) << "ended by signal " << program.status() - 128;
        EXPECT_EQ(program.status(), 0);
    }
    std::printf("%s: status %d after %lld ms\n", c.name, program.status(),
                static_cast<long long>(program.lifetime().count()));
    if (host && endedAlone) {
        EXPECT_TRUE(x->windowExists(host->id())) << "the host's window is not ours to end";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lack, WithoutOpenGl,
    ::testing::Values(NoGlCase{"SaverNoGlx", Mode::Saver, Lack::NoGlxOnTheServer},
                      NoGlCase{"PreviewNoGlx", Mode::Preview, Lack::NoGlxOnTheServer},
                      NoGlCase{"HostedShowNoGlx", Mode::HostedShow, Lack::NoGlxOnTheServer},
                      NoGlCase{"SaverNoGalliumDriver", Mode::Saver, Lack::NoSuchGalliumDriver},
                      NoGlCase{"PreviewNoGalliumDriver", Mode::Preview, Lack::NoSuchGalliumDriver},
                      NoGlCase{"HostedShowNoGalliumDriver", Mode::HostedShow,
                               Lack::NoSuchGalliumDriver},
                      NoGlCase{"SaverNoDriverFiles", Mode::Saver, Lack::NoDriverFiles},
                      NoGlCase{"PreviewNoDriverFiles", Mode::Preview, Lack::NoDriverFiles},
                      NoGlCase{"HostedShowNoDriverFiles", Mode::HostedShow, Lack::NoDriverFiles}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tavro::reliability
