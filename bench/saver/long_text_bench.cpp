// A long text of the user's own against the default show, side by side in one run on the same
// X server and software renderer: `tavro --window-id` in a 1280 x 720 host window at speed 9,
// once with its messages and once with --text of 200 characters in five lines, rounds
// alternating. For each: frames per second, the share of gaps between two frames longer than
// 20 ms and the longest, and the CPU per frame of all its threads. Goals: at most 1 % of gaps
// over 20 ms for the long text, and its CPU per frame no more than 3 times the default show's.
//
//   long_text_bench TAVRO COUNTER_LIBRARY [seconds] [rounds]
#include "program_runs.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kWarmUpSeconds = 2.0;
constexpr double kLongGapMs = 20.0;

// 40 characters a line, as a user might write for their own text.
const char* const kLongText =
    "The fruit of the Spirit is love and joy,%npeace, patience, kindness, and goodness,%n"
    "faithfulness, gentleness & self-control.%nagainst such things, there is no law. So%n"
    "keep in step with the Spirit every day!!";

const std::string kSpeed9 = "[Orvanel Tavro SS - Settings - Advanced]\nSpeed=9\nReduce=0\n";

struct Figures {
    double framesPerSecond = 0;
    double longGapShare = 0;
    double longestGapMs = 0;
    double cpuMsPerFrame = 0;
};

Figures FromPresents(const std::vector<std::uint64_t>& times, double wallSeconds, double cpuSeconds) {
    Figures figures;
    const auto frames = static_cast<double>(times.size());
    figures.framesPerSecond = frames / wallSeconds;
    figures.cpuMsPerFrame = frames > 0 ? 1000 * cpuSeconds / frames : 0;
    int longGaps = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gapMs = static_cast<double>(times[i] - times[i - 1]) / 1e6;
        longGaps += gapMs > kLongGapMs;
        figures.longestGapMs = std::max(figures.longestGapMs, gapMs);
    }
    figures.longGapShare = times.size() > 1 ? longGaps / (frames - 1) : 0;
    return figures;
}

std::optional<Figures> Measure(Display* display, const Program& program, const fs::path& counterLibrary,
                               const fs::path& folder, double seconds) {
    HostWindow host(display, kWidth, kHeight);
    const fs::path countFile = folder / "present-count";
    fs::remove(countFile);
    Child child(program, WithWindow(program.arguments, host.id()), folder, counterLibrary, countFile);
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUpSeconds));
    const auto wallStart = Clock::now();
    const double cpuStart = ProcessCpuSeconds(child.pid());
    const PresentCounts start = ReadPresentCounts(countFile);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpuEnd = ProcessCpuSeconds(child.pid());
    const PresentCounts end = ReadPresentCounts(countFile);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    if (cpuStart < 0 || cpuEnd < 0 || !child.running() || end.presents <= start.presents) {
        std::fprintf(stderr, "long_text_bench: %s ended or drew nothing while it was measured\n",
                     program.label.c_str());
        return std::nullopt;
    }
    return FromPresents(ReadPresentTimes(countFile, start.presents, end.presents), wall, cpuEnd - cpuStart);
}

struct Series {
    std::vector<double> framesPerSecond, longGapShare, longestGapMs, cpuMsPerFrame;
    void add(const std::optional<Figures>& figures) {
        if (!figures) return;
        framesPerSecond.push_back(figures->framesPerSecond);
        longGapShare.push_back(figures->longGapShare);
        longestGapMs.push_back(figures->longestGapMs);
        cpuMsPerFrame.push_back(figures->cpuMsPerFrame);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: long_text_bench TAVRO COUNTER_LIBRARY [seconds] [rounds]\n");
        return 2;
    }
    const std::string tavro = argv[1];
    const fs::path counter = fs::absolute(argv[2]);
    const double seconds = argc > 3 ? std::max(1.0, std::atof(argv[3])) : 8.0;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "long_text_bench: no X display\n");
        return 1;
    }
    char folderTemplate[] = "/tmp/tavro-long-text-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const fs::path folder = folderTemplate;

    const std::vector<Program> programs = {
        {"messages (speed 9)", {tavro, "--window-id", "{window}"}, kSpeed9},
        {"200 characters in 5 lines (speed 9)", {tavro, "--window-id", "{window}", "--text", kLongText}, kSpeed9},
    };
    std::vector<Series> series(programs.size());
    for (int round = 0; round < rounds; ++round) {
        // Alternate the order so that neither side always meets the quieter moment.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::size_t which = round % 2 == 0 ? i : programs.size() - 1 - i;
            series[which].add(Measure(display, programs[which], counter, folder, seconds));
        }
    }
    XCloseDisplay(display);
    fs::remove_all(folder);

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("window %d x %d, %.0f s measured after %.0f s of warm-up, median of %d rounds; %d of %ld cores; "
                "LP_NUM_THREADS %s\n",
                kWidth, kHeight, seconds, kWarmUpSeconds, rounds, CoresAvailable(), sysconf(_SC_NPROCESSORS_ONLN),
                threads ? threads : "unset");
    std::printf("%-38s %10s %16s %14s %14s\n", "", "frames/s", "gaps > 20 ms %", "longest ms", "CPU ms/frame");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Series& s = series[i];
        std::printf("%-38s %10.1f %16.2f %14.1f %14.2f\n", programs[i].label.c_str(), Median(s.framesPerSecond),
                    100 * Median(s.longGapShare), Median(s.longestGapMs), Median(s.cpuMsPerFrame));
    }
    std::printf("\ngaps over 20 ms with the long text: %.2f %% (goal: at most 1 %%)\n",
                100 * Median(series[1].longGapShare));
    std::printf("CPU per frame, long text / messages: %.2f (goal: at most 3)\n",
                Ratio(Median(series[1].cpuMsPerFrame), Median(series[0].cpuMsPerFrame)));
    return 0;
}
