// The show against a peer of the field, side by side in one run: `tavro --window-id` (the
// XScreenSaver host mode) and XScreenSaver's gltext hack, each drawing into a fresh 1280 x 720
// window of its own on the same X server, one after the other, rounds alternating; each at its
// fastest and each near 30 frames a second. For each:
// frames sent to the screen per second, CPU share of one core (all threads, from /proc), and
// CPU per frame. Frames are counted by preloading libpresent_counter.so, which counts buffer
// swaps and partial presents without changing what the program does.
//
//   peer_bench TAVRO GLTEXT COUNTER_LIBRARY [seconds] [rounds]
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kWarmUpSeconds = 2.0;

struct Figures {
    double framesPerSecond = 0;
    double cpuShare = 0;          // of one core
    double cpuMsPerFrame = 0;
};

double ProcessCpuSeconds(pid_t pid) {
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

std::uint64_t PresentCount(const fs::path& file) {
    std::uint64_t count = 0;
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    return in ? count : 0;
}

class HostWindow {
public:
    explicit HostWindow(Display* display) : display_(display) {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, screen);
        window_ = XCreateWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, CopyFromParent,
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
    std::vector<std::string> arguments;   // "{window}" stands for the host window's id
    int tavroSpeed = 0;                   // the show's speed setting; 0 for the peer
};

// The show's settings: the speed asked for, and no slow-down window whatever the hour.
fs::path WriteTavroSettings(const fs::path& folder, int speed) {
    const fs::path config = folder / ("config-speed-" + std::to_string(speed));
    fs::create_directories(config / "tavro");
    std::ofstream file(config / "tavro" / "tavro.ini");
    file << "[Orvanel Tavro SS - Settings - Advanced]\nSpeed=" << speed << "\nReduce=0\n";
    return config;
}

// Starts the program on a fresh window, measures `seconds` after a warm-up, then ends it.
Figures Measure(Display* display, const Program& program, const fs::path& counterLibrary, const fs::path& folder,
                double seconds) {
    HostWindow host(display);
    const fs::path countFile = folder / "present-count";
    fs::remove(countFile);
    std::vector<std::string> arguments;
    for (const std::string& argument : program.arguments) {
        arguments.push_back(argument == "{window}" ? std::to_string(host.id()) : argument);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LD_PRELOAD", counterLibrary.c_str(), 1);
        setenv("PRESENT_COUNT_FILE", countFile.c_str(), 1);
        if (program.tavroSpeed > 0) setenv("XDG_CONFIG_HOME", WriteTavroSettings(folder, program.tavroSpeed).c_str(), 1);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUpSeconds));
    const auto wallStart = Clock::now();
    const double cpuStart = ProcessCpuSeconds(pid);
    const std::uint64_t framesStart = PresentCount(countFile);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpuEnd = ProcessCpuSeconds(pid);
    const std::uint64_t framesEnd = PresentCount(countFile);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);

    Figures figures;
    if (cpuStart < 0 || cpuEnd < 0) {
        std::fprintf(stderr, "peer_bench: %s ended before it was measured\n", program.label.c_str());
        return figures;
    }
    const double frames = static_cast<double>(framesEnd - framesStart);
    figures.framesPerSecond = frames / wall;
    figures.cpuShare = (cpuEnd - cpuStart) / wall;
    figures.cpuMsPerFrame = frames > 0 ? 1000 * (cpuEnd - cpuStart) / frames : 0;
    return figures;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Series {
    std::vector<double> framesPerSecond, cpuShare, cpuMsPerFrame;
    void add(const Figures& figures) {
        framesPerSecond.push_back(figures.framesPerSecond);
        cpuShare.push_back(figures.cpuShare);
        cpuMsPerFrame.push_back(figures.cpuMsPerFrame);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: peer_bench TAVRO GLTEXT COUNTER_LIBRARY [seconds] [rounds]\n");
        return 2;
    }
    const std::string tavro = argv[1], gltext = argv[2];
    const fs::path counter = fs::absolute(argv[3]);
    const double seconds = argc > 4 ? std::max(1.0, std::atof(argv[4])) : 5.0;
    const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "peer_bench: no X display\n");
        return 1;
    }
    char folderTemplate[] = "/tmp/tavro-peer-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const fs::path folder = folderTemplate;

    // Each at its fastest, then each near 30 frames a second: gltext at its own pace (20 ms
    // between frames), the show at speed 8 (25 ms).
    const std::vector<Program> programs = {
        {"tavro --window-id (speed 9, fastest)", {tavro, "--window-id", "{window}"}, 9},
        {"gltext -delay 0 (fastest)",
         {gltext, "-window-id", "{window}", "-text", "Faithfulness", "-no-fps", "-delay", "0"}},
        {"tavro --window-id (speed 8, 25 ms)", {tavro, "--window-id", "{window}"}, 8},
        {"gltext (its own pace, -delay 20000)", {gltext, "-window-id", "{window}", "-text", "Faithfulness", "-no-fps"}},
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
    std::printf("window %d x %d each, %.0f s measured after %.0f s of warm-up, median of %d rounds; "
                "LP_NUM_THREADS %s\n",
                kWidth, kHeight, seconds, kWarmUpSeconds, rounds, threads ? threads : "unset");
    std::printf("%-38s %10s %12s %14s\n", "", "frames/s", "CPU % core", "CPU ms/frame");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::printf("%-38s %10.1f %12.1f %14.2f\n", programs[i].label.c_str(), Median(series[i].framesPerSecond),
                    100 * Median(series[i].cpuShare), Median(series[i].cpuMsPerFrame));
    }
    const auto ratio = [&](std::size_t peer, std::size_t ours, auto member) {
        const double mine = Median(series[ours].*member);
        return mine > 0 ? Median(series[peer].*member) / mine : 0.0;
    };
    std::printf("ratio of CPU per frame, both at their fastest (gltext / tavro): %.2f\n",
                ratio(1, 0, &Series::cpuMsPerFrame));
    std::printf("ratio of CPU per frame, both near 30 frames a second (gltext / tavro): %.2f\n",
                ratio(3, 2, &Series::cpuMsPerFrame));
    std::printf("ratio of CPU per second, both near 30 frames a second (gltext / tavro): %.2f\n",
                ratio(3, 2, &Series::cpuShare));
    std::printf(
        "What compares: the same window size, server and software renderer, both turning 3D text about "
        "three axes. What does not: gltext draws its own face, size and motion (it wanders and spins; the "
        "show zooms) and presents whole frames, the show only the part the text covers; the show cycles "
        "its own messages, gltext repeats \"Faithfulness\". A frame is one present of either.\n");
    return 0;
}
