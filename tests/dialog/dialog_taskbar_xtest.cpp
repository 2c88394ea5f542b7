// The real program's settings dialog asks to stay out of the task bar, and asks before it is
// mapped: this test stands in for a window manager (it redirects the root window's map
// requests, as a window manager does) and reads the window's state when the map request comes.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

extern char** environ;

namespace {

std::string CommandOutput(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output += buffer.data();
    return output;
}

// The program, started with a settings folder of its own; ended and reaped when dropped.
class ProgramRun {
public:
    explicit ProgramRun(const char* mode) {
        const char* binary = std::getenv("TAVRO_BINARY");
        if (binary == nullptr) return;
        char* argv[] = {const_cast<char*>(binary), const_cast<char*>(mode), nullptr};
        if (posix_spawn(&pid_, binary, nullptr, nullptr, argv, environ) != 0) pid_ = 0;
    }
    ~ProgramRun() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};

// Takes the map requests of the root window's children, as a window manager would.
class MapRequestCatcher {
public:
    MapRequestCatcher() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask);
        XSync(display_, False);
    }
    ~MapRequestCatcher() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool ready() const { return display_ != nullptr; }

    // The window of the first map request within the time given; nullopt when none came.
    std::optional<Window> nextMapRequest(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapRequest) return event.xmaprequest.window;
                if (event.type == ConfigureRequest) passOn(event.xconfigurerequest);
            }
            waitForEvents(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    void map(Window window) {
        XMapWindow(display_, window);
        XSync(display_, False);
    }

private:
    // A window manager grants size requests; without this the dialog would wait for an answer.
    void passOn(const XConfigureRequestEvent& request) {
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display_, request.window, request.value_mask, &changes);
    }

    void waitForEvents(std::chrono::milliseconds wait) {
        XFlush(display_);
        const int fd = ConnectionNumber(display_);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval timeout{0, static_cast<suseconds_t>(wait.count() * 1000)};
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }

    Display* display_;
};

TEST(DialogTaskBar, TheDialogAsksToSkipTheTaskBarBeforeItIsMapped) {
    ASSERT_NE(std::getenv("TAVRO_BINARY"), nullptr) << "TAVRO_BINARY names the program";
    const auto settings = std::filesystem::temp_directory_path() /
                          ("dialog_taskbar_xtest." + std::to_string(getpid()));
    std::filesystem::create_directories(settings);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);

    MapRequestCatcher windowManager;
    ASSERT_TRUE(windowManager.ready()) << "no X display";
    ProgramRun dialog("/c");
    ASSERT_TRUE(dialog.started());

    const std::optional<Window> window = windowManager.nextMapRequest(std::chrono::seconds(30));
    ASSERT_TRUE(window.has_value()) << "the dialog asked for no window to be mapped";
    const std::string id = std::to_string(*window);
    EXPECT_NE(CommandOutput("xprop -id " + id + " WM_NAME").find("Screen Saver Settings"), std::string::npos);
    const std::string state = CommandOutput("xprop -id " + id + " _NET_WM_STATE");
    EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << state;
    // The states Qt sets for a modal dialog stay beside it.
    EXPECT_NE(state.find("_NET_WM_STATE_MODAL"), std::string::npos) << state;

    // Once mapped, the state is still there (Qt does not rewrite it when it shows the window).
    windowManager.map(*window);
    const std::string mapped = CommandOutput("xprop -id " + id + " _NET_WM_STATE");
    EXPECT_NE(mapped.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << mapped;

    std::filesystem::remove_all(settings);
}

}  // namespace
