// The show against a peer of the field, side by side in one run on the same X server and
// software renderer: the saver as users run it (`tavro /s`, its default settings, 1280 x 720
// full screen), `tavro --window-id` at speed 8 in a 1280 x 720 host window, and XScreenSaver's
// gltext hack at its own default (`-window -geometry 1280x720+0+0`, its own delay), one after
// the other, rounds alternating. Then the floor: the cheapest frame this renderer can show
// (present_floor: a clear and a present of the area that the show sent per frame, at the
// show's rate). Then the start: `tavro /s` and gltext started in turn, many times, each timed
// from the fork of its process to its first frame presented and to its first frame that shows
// its text (gltext presents blank frames until xscreensaver-text, which it runs, sends it the
// text). Last, the memory: each program alone for a minute, in turn, its private dirty memory
// read at the end.
//
// For each run: frames sent to the screen per second, CPU share of one core (all threads,
// from /proc), CPU per frame, and the pixels of a partial present. Frames are counted by
// preloading libpresent_counter.so, which counts buffer swaps and partial presents without
// changing what the program does. Every figure is the median of its runs.
//
//   peer_bench TAVRO GLTEXT COUNTER_LIBRARY PRESENT_FLOOR [seconds] [rounds] [memory seconds]
//              [starts] [memory rounds]
#include "program_runs.h"

#include <X11/Xlib.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kWarmUpSeconds = 2.0;

struct Figures {
    double framesPerSecond = 0;
    double cpuShare = 0;          // of one core
    double cpuMsPerFrame = 0;
    double pixelsPerPartialPresent = 0;
    double firstFrameMs = -1;     // from the start of the process; -1 when not asked for
};

// The defaults, with no slow-down window whatever the hour the bench runs at.
const std::string kDefaultShow = "[Orvanel Tavro SS - Settings - Advanced]\nReduce=0\n";
const std::string kSpeed8 = "[Orvanel Tavro SS - Settings - Advanced]\nSpeed=8\nReduce=0\n";

// Starts the program, measures `seconds` after a warm-up, then ends it.
Figures Measure(Display* display, const Program& program, const fs::path& counterLibrary, const fs::path& folder,
                double seconds) {
    std::optional<HostWindow> host;
    if (std::find(program.arguments.begin(), program.arguments.end(), "{window}") != program.arguments.end()) {
        host.emplace(display, kWidth, kHeight);
    }
    const fs::path countFile = folder / "present-count";
    fs::remove(countFile);
    Figures figures;
    Child child(program, WithWindow(program.arguments, host ? host->id() : 0), folder, counterLibrary, countFile);
    const auto warmUpEnd = child.started() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(kWarmUpSeconds));
    while (Clock::now() < warmUpEnd) {
        if (figures.firstFrameMs < 0 && ReadPresentCounts(countFile).presents > 0) {
            figures.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - child.started()).count();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const auto wallStart = Clock::now();
    const double cpuStart = ProcessCpuSeconds(child.pid());
    const PresentCounts start = ReadPresentCounts(countFile);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpuEnd = ProcessCpuSeconds(child.pid());
    const PresentCounts end = ReadPresentCounts(countFile);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    if (cpuStart < 0 || cpuEnd < 0 || !child.running()) {
        std::fprintf(stderr, "peer_bench: %s ended before it was measured\n", program.label.c_str());
        return {};
    }
    const double frames = static_cast<double>(end.presents - start.presents);
    const double partials = static_cast<double>(end.partialPresents - start.partialPresents);
    figures.framesPerSecond = frames / wall;
    figures.cpuShare = (cpuEnd - cpuStart) / wall;
    figures.cpuMsPerFrame = frames > 0 ? 1000 * (cpuEnd - cpuStart) / frames : 0;
    figures.pixelsPerPartialPresent =
        partials > 0 ? static_cast<double>(end.partialPixels - start.partialPixels) / partials : 0;
    return figures;
}

