// The show's frame rate through the real program, in the saver and in the host modes: the
// program runs with the present counter preloaded, which keeps the moment of every frame it
// sends to the screen. Xvfb reports no refresh rate, so the show takes 60 Hz.
//
// What is robust on a busy machine and what is not: a show that runs too fast is a fault of
// the show whatever the load, so the number of frames in a stretch of time is held to at most
// 10 % above the rate. A busy machine can only make frames late, so the lower side is judged by
// the median gap between frames, which a few late frames do not move: the typical gap must be
// within 10 % of the frame delay or the refresh period, whichever is longer.

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/host_window_support.h"

namespace tavro::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kRefreshHz = 60;   // what the show takes on a screen of unknown refresh
constexpr std::size_t kTimesKept = 8192;

// What the preloaded counter writes: four words, then the moments of the last presents.
struct PresentRecord {
    std::uint64_t presents = 0;
    std::vector<std::int64_t> timesNs;   // oldest first
};

class PresentLog {
public:
    PresentLog() {
        char folder[] = "/tmp/tavro-frame-pace-XXXXXX";
        folder_ = mkdtemp(folder);
        file_ = folder_ / "presents";
    }
    ~PresentLog() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    PresentLog(const PresentLog&) = delete;
    PresentLog& operator=(const PresentLog&) = delete;

    std::vector<std::pair<std::string, std::string>> environment() const {
        const char* library = std::getenv("TAVRO_PRESENT_COUNTER");
        return {{"LD_PRELOAD", library ? library : ""}, {"PRESENT_COUNT_FILE", file_.string()}};
    }

    PresentRecord read() const {
        std::vector<std::uint64_t> words(4 + kTimesKept);
        std::ifstream in(file_, std::ios::binary);
        in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(words.size() * 8));
        PresentRecord record;
        if (!in) return record;
        record.presents = words[0];
        const std::uint64_t kept = std::min<std::uint64_t>(record.presents, kTimesKept);
        for (std::uint64_t n = record.presents - kept; n < record.presents; ++n) {
            record.timesNs.push_back(static_cast<std::int64_t>(words[4 + n % kTimesKept]));
        }
        return record;
    }

private:
    fs::path folder_, file_;
};

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The frames shown in a stretch of time: how many, and the median gap between them.
struct Stretch {
    double seconds = 0;
    std::size_t frames = 0;
    double medianGapMs = 0;
};

Stretch Watch(const PresentLog& log, double seconds) {
    const std::int64_t from = NowNs();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::int64_t to = NowNs();
    const PresentRecord record = log.read();
    std::vector<std::int64_t> times;
    for (const std::int64_t t : record.timesNs) {
        if (t >= from && t <= to) times.push_back(t);
    }
    Stretch stretch;
    stretch.seconds = static_cast<double>(to - from) / 1e9;
    stretch.frames = times.size();
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(static_cast<double>(times[i] - times[i - 1]) / 1e6);
    if (!gaps.empty()) {
        std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
        stretch.medianGapMs = gaps[gaps.size() / 2];
    }
    return stretch;
}

void ExpectPace(const Stretch& stretch, double framesPerSecond) {
    std::printf("%zu frames in %.2f s (%.1f a second), median gap %.1f ms\n", stretch.frames, stretch.seconds,
                static_cast<double>(stretch.frames) / stretch.seconds, stretch.medianGapMs);
    const double mostFrames = framesPerSecond * 1.1 * stretch.seconds + 1;
    EXPECT_LE(static_cast<double>(stretch.frames), mostFrames)
        << stretch.frames << " frames in " << stretch.seconds << " s: faster than " << framesPerSecond
        << " frames a second";
    ASSERT_GE(stretch.frames, 3u) << "the show hardly drew";
    EXPECT_NEAR(stretch.medianGapMs, 1000 / framesPerSecond, 100 / framesPerSecond)
        << "typical gap between frames";
}

std::string Settings(int speed, int reduceWindow) {
    return "[Orvanel Tavro SS - Settings - Advanced]\nSpeed=" + std::to_string(speed) +
           "\nReduce=" + std::to_string(reduceWindow) + "\n";
}

void WriteSettings(const std::string& configHome, const std::string& text) {
    fs::create_directories(fs::path(configHome) / "tavro");
    std::ofstream(fs::path(configHome) / "tavro" / "tavro.ini") << text;
}

