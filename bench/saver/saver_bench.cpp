// Runs the full-screen saver in this process with a settings file of its own and prints:
// the time from start to the first frame on screen, frames per second and frames per
// CPU-second at speed 9, and the CPU share of one core at speed 1.
//
//   saver_bench [seconds at speed 9] [seconds at speed 1]

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/show.h"
#include "platform/linux/linux_system_layer.h"
#include "platform/portable/linux_password_service.h"
#include "platform/portable/linux_registry.h"
#include "platform/portable/linux_screen_saver_flags.h"
#include "platform/portable/process_random_source.h"
#include "platform/portable/steady_frame_clock.h"
#include "platform/portable/steady_millisecond_clock.h"
#include "platform/posix/ini_settings_service.h"
#include "platform/posix/local_time_of_day.h"
#include "platform/x11/xrandr_resolution_changer.h"
#include "platform/xlib/loop_timer.h"
#include "platform/xlib/x_connection.h"
#include "platform/xlib/x_event_loop.h"
#include "platform/xlib/x_saver_window.h"
#include "platform/xlib/x_screen_services.h"
#include "platform/xlib/x_show_controls.h"
#include "startup/saver_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process clock adds up the CPU time of every thread, so a renderer's worker threads count too
// and the share of one core can pass 100 %. Only the difference between two readings is used.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Truncating drops the previous run's speed, and the stream's destructor flushes the file before
// the caller starts a saver that reads it. A file that cannot be opened ends the benchmark with
// exit code 2.
void WriteSettings(const std::filesystem::path& path, int speed) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::trunc);
    if (!file) std::exit(2);
    file << "[Orvanel Tavro SS - Settings - Advanced]\nSpeed=" << speed << "\n";
}

struct RunFigures {
    // Negative means that no frame has been seen yet; the watch timer in RunSaver uses this to
    // tell its two phases apart.
    double firstFrameSeconds = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    unsigned long long frames = 0;
};

// One saver run: from the window's creation until `seconds` after its first frame.
RunFigures RunSaver(tavro::XEventLoop& loop, const std::filesystem::path& settingsPath, double seconds,
                    Clock::time_point start) {
    RunFigures figures;
    // The services as the program's mode host builds them, with a settings file of our own.
    tavro::IniSettingsService settings(settingsPath.string());
    tavro::LinuxSystemLayer system;
    tavro::XrandrResolutionChanger resolution;
    const double twipsPerPixel = tavro::XTwipsPerPixel(loop.display());
    tavro::XScreenMetrics screen(loop.display(), twipsPerPixel);
    tavro::SteadyMillisecondClock clock;
    tavro::LocalTimeOfDay timeOfDay;
    tavro::ProcessRandomSource random;
    tavro::SteadyFrameClock frameClock;
    tavro::XScreenRefresh refresh(loop.display());
    tavro::LinuxPasswordService passwords;
    tavro::LinuxScreenSaverFlags flags;
    tavro::LinuxRegistry registry;
    const tavro::ShowServices showServices{settings,   system,  resolution, screen,   clock,
                                           frameClock, refresh, timeOfDay,  random};
    tavro::XSaverWindow window(loop, {showServices, passwords, flags, registry}, twipsPerPixel);
    tavro::XShowControls controls(loop, window.stage(), twipsPerPixel);
    tavro::Show show(controls.ports(), showServices);
    auto& control = controls.text();
    Clock::time_point measureStart;
    double cpuStart = 0;
    std::uint64_t framesAtStart = 0;
    // Polls every millisecond at first, so the first frame's time is known to about that
    // precision. The callback holds references to this function's locals, which stay alive
    // throughout the blocking run below.
    tavro::LoopTimer watch(loop, 1);
    watch.onTick([&] {
        if (figures.firstFrameSeconds < 0) {
            if (control.framesShown() == 0) return;
            figures.firstFrameSeconds = SecondsSince(start);
            // The baselines are taken only once a frame is on screen, which keeps start-up work
            // and the frames already shown out of the rates.
            measureStart = Clock::now();
            cpuStart = CpuSeconds();
            framesAtStart = control.framesShown();
            // From here on precision matters less than the watch's own CPU use, which would
            // otherwise weigh on the small share measured at speed 1.
            watch.setIntervalMs(100);
            return;
        }
        if (SecondsSince(measureStart) < seconds) return;
        // A tick can come up to about 100 ms or more after the deadline, so the real elapsed time
        // is kept as the divisor instead of the requested seconds.
        figures.wallSeconds = SecondsSince(measureStart);
        figures.cpuSeconds = CpuSeconds() - cpuStart;
        figures.frames = control.framesShown() - framesAtStart;
        // Stopped before the saver is asked to end, so that no later tick overwrites the figures.
        watch.setEnabled(false);
        window.rules().requestTermination();
    });
    watch.setEnabled(true);
    // Blocks until termination is requested; the ticks that fill in the figures arrive while it
    // runs.
    tavro::RunSaver({window, window.rules(), window.pointer(), window.exitTimer(), show,
                     show.state(), show.settings(), resolution, window.sleeper(), window.pump(), frameClock, refresh});
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before the X connection is opened, so the first-frame time also covers connecting and
    // writing the settings.
    const auto start = Clock::now();
    // Text that is not a number gives 0, which ends the measurement at the first tick after the
    // baselines, roughly 0.1 s.
    const double fastSeconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const double slowSeconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    tavro::XConnection connection;
    if (!connection.display()) {
        std::fprintf(stderr, "saver_bench: no X display\n");
        return 1;
    }
    // A writable array, because mkdtemp replaces the X's in place with the name it created.
    char folderName[] = "/tmp/saver_bench.XXXXXX";
    if (!mkdtemp(folderName)) return 2;
    const std::filesystem::path folder(folderName);
    const std::filesystem::path settingsPath = folder / "tavro" / "tavro.ini";
    tavro::XEventLoop loop(connection.display());

    WriteSettings(settingsPath, 9);
    const RunFigures fast = RunSaver(loop, settingsPath, fastSeconds, start);
    WriteSettings(settingsPath, 1);
    // Gets a fresh start time, though only the first run's first-frame time is printed.
    const RunFigures slow = RunSaver(loop, settingsPath, slowSeconds, Clock::now());
    std::filesystem::remove_all(folder);

    std::printf("start to first frame on screen: %.0f ms\n", fast.firstFrameSeconds * 1000);
    std::printf("speed 9: %.1f frames per second\n", fast.frames / fast.wallSeconds);
    // For example, 300 frames in 5 s of wall time and 2.5 s of CPU time give 60 frames per second,
    // 120 per CPU-second and 50 % of a core.
    std::printf("speed 9: %.1f frames per CPU-second (%.0f %% of one core)\n",
                fast.frames / fast.cpuSeconds, 100 * fast.cpuSeconds / fast.wallSeconds);
    std::printf("speed 1: %.2f %% of one core (%llu frames in %.1f s; goal under 2 %%)\n",
                100 * slow.cpuSeconds / slow.wallSeconds, slow.frames, slow.wallSeconds);
    return 0;
}
