#pragma once

// A nested X server that can change its size (Xvfb cannot), started inside the test's own X
// server. It picks a free display number itself and reports it through -displayfd, so that
// tests running side by side never race for one.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tavro::testing {

class XephyrServer {
public:
    // size: "WIDTHxHEIGHT"; extra: further server arguments (another -screen, +xinerama, -dpi).
    explicit XephyrServer(const std::string& size, const std::vector<std::string>& extra = {}) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        std::vector<std::string> words{"Xephyr", "-displayfd", std::to_string(pipeEnds[1]),
                                       "-screen", size, "-resizeable", "-noreset", "-nolisten", "tcp"};
        words.insert(words.end(), extra.begin(), extra.end());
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

    ~XephyrServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 60; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    XephyrServer(const XephyrServer&) = delete;
    XephyrServer& operator=(const XephyrServer&) = delete;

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

}  // namespace tavro::testing