enum class Mode { Saver, WindowId, Root };

struct PaceCase {
    const char* name;
    Mode mode;
    int speed;
    double framesPerSecond;
    double seconds;
};

void PrintTo(const PaceCase& pace, std::ostream* out) { *out << pace.name; }

class FramePace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePace, FramesComeAtTheSpeedsPaceAndNeverFasterThanTheScreen) {
    const PaceCase& pace = GetParam();
    ASSERT_NE(std::getenv("TAVRO_PRESENT_COUNTER"), nullptr) << "TAVRO_PRESENT_COUNTER names the counter library";
    XConnection x;
    ASSERT_TRUE(x.ok());
    PresentLog log;
    auto environment = log.environment();
    std::optional<HostWindow> host;
    std::vector<std::string> arguments;
    switch (pace.mode) {
    case Mode::Saver: arguments = {"/s"}; break;
    case Mode::WindowId:
        host.emplace(x, 0, 0, 640, 360);
        arguments = {"--window-id", std::to_string(host->id())};
        break;
    case Mode::Root:
        // As XScreenSaver runs a hack: the window to draw in is in the environment.
        host.emplace(x, 0, 0, 1280, 720);
        arguments = {"--root"};
        environment.emplace_back("XSCREENSAVER_WINDOW", std::to_string(host->id()));
        break;
    }
    ChildProgram program(arguments, environment,
                         [&](const std::string& home) { WriteSettings(home, Settings(pace.speed, 0)); });
    ASSERT_TRUE(WaitUntil([&] { return log.read().presents > 0; }, milliseconds(20000))) << "no frame";
    std::this_thread::sleep_for(milliseconds(1500));
    const Stretch stretch = Watch(log, pace.seconds);
    ASSERT_TRUE(program.running()) << "the show ended";
    ExpectPace(stretch, pace.framesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, FramePace,
    ::testing::Values(PaceCase{"SaverSpeed9", Mode::Saver, 9, kRefreshHz, 5},
                      PaceCase{"WindowIdSpeed9", Mode::WindowId, 9, kRefreshHz, 5},
                      PaceCase{"RootSpeed9", Mode::Root, 9, kRefreshHz, 5},
                      PaceCase{"SaverSpeed8", Mode::Saver, 8, 40, 5},
                      PaceCase{"WindowIdSpeed8", Mode::WindowId, 8, 40, 5},
                      PaceCase{"SaverSpeed1", Mode::Saver, 1, 1, 8}),
    [](const auto& test) { return std::string(test.param.name); });

// A slow-down window that holds the local time now and for the next few minutes.
int ReduceWindowAroundNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int second = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    struct Window {
        int code, from, to;   // hours; from > to wraps over midnight
    };
    const Window windows[] = {{1, 0, 6},  {2, 6, 12},  {3, 12, 18}, {4, 18, 24},
                              {5, 23, 7}, {6, 7, 15}, {7, 15, 23}};
    const auto inside = [](const Window& w, int s) {
        s %= 86400;
        const int from = w.from * 3600, to = w.to * 3600;
        return from < to ? (s > from && s < to) : (s > from || s < to);
    };
    for (const Window& w : windows) {
        if (inside(w, second + 5) && inside(w, second + 300)) return w.code;
    }
    return 0;
}

// The slow-down window is first checked a minute after the start: the show runs at the
// screen's pace until then, and at one frame a second from then on.
TEST(FramePaceSlowDown, InsideTheWindowOneFrameASecond) {
    ASSERT_NE(std::getenv("TAVRO_PRESENT_COUNTER"), nullptr);
    const int window = ReduceWindowAroundNow();
    ASSERT_NE(window, 0);
    PresentLog log;
    ChildProgram program({"/s"}, log.environment(),
                         [&](const std::string& home) { WriteSettings(home, Settings(9, window)); });
    ASSERT_TRUE(WaitUntil([&] { return log.read().presents > 0; }, milliseconds(20000))) << "no frame";
    const auto started = Clock::now();
    std::this_thread::sleep_for(milliseconds(1500));
    ExpectPace(Watch(log, 5), kRefreshHz);

    std::this_thread::sleep_until(started + milliseconds(63000));
    const Stretch slowed = Watch(log, 8);
    ASSERT_TRUE(program.running()) << "the show ended";
    ExpectPace(slowed, 1);
}

}  // namespace
}  // namespace tavro::testing
