/*
 * Compares what SystemInfo and Screen report through a LinuxSystemLayer with the same facts read
 * directly from the running machine: /proc/meminfo, gethostname, the password entry and uname. The
 * parsing of kernel releases and machine names is also checked on fixed strings, so those results
 * do not depend on the host. The last test covers a layer that has no usable screen facts.
 */
#include "platform/linux/linux_system_layer.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/x11/x11_screen_facts.h"
#include "probes/system_info.h"

namespace tavro {
namespace {

// Gives the expected value straight from the kernel; 0 means that the file or its line was
// missing, and the comparison with a positive total then fails.
std::int64_t MemTotalBytes() {
    std::ifstream file("/proc/meminfo");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("MemTotal:", 0) == 0) {
            std::istringstream fields(line.substr(9));
            std::int64_t kib = 0;
            fields >> kib;
            // The line counts in units of 1024 bytes: 16384000 becomes 16777216000, which does not
            // fit in 32 bits.
            return kib * 1024;
        }
    }
    return 0;
}

TEST(LinuxSystemLayer, MemoryIsTheKernelsTotalIn64Bits) {
    LinuxSystemLayer layer;
    SystemInfo info(layer);
    const std::int64_t total = info.TotalPhysical();
    EXPECT_GT(total, 0);
    EXPECT_EQ(total, MemTotalBytes());
    const std::int32_t load = info.MemoryLoad();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST(LinuxSystemLayer, NamesAreTheHostsAndTheEffectiveUsers) {
    LinuxSystemLayer layer;
    SystemInfo info(layer);
    // One byte is held back below so that a cut-off name still ends in a zero.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(info.ComputerName(), host);
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(info.UserName(), user->pw_name);
}

TEST(LinuxSystemLayer, VersionComesFromTheKernelReleaseAndCountsAsNt) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const KernelRelease expected = ParseKernelRelease(names.release);
    LinuxSystemLayer layer;
    SystemInfo info(layer);
    EXPECT_EQ(info.OSMajorVersion(), expected.major);
    EXPECT_EQ(info.OSMinorVersion(), expected.minor);
    EXPECT_EQ(info.OSExtraInfo(), std::string(expected.rest));
    EXPECT_GT(info.OSMajorVersion(), 0);
    EXPECT_TRUE(info.IsWinNT());
    EXPECT_FALSE(info.IsWin95());
    // Checks the numbers against the raw text, because both sides above come from the same parser:
    // 6 and 1 must be how 6.1.0-18-amd64 begins.
    const std::string leading =
        std::to_string(expected.major) + "." + std::to_string(expected.minor);
    EXPECT_EQ(std::string(names.release).rfind(leading, 0), 0u);
}

TEST(LinuxSystemLayer, ParsesKernelReleases) {
    struct Case {
        const char* release;
        std::int32_t major, minor, build;
        const char* rest;
    };
    // Numbers that are absent read as 0, and rest begins at the first character that no number
    // takes: in 6.8-rc3 the build is 0 and rest is -rc3, while a dot without digits after it stays
    // in rest.
    const Case cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0, "-18-amd64"},
        {"5.15.133", 5, 15, 133, ""},
        {"6.18.44-fc-v5701", 6, 18, 44, "-fc-v5701"},
        {"6.8-rc3", 6, 8, 0, "-rc3"},
        {"4.19.0.1", 4, 19, 0, ".1"},
        {"6.", 6, 0, 0, "."},
        {"", 0, 0, 0, ""},
        {"99999999999.1.2", 0, 1, 2, ""},  // a number beyond 32 bits reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        const KernelRelease parts = ParseKernelRelease(c.release);
        EXPECT_EQ(parts.major, c.major);
        EXPECT_EQ(parts.minor, c.minor);
        EXPECT_EQ(parts.build, c.build);
        EXPECT_EQ(parts.rest, c.rest);
    }
}

TEST(LinuxSystemLayer, ProcessorTypeOfTheMachine) {
    EXPECT_EQ(ProcessorTypeForMachine("i486"), 486);
    EXPECT_EQ(ProcessorTypeForMachine("i686"), 586);
    EXPECT_EQ(ProcessorTypeForMachine("x86_64"), 8664);
    EXPECT_EQ(ProcessorTypeForMachine("riscv64"), 0);
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // The temporary layer lives until the end of the whole statement, so SystemInfo can still ask
    // it.
    EXPECT_EQ(SystemInfo(*std::make_unique<LinuxSystemLayer>()).ProcessorType(),
              ProcessorTypeForMachine(names.machine));
}

TEST(LinuxSystemLayer, FoldersAreTheirNearestLinuxMeaning) {
    LinuxSystemLayer layer;
    SystemInfo info(layer);
    EXPECT_EQ(info.WindowsDirectory(), "/usr");
    EXPECT_EQ(info.SystemDirectory(), "/usr/lib");
    // /usr/lib has 8 characters plus a closing zero, so three bytes cannot hold it and the call
    // returns 9.
    char small[3] = {};
    EXPECT_EQ(layer.getSystemDirectory(small, sizeof small), 9u);  // the size it needs
}

// The shows' layer has no screen facts, and the dialog's reads none before its Qt application runs.
TEST(LinuxSystemLayer, ScreenFactsWithoutAGuiApplicationAreZero) {
    X11ScreenFacts qtScreens;
    // The casts give both entries one type, which the braced list needs.
    for (ScreenFacts* screens : {static_cast<ScreenFacts*>(nullptr), static_cast<ScreenFacts*>(&qtScreens)}) {
        LinuxSystemLayer layer(screens);
        Screen screen(layer);
        EXPECT_EQ(screen.ScreenX(), 0);
        EXPECT_EQ(screen.ScreenY(), 0);
        EXPECT_EQ(screen.FullScreenX(), 0);
        EXPECT_EQ(screen.ColorBits(), 0);
        SystemInfo info(layer);
        EXPECT_FALSE(info.SlowMachine());
        EXPECT_FALSE(info.ScreenSaverActive());
        info.SetScreenSaverActive(true);  // nothing to talk to: no effect, no crash
        EXPECT_FALSE(info.ScreenSaverActive());
    }
}

}  // namespace
}  // namespace tavro
