#pragma once

// X servers of a test's own: a virtual screen of a chosen size and resolution (Xvfb), or a
// nested server that can change its size (Xephyr, inside the test's X server). Each picks a
// free display number itself and reports it through -displayfd, so that tests running side by
// side never race for one.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavro::testing {

class PrivateXServer {
public:
    // command: the server program and its own arguments; the display number, -noreset and
    // -nolisten tcp are added here.
    explicit PrivateXServer(std::vector<std::string> command) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        std::vector<std::string> words = std::move(command);
        words.insert(words.end(), {"-displayfd", std::to_string(pipeEnds[1]), "-noreset",
                                   "-nolisten", "tcp"});
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipeEnds[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        if (pid_ > 0) display_ = readDisplayNumber(pipeEnds[0]);
        ::close(pipeEnds[0]);
    }

    ~PrivateXServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 60; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" once the server accepts connections; empty when it did not start.
    const std::string& display() const { return display_; }
    bool ready() const { return !display_.empty(); }

private:
    // The server writes its number and a line feed once it is ready to take clients.
    static std::string readDisplayNumber(int fd) {
        std::string digits;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(fd, &c, 1) != 1) break;
            if (c == '\n') return digits.empty() ? std::string() : ":" + digits;
            digits += c;
        }
        return {};
    }

    pid_t pid_ = -1;
    std::string display_;
};

// Nested in the test's X server; resizable, so that RandR can change its size.
class XephyrServer : public PrivateXServer {
public:
    // size: "WIDTHxHEIGHT"; extra: further server arguments.
    explicit XephyrServer(const std::string& size, const std::vector<std::string>& extra = {})
        : PrivateXServer(Command(size, extra)) {}

private:
    static std::vector<std::string> Command(const std::string& size,
                                            const std::vector<std::string>& extra) {
        std::vector<std::string> words{"Xephyr", "-screen", size, "-resizeable"};
        words.insert(words.end(), extra.begin(), extra.end());
        return words;
    }
};

// A virtual screen of its own size and dots per inch, with OpenGL and RandR. With `xftDpi`
// set, the server also carries the Xft.dpi resource, the usual X11 way to ask desktop
// programs for a scale (192: 200 %).
class XvfbServer : public PrivateXServer {
public:
    XvfbServer(const std::string& size, int dpi = 96, int xftDpi = 0)
        : PrivateXServer({"Xvfb", "-screen", "0", size + "x24", "-dpi", std::to_string(dpi),
                          "+extension", "GLX", "+extension", "RANDR"}) {
        if (xftDpi > 0 && ready()) {
            const std::string command = "echo 'Xft.dpi: " + std::to_string(xftDpi) +
                                        "' | DISPLAY=" + display() + " xrdb -merge";
            xftDpiSet_ = std::system(command.c_str()) == 0;
        }
    }
    bool xftDpiSet() const { return xftDpiSet_; }

private:
    bool xftDpiSet_ = false;
};

// A folder of its own for a server's files, removed with them at the end.
class ServerFolder {
public:
    ServerFolder() {
        char pattern[] = "/tmp/tavro-xserver-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) path_ = pattern;
    }
    ~ServerFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ServerFolder(const ServerFolder&) = delete;
    ServerFolder& operator=(const ServerFolder&) = delete;
    const std::string& folderPath() const { return path_; }

private:
    std::string path_;
};

// Xorg with the dummy video driver: one screen with real RandR outputs (DUMMY0 to DUMMY15),
// each with its own CRTC and modes that can be changed, as a desktop of several monitors has;
// Xvfb and Xephyr each have a single output. DUMMY0 starts lit; the others are off until a
// test gives them a mode. 1280 x 720 and 800 x 600 are among the modes.
class XorgDummyServer : private ServerFolder, public PrivateXServer {
public:
    static constexpr const char* kDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";
    static bool available() { return ::access(kDriver, R_OK) == 0; }

    XorgDummyServer() : PrivateXServer(Command(folderPath())) {}

private:
    static std::vector<std::string> Command(const std::string& folder) {
        const std::string config = folder + "/xorg.conf";
        if (FILE* file = std::fopen(config.c_str(), "w")) {
            std::fputs(
                "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n"
                "  VideoRam 256000\nEndSection\n"
                "Section \"Monitor\"\n  Identifier \"monitor\"\n  HorizSync 5.0-1000.0\n"
                "  VertRefresh 5.0-200.0\n"
                "  Modeline \"1280x720\" 74.25 1280 1390 1430 1650 720 725 730 750\n"
                "  Modeline \"800x600\" 40.00 800 840 968 1056 600 601 605 628\nEndSection\n"
                "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n"
                "  Monitor \"monitor\"\n  DefaultDepth 24\n  SubSection \"Display\"\n"
                "    Depth 24\n    Virtual 2560 720\n  EndSubSection\nEndSection\n",
                file);
            std::fclose(file);
        }
        return {"Xorg", "-config", config, "-configdir", folder, "-logfile", folder + "/xorg.log",
                "-novtswitch", "-sharevts", "+extension", "GLX", "+extension", "RANDR"};
    }
};

}  // namespace tavro::testing
