#pragma once

// The built program run as a child process with every folder it could write to of its own:
// HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and TMPDIR each a fresh temporary
// folder. It is reaped with wait4, so that its CPU time is known and no zombie is left.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavro::reliability {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline std::string ProgramBinary() {
    const char* path = std::getenv("TAVRO_BINARY");
    return path ? path : "";
}

inline std::string ScreenshotFolder() {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    return folder ? folder : fs::temp_directory_path().string();
}

// A fresh folder that is removed with everything in it at the end of the scope.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tavro-reliability-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // Permissions a test took away are given back first, so that the folder can go.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The folders a desktop program may write to, each empty at the start.
struct UserFolders {
    ScratchFolder root;
    fs::path home = root.path() / "home";
    fs::path config = root.path() / "config";
    fs::path cache = root.path() / "cache";
    fs::path data = root.path() / "data";
    fs::path temp = root.path() / "tmp";

    UserFolders() {
        for (const auto& folder : {home, config, cache, data, temp}) fs::create_directories(folder);
    }
    fs::path settingsFile() const { return config / "tavro" / "tavro.ini"; }
    void writeSettings(const std::string& bytes) const {
        fs::create_directories(settingsFile().parent_path());
        std::ofstream(settingsFile(), std::ios::binary) << bytes;
    }
    // A desktop session has a bus. Without one, Qt's D-Bus library would start a bus of its own
    // through dbus-launch where that is installed (dbus-x11, which mate-screensaver brings) and
    // note its address in ~/.dbus: the session's doing, not the program's. A bus address that
    // leads nowhere keeps it from that, as a session's bus would.
    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"HOME", home.string()},           {"XDG_CONFIG_HOME", config.string()},
                {"XDG_CACHE_HOME", cache.string()}, {"XDG_DATA_HOME", data.string()},
                {"TMPDIR", temp.string()},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root.path() / "no-session-bus").string()}};
    }
};

// Every file and folder below a root, with what shows a change: kind, size, modification time.
using TreeSnapshot = std::map<std::string, std::string>;

inline TreeSnapshot Snapshot(const fs::path& root) {
    TreeSnapshot snapshot;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0) continue;
        std::ostringstream facts;
        facts << (S_ISDIR(info.st_mode) ? "dir" : "file") << " size " << info.st_size << " mtime "
              << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
        snapshot[fs::relative(it->path(), root).string()] = facts.str();
    }
    return snapshot;
}

// What appeared, went or changed between two snapshots, one line each.
inline std::vector<std::string> Differences(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::vector<std::string> lines;
    for (const auto& [path, facts] : after) {
        auto old = before.find(path);
        if (old == before.end()) {
            lines.push_back("new: " + path);
        } else if (old->second != facts) {
            lines.push_back("changed: " + path + " (" + old->second + " -> " + facts + ")");
        }
    }
    for (const auto& [path, facts] : before) {
        if (!after.count(path)) lines.push_back("gone: " + path);
    }
    return lines;
}

class ProgramRun {
public:
    ProgramRun(std::vector<std::string> arguments,
               std::vector<std::pair<std::string, std::string>> environment = {}) {
        started_ = Clock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            // As a desktop starts it: every signal at its default action and none blocked,
            // whatever the test runner inherited.
            for (int number = 1; number < NSIG; ++number) std::signal(number, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (const auto& [name, value] : environment) {
                if (value.empty()) {
                    ::unsetenv(name.c_str());
                } else {
                    ::setenv(name.c_str(), value.c_str(), 1);
                }
            }
            const std::string binary = ProgramBinary();
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~ProgramRun() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            reap(0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return pid_; }
    bool running() { return !exited_ && !reap(WNOHANG); }

    // Whether it ended within the time, polling every few milliseconds.
    bool endsWithin(milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (running()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return true;
    }
    void signal(int number) {
        signalledAt_ = Clock::now();
        ::kill(pid_, number);
    }

    bool exitedNormally() const { return WIFEXITED(status_); }
    // Its exit code, or 128 + the signal that ended it, as a shell reports it.
    int status() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_); }
    bool killedBy(int number) const { return WIFSIGNALED(status_) && WTERMSIG(status_) == number; }
    bool dumpedCore() const { return WIFSIGNALED(status_) && WCOREDUMP(status_); }
    milliseconds lifetime() const {
        return std::chrono::duration_cast<milliseconds>(endedAt_ - started_);
    }
    milliseconds sinceSignal() const {
        return std::chrono::duration_cast<milliseconds>(endedAt_ - signalledAt_);
    }
    // User plus system CPU time of the whole run.
    milliseconds cpuTime() const {
        const auto ms = [](const timeval& t) { return t.tv_sec * 1000 + t.tv_usec / 1000; };
        return milliseconds(ms(usage_.ru_utime) + ms(usage_.ru_stime));
    }

    // Resident memory in kB (VmRSS of /proc/PID/status); nullopt once it has ended.
    std::optional<long> residentKb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        }
        return std::nullopt;
    }

private:
    bool reap(int options) {
        if (::wait4(pid_, &status_, options, &usage_) != pid_) return false;
        exited_ = true;
        endedAt_ = Clock::now();
        return true;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    rusage usage_{};
    bool exited_ = false;
    Clock::time_point started_, endedAt_, signalledAt_;
};

// Processes whose parent is this test program and that still exist, zombies included.
inline std::vector<std::string> ChildrenLeft() {
    std::vector<std::string> children;
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...; comm may hold blanks, so read from the last ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == self) children.push_back(line.substr(0, close + 1) + " state " + state);
    }
    return children;
}

template <typename Condition>
bool WaitUntil(Condition condition, milliseconds limit, milliseconds step = milliseconds(20)) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace tavro::reliability
