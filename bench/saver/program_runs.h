#pragma once

// What the benchmarks that run the show as a program of its own share: a host window for it, the
// child process with its own settings and the present counter preloaded, and the figures read
// from outside (its CPU time from /proc, the counter's file).
#include <X11/Xlib.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The command name may hold spaces; the fields after it are plain numbers.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The counter library's file: every present, the partial ones, and the pixels those sent.
struct PresentCounts {
    std::uint64_t presents = 0, partialPresents = 0, partialPixels = 0;
};

inline PresentCounts ReadPresentCounts(const fs::path& file) {
    std::array<std::uint64_t, 3> counts{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(counts.data()), sizeof counts);
    if (in.gcount() < static_cast<std::streamsize>(sizeof(std::uint64_t))) return {};
    return {counts[0], counts[1], counts[2]};
}

// The number of the first present that showed a picture (counted from 1), or 0 before one did;
// kept only for a program started with PRESENT_PICTURE_CHECK=1.
inline std::uint64_t ReadFirstPicture(const fs::path& file) {
    std::array<std::uint64_t, 4> words{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(words.data()), sizeof words);
    return in.gcount() == static_cast<std::streamsize>(sizeof words) ? words[3] : 0;
}

// The moments (ns of CLOCK_MONOTONIC) of presents `from` + 1 to `to`, counted from 1, as far as
// the counter's ring of the last 8192 still holds them.
inline std::vector<std::uint64_t> ReadPresentTimes(const fs::path& file, std::uint64_t from, std::uint64_t to) {
    constexpr std::uint64_t kKept = 8192, kFirstTime = 4;
    from = std::max(from, to > kKept ? to - kKept : 0);
    std::vector<std::uint64_t> times;
    std::ifstream in(file, std::ios::binary);
    for (std::uint64_t n = from; n < to; ++n) {
        std::uint64_t time = 0;
        in.seekg(static_cast<std::streamoff>((kFirstTime + n % kKept) * sizeof time));
        in.read(reinterpret_cast<char*>(&time), sizeof time);
        times.push_back(time);
    }
    return times;
}

class HostWindow {
public:
    HostWindow(Display* display, int width, int height) : display_(display) {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, screen);
        window_ = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, window_);
        XSync(display, False);
    }
    ~HostWindow() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    Window id() const { return window_; }

private:
    Display* display_;
    Window window_;
};

struct Program {
    std::string label;
    std::vector<std::string> arguments;   // "{window}" stands for a fresh host window's id
    std::string tavroSettings;            // the show's settings file; empty for other programs
};

// A settings folder holding `settings` as the show's file, for XDG_CONFIG_HOME.
inline fs::path WriteTavroSettings(const fs::path& folder, const std::string& name, const std::string& settings) {
    const fs::path config = folder / ("config-" + name);
    fs::create_directories(config / "tavro");
    std::ofstream(config / "tavro" / "tavro.ini") << settings;
    return config;
}

class Child {
public:
    Child(const Program& program, const std::vector<std::string>& arguments, const fs::path& folder,
          const fs::path& counterLibrary, const fs::path& countFile) {
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            if (!counterLibrary.empty()) {
                setenv("LD_PRELOAD", counterLibrary.c_str(), 1);
                setenv("PRESENT_COUNT_FILE", countFile.c_str(), 1);
            }
            if (!program.tavroSettings.empty()) {
                const std::string name = std::to_string(getpid());
                setenv("XDG_CONFIG_HOME", WriteTavroSettings(folder, name, program.tavroSettings).c_str(), 1);
            }
            std::vector<std::string> copy = arguments;
            std::vector<char*> argv;
            for (std::string& argument : copy) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }
    bool running() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

inline std::vector<std::string> WithWindow(const std::vector<std::string>& arguments, Window window) {
    std::vector<std::string> result;
    for (const std::string& argument : arguments) {
        result.push_back(argument == "{window}" ? std::to_string(window) : argument);
    }
    return result;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double Ratio(double numerator, double denominator) { return denominator > 0 ? numerator / denominator : 0; }

// The cores this run may use (taskset narrows them), which the programs it starts inherit.
inline int CoresAvailable() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    return CPU_COUNT(&cores);
}

}  // namespace bench
