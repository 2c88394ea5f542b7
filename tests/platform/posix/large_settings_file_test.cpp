// A 64 MB settings file, nearly all of it another program's section: the saver's load reads it
// once and holds it once. Loose bounds, in a child process of its own so that nothing else of
// the test counts: the bytes it read (rchar of /proc/self/io) and its peak resident memory
// (VmHWM) against the file's size. The time it takes is a benchmark's (bench/settings).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/ini_settings_service.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include "support/fake_system_layer.h"
#include "support/large_settings_file.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 64 << 20;

// A field of /proc/self/<file>, as a number: "rchar:" of io, "VmHWM:" (kB) of status.
long long ProcField(const char* file, const std::string& name) {
    std::ifstream in(std::string("/proc/self/") + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) == 0) return std::atoll(line.c_str() + name.size());
    }
    return -1;
}

TEST(LargeSettingsFile, TheSaversLoadReadsItOnceAndHoldsItOnce) {
    std::string folder = (fs::temp_directory_path() / "tavro-large-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/tavro/tavro.ini";
    testing::WriteLargeSettingsFile(path, kFileBytes);
    const auto size = static_cast<long long>(fs::file_size(path));

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long long readBefore = ProcField("io", "rchar:");
        const long long peakBefore = ProcField("status", "VmHWM:") * 1024;
        IniSettingsService service(path);
        SaverSettings settings;
        testing::FakeSystemLayer system;
        SettingsStore store(service, settings, system);
        const bool loaded = store.LoadSaverSettings() && settings.textIntervalSeconds == 45 &&
                            settings.colourEnabled[3] == 1 && settings.speed == 3;
        const long long read = ProcField("io", "rchar:") - readBefore;
        const long long peak = ProcField("status", "VmHWM:") * 1024 - peakBefore;
        char line[128];
        const int length = std::snprintf(line, sizeof line, "%d %lld %lld", loaded ? 1 : 0, read, peak);
        (void)!write(report[1], line, static_cast<std::size_t>(length));
        _exit(0);
    }
    close(report[1]);
    char line[128] = {};
    (void)!read(report[0], line, sizeof line - 1);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    fs::remove_all(folder);

    int loaded = 0;
    long long read = 0, peak = 0;
    ASSERT_EQ(std::sscanf(line, "%d %lld %lld", &loaded, &read, &peak), 3) << line;
    EXPECT_EQ(loaded, 1) << "the values around the foreign section did not load";
    std::printf("file %lld MB: read %.2f times its size, peak memory grew by %.2f times its size\n",
                size >> 20, double(read) / double(size), double(peak) / double(size));
    EXPECT_LT(read, 2 * size) << "the file was read more than once";
    EXPECT_LT(peak, 3 * size);
}

}  // namespace
}  // namespace tavro
