// The saver's start with a large settings file against the same start with a small one, side by
// side on one X server, rounds alternating: `tavro /s` with a 64 MB file (some 3 million keys of
// another program in a section between Tavro's two) and with a file of Tavro's keys alone.
//
// For each: the time from the start of the process until its full-screen window is up (mapped
// on the X server), and its peak resident memory. Printed: the medians, the time the large file
// adds and its ratio to the small file's start, and the memory it adds as a share of the file's
// size. Targets: the window within 1 s, the added memory under 3 times the file's size.
//
//   settings_file_bench TAVRO [rounds] [file MB]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/large_settings_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSaverCaption = "Calderin Tavro Main";
constexpr std::chrono::seconds kGiveUp{60};

bool IsSaverWindow(Display* display, Window window) {
    XTextProperty name{};
    if (XGetWMName(display, window, &name) == 0 || name.value == nullptr) return false;
    const bool saver = std::string(reinterpret_cast<const char*>(name.value)) == kSaverCaption;
    XFree(name.value);
    if (!saver) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool SaverWindowUp(Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return false;
    bool up = false;
    for (unsigned int i = 0; i < count && !up; ++i) up = IsSaverWindow(display, children[i]);
    if (children != nullptr) XFree(children);
    return up;
}

struct Run {
    double windowMs = -1;
    double peakMb = 0;
};

std::optional<Run> RunSaver(Display* display, const std::string& tavro, const std::string& configHome) {
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        execl(tavro.c_str(), tavro.c_str(), "/s", static_cast<char*>(nullptr));
        _exit(127);
    }
    Run run;
    while (Clock::now() - started < kGiveUp) {
        if (SaverWindowUp(display)) {
            run.windowMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (run.windowMs < 0) return std::nullopt;
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // No pointer movement may end the next run before its window is up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_file_bench TAVRO [rounds] [file MB]\n");
        return 2;
    }
    const std::string tavro = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::size_t megabytes = argc > 3 ? static_cast<std::size_t>(std::atoi(argv[3])) : 64;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "settings_file_bench: no X server\n");
        return 1;
    }
    // Windows come and go while they are searched; a window gone meanwhile is simply not the one.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    std::string folder = (fs::temp_directory_path() / "tavro-settings-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    const std::string small = folder + "/small";
    const std::string large = folder + "/large";
    fs::create_directories(small + "/tavro");
    std::ofstream(small + "/tavro/tavro.ini")
        << "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\nText%20TotSec=45\nWhite=1\n\n"
           "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\nSpeed=3\n";
    const std::size_t keys = tavro::testing::WriteLargeSettingsFile(large + "/tavro/tavro.ini", megabytes << 20);
    const double fileMb = static_cast<double>(fs::file_size(large + "/tavro/tavro.ini")) / (1 << 20);
    std::printf("settings file: %.1f MB, %zu keys of another program; %d rounds\n", fileMb, keys, rounds);

    std::vector<double> smallMs, largeMs, smallMb, largeMb;
    for (int round = 0; round < rounds; ++round) {
        const auto withSmall = RunSaver(display, tavro, small);
        const auto withLarge = RunSaver(display, tavro, large);
        if (!withSmall || !withLarge) {
            std::fprintf(stderr, "settings_file_bench: a saver ended or showed no window within %lld s\n",
                         static_cast<long long>(kGiveUp.count()));
            fs::remove_all(folder);
            return 1;
        }
        std::printf("round %d: window up after %.0f ms (small file) and %.0f ms (large file); peak %.1f and %.1f MB\n",
                    round + 1, withSmall->windowMs, withLarge->windowMs, withSmall->peakMb, withLarge->peakMb);
        smallMs.push_back(withSmall->windowMs);
        largeMs.push_back(withLarge->windowMs);
        smallMb.push_back(withSmall->peakMb);
        largeMb.push_back(withLarge->peakMb);
    }
    fs::remove_all(folder);
    XCloseDisplay(display);

    const double small_ = Median(smallMs), large_ = Median(largeMs);
    const double addedMb = Median(largeMb) - Median(smallMb);
    std::printf("\nmedian window up: %.0f ms with the small file, %.0f ms with the large one: +%.0f ms, %.2f x\n",
                small_, large_, large_ - small_, large_ / small_);
    std::printf("median peak memory: %.1f MB with the small file, %.1f MB with the large one: +%.1f MB, %.2f x the file\n",
                Median(smallMb), Median(largeMb), addedMb, addedMb / fileMb);
    std::printf("window within 1 s: %s; added memory under 3 x the file: %s\n", large_ <= 1000 ? "yes" : "NO",
                addedMb < 3 * fileMb ? "yes" : "NO");
    return 0;
}