struct Series {
    std::vector<double> framesPerSecond, cpuShare, cpuMsPerFrame, pixels, firstFrameMs;
    void add(const Figures& figures) {
        framesPerSecond.push_back(figures.framesPerSecond);
        cpuShare.push_back(figures.cpuShare);
        cpuMsPerFrame.push_back(figures.cpuMsPerFrame);
        pixels.push_back(figures.pixelsPerPartialPresent);
        if (figures.firstFrameMs >= 0) firstFrameMs.push_back(figures.firstFrameMs);
    }
};

struct StartTimes {
    double firstFrameMs = -1;    // the first frame presented, whatever it shows
    double firstPictureMs = -1;  // the first that shows anything but the background
};

// Milliseconds from the fork of the program to its first frame presented and to its first frame
// that shows a picture, each -1 when none came within ten seconds. A program may present blank
// frames first: gltext clears and presents while xscreensaver-text, which it runs at its start,
// has not yet sent it its text.
StartTimes StartToFirstFrame(const Program& program, const fs::path& counterLibrary, const fs::path& folder) {
    const fs::path countFile = folder / "start-count";
    fs::remove(countFile);
    setenv("PRESENT_PICTURE_CHECK", "1", 1);
    Child child(program, program.arguments, folder, counterLibrary, countFile);
    unsetenv("PRESENT_PICTURE_CHECK");
    // The moment that the counter noted for present n (steady_clock is CLOCK_MONOTONIC too).
    const auto presentMs = [&](std::uint64_t n) {
        const auto moments = ReadPresentTimes(countFile, n - 1, n);
        const auto started = std::chrono::duration_cast<std::chrono::nanoseconds>(child.started().time_since_epoch());
        return moments.empty() ? -1.0 : (static_cast<double>(moments.front()) - static_cast<double>(started.count())) / 1e6;
    };
    StartTimes times;
    const auto limit = child.started() + std::chrono::seconds(10);
    while (Clock::now() < limit && child.running()) {
        if (const std::uint64_t picture = ReadFirstPicture(countFile); picture > 0) {
            times.firstFrameMs = presentMs(1);
            times.firstPictureMs = presentMs(picture);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (times.firstFrameMs < 0 && ReadPresentCounts(countFile).presents > 0) times.firstFrameMs = presentMs(1);
    return times;
}

struct Memory {
    long pssKb = -1, privateDirtyKb = -1, rssKb = -1;
};

// From /proc/PID/smaps_rollup: proportional, private dirty and whole resident set.
Memory ReadMemory(pid_t pid) {
    Memory memory;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string name;
    long kb = 0;
    std::string unit;
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        if (!(fields >> name >> kb)) continue;
        if (name == "Pss:") memory.pssKb = kb;
        if (name == "Private_Dirty:") memory.privateDirtyKb = kb;
        if (name == "Rss:") memory.rssKb = kb;
    }
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: peer_bench TAVRO GLTEXT COUNTER_LIBRARY PRESENT_FLOOR [seconds] [rounds] "
                     "[memory seconds]\n");
        return 2;
    }
    const std::string tavro = argv[1], gltext = argv[2], floor = argv[4];
    const fs::path counter = fs::absolute(argv[3]);
    const double seconds = argc > 5 ? std::max(1.0, std::atof(argv[5])) : 5.0;
    const int rounds = argc > 6 ? std::max(1, std::atoi(argv[6])) : 3;
    const double memorySeconds = argc > 7 ? std::max(1.0, std::atof(argv[7])) : 60.0;
    const int starts = argc > 8 ? std::max(1, std::atoi(argv[8])) : 12;
    const int memoryRounds = argc > 9 ? std::max(1, std::atoi(argv[9])) : 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "peer_bench: no X display\n");
        return 1;
    }
    char folderTemplate[] = "/tmp/tavro-peer-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const fs::path folder = folderTemplate;
    const std::string geometry = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "+0+0";

    enum { kShow, kSpeed8Show, kPeer, kPrograms };
    const std::vector<Program> programs = {
        {"tavro /s (defaults: speed 9)", {tavro, "/s"}, kDefaultShow},
        {"tavro --window-id (speed 8, 25 ms)", {tavro, "--window-id", "{window}"}, kSpeed8},
        {"gltext -window (its defaults)", {gltext, "-window", "-geometry", geometry}, ""},
    };
    std::vector<Series> series(kPrograms);
    for (int round = 0; round < rounds; ++round) {
        // Alternate the order so that neither side always meets the quieter moment.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::size_t which = round % 2 == 0 ? i : programs.size() - 1 - i;
            series[which].add(Measure(display, programs[which], counter, folder, seconds));
        }
    }

    // The floor: the show's partial present, as a rectangle of the same number of pixels in the
    // proportions of the window, at the show's rate.
    const double showFps = Median(series[kShow].framesPerSecond);
    const double showPixels = Median(series[kShow].pixels);
    const double scale = std::sqrt(std::max(showPixels, 1.0) / (kWidth * kHeight));
    const int areaWidth = std::clamp(static_cast<int>(std::lround(kWidth * scale)), 1, kWidth);
    const int areaHeight = std::clamp(static_cast<int>(std::lround(kHeight * scale)), 1, kHeight);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f", std::max(showFps, 1.0));
    const Program floorProgram{"floor: clear + present of that area",
                               {floor, std::to_string(kWidth), std::to_string(kHeight), std::to_string(areaWidth),
                                std::to_string(areaHeight), rate},
                               ""};
    Series floorSeries;
    for (int round = 0; round < rounds; ++round) floorSeries.add(Measure(display, floorProgram, counter, folder, seconds));

    // Start: the saver and the peer in turn, the first of each pair alternating.
    std::vector<double> showStarts, peerStarts, showPictures, peerPictures;
    for (int start = 0; start < starts; ++start) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool show = (turn == 0) == (start % 2 == 0);
            const StartTimes times = StartToFirstFrame(programs[show ? kShow : kPeer], counter, folder);
            if (times.firstFrameMs >= 0) (show ? showStarts : peerStarts).push_back(times.firstFrameMs);
            if (times.firstPictureMs >= 0) (show ? showPictures : peerPictures).push_back(times.firstPictureMs);
        }
    }

    // Memory: each alone for `memorySeconds`, in turn, the first alternating.
    std::vector<Memory> showMemories, peerMemories;
    bool allRan = true;
    for (int round = 0; round < memoryRounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool show = (turn == 0) == (round % 2 == 0);
            const Program& program = programs[show ? kShow : kPeer];
            Child child(program, program.arguments, folder, {}, {});
            std::this_thread::sleep_for(std::chrono::duration<double>(memorySeconds));
            allRan = allRan && child.running();
            (show ? showMemories : peerMemories).push_back(ReadMemory(child.pid()));
        }
    }
    const auto medianOf = [](const std::vector<Memory>& memories, long Memory::*field) {
        std::vector<double> values;
        for (const Memory& memory : memories) values.push_back(static_cast<double>(memory.*field));
        return static_cast<long>(Median(values));
    };
    const Memory showMemory{medianOf(showMemories, &Memory::pssKb), medianOf(showMemories, &Memory::privateDirtyKb),
                            medianOf(showMemories, &Memory::rssKb)};
    const Memory peerMemory{medianOf(peerMemories, &Memory::pssKb), medianOf(peerMemories, &Memory::privateDirtyKb),
                            medianOf(peerMemories, &Memory::rssKb)};
    XCloseDisplay(display);
    fs::remove_all(folder);

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("window %d x %d each, %.0f s measured after %.0f s of warm-up, median of %d rounds; "
                "%d of %ld cores; LP_NUM_THREADS %s\n",
                kWidth, kHeight, seconds, kWarmUpSeconds, rounds, CoresAvailable(), sysconf(_SC_NPROCESSORS_ONLN),
                threads ? threads : "unset");
    std::printf("%-38s %10s %12s %14s %14s\n", "", "frames/s", "CPU % core", "CPU ms/frame", "pixels/present");
    const auto row = [](const std::string& label, const Series& s) {
        std::printf("%-38s %10.1f %12.1f %14.3f %14.0f\n", label.c_str(), Median(s.framesPerSecond),
                    100 * Median(s.cpuShare), Median(s.cpuMsPerFrame), Median(s.pixels));
    };
    for (std::size_t i = 0; i < programs.size(); ++i) row(programs[i].label, series[i]);
    row(floorProgram.label + " (" + std::to_string(areaWidth) + " x " + std::to_string(areaHeight) + ")",
        floorSeries);

    const double showCpu = Median(series[kShow].cpuShare), peerCpu = Median(series[kPeer].cpuShare);
    const double showPerFrame = Median(series[kShow].cpuMsPerFrame);
    std::printf("\nCPU per second, default show / gltext at its default: %.2f (goal: no higher than 0.15)\n",
                Ratio(showCpu, peerCpu));
    std::printf("CPU per frame, default show / the cheapest frame on this renderer: %.2f\n",
                Ratio(showPerFrame, Median(floorSeries.cpuMsPerFrame)));
    std::printf("CPU per frame, gltext / default show: %.2f\n",
                Ratio(Median(series[kPeer].cpuMsPerFrame), showPerFrame));
    std::printf("\nfork to the first frame presented, median of %d starts each, in turn:\n", starts);
    std::printf("  tavro /s %.0f ms, gltext %.0f ms; tavro / gltext: %.2f (goal: at most 1.3)\n", Median(showStarts),
                Median(peerStarts),
                Ratio(Median(showStarts), Median(peerStarts)));
    std::printf("fork to the first frame that shows its text (the first present with a pixel other than the "
                "background), the same starts:\n");
    std::printf("  tavro /s %.0f ms, gltext %.0f ms; tavro / gltext: %.2f (like for like)\n",
                Median(showPictures), Median(peerPictures), Ratio(Median(showPictures), Median(peerPictures)));
    const auto all = [&](const std::vector<double>& runs) { return static_cast<int>(runs.size()) == starts; };
    if (!all(showStarts) || !all(peerStarts) || !all(showPictures) || !all(peerPictures)) {
        std::printf("  (within 10 s, %zu and %zu of the starts presented a frame, %zu and %zu showed text)\n",
                    showStarts.size(), peerStarts.size(), showPictures.size(), peerPictures.size());
    }
    std::printf("\nmemory after %.0f s, each alone, median of %d runs each%s:\n", memorySeconds, memoryRounds,
                allRan ? "" : " (a run ended early: figures unreliable)");
    std::printf("%-38s %12s %16s %12s\n", "", "PSS kB", "private dirty kB", "RSS kB");
    std::printf("%-38s %12ld %16ld %12ld\n", programs[kShow].label.c_str(), showMemory.pssKb,
                showMemory.privateDirtyKb, showMemory.rssKb);
    std::printf("%-38s %12ld %16ld %12ld\n", programs[kPeer].label.c_str(), peerMemory.pssKb,
                peerMemory.privateDirtyKb, peerMemory.rssKb);
    std::printf("private dirty, show / gltext: %.2f (goal: at most 0.8); PSS, show / gltext: %.2f\n",
                Ratio(static_cast<double>(showMemory.privateDirtyKb), static_cast<double>(peerMemory.privateDirtyKb)),
                Ratio(static_cast<double>(showMemory.pssKb), static_cast<double>(peerMemory.pssKb)));
    std::printf(
        "\nWhat compares: the same window size, server and software renderer, both turning 3D text about "
        "three axes. What does not: gltext draws its own face, size and motion (it wanders and spins; the "
        "show zooms) and presents whole frames, the show only the part the text covers; the show cycles "
        "its own messages, gltext repeats its default text. A frame is one present of either. The floor "
        "presents one centred rectangle as large as the show's average partial present. At the start, "
        "gltext presents cleared frames until its text comes from xscreensaver-text; the show's first "
        "frame already holds its text, so the start compares like for like only to the first frame "
        "that shows text.\n");
    return 0;
}
