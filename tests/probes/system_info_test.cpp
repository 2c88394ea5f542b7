/*
 * Checks SystemInfo and Screen against a fake system layer, whose fields supply the answers and
 * whose counters show how often it was asked. A test fills the fake, builds the probe on it and
 * compares what the getters return; some then change the fake to see whether a value was kept or
 * is asked for again. SystemInfo takes the version when it is constructed, so version fields must
 * be set before that. Names, memory, flags and screen metrics follow later changes to the fake.
 */
#include "probes/system_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/fake_system_layer.h"

namespace tavro {
namespace {

using testing::FakeSystemLayer;

// Clears the whole field first, so nothing of a longer earlier text remains. At most 127 of the
// 128 characters are copied, so the text always ends in a zero.
void SetServicePack(FakeSystemLayer& layer, const char* text) {
    std::memset(layer.version.servicePack, 0, sizeof layer.version.servicePack);
    std::strncpy(layer.version.servicePack, text, sizeof layer.version.servicePack - 1);
}

TEST(SystemInfoVersion, Windows95KeepsOnlyTheLowWordOfTheBuild) {
    FakeSystemLayer layer;
    layer.makeWin95((4 << 24) | (0 << 16) | 950);  // 4.00.950, version in the high word
    SystemInfo info(layer);
    EXPECT_EQ(info.OSMajorVersion(), 4);
    EXPECT_EQ(info.OSMinorVersion(), 0);
    // The fake's build number is 0x040003B6; its low 16 bits, 0x03B6, are 950.
    EXPECT_EQ(info.OSBuild(), 950);
    EXPECT_TRUE(info.IsWin95());
    EXPECT_FALSE(info.IsWinNT());
}

TEST(SystemInfoVersion, NtKeepsTheWholeBuildAndTheServicePackWithoutItsZeros) {
    FakeSystemLayer layer;
    layer.version.majorVersion = 4;
    layer.version.minorVersion = 0;
    layer.version.buildNumber = 1381;
    layer.version.platformId = kPlatformWin32NT;
    SetServicePack(layer, "Service Pack 6");
    SystemInfo info(layer);
    EXPECT_EQ(info.OSBuild(), 1381);
    // The text is 14 characters in a field of 128. The comparison includes the length, so trailing
    // zeros left in the string would fail it.
    EXPECT_EQ(info.OSExtraInfo(), "Service Pack 6");
    EXPECT_TRUE(info.IsWinNT());
    EXPECT_FALSE(info.IsWin95());
}

TEST(SystemInfoVersion, ServicePackTextEdgeCases) {
    FakeSystemLayer layer;
    SetServicePack(layer, "");
    EXPECT_EQ(SystemInfo(layer).OSExtraInfo(), "");

    // All 128 characters used, no terminating zero: the text is taken whole.
    std::memset(layer.version.servicePack, 'x', sizeof layer.version.servicePack);
    // A new object is needed here, because each one keeps the version it took when it was
    // constructed.
    EXPECT_EQ(SystemInfo(layer).OSExtraInfo(), std::string(128, 'x'));
}

TEST(SystemInfoVersion, VersionAndProcessorAreTakenOnceMemoryOnEveryRead) {
    FakeSystemLayer layer;
    SystemInfo info(layer);
    layer.version.majorVersion = 99;  // a later change is not seen by this object
    // 64 GiB does not fit in 32 bits, so the product is computed in 64 bits from its first factor
    // on.
    layer.setMemoryBytes(std::int64_t{64} * 1024 * 1024 * 1024);
    EXPECT_NE(info.OSMajorVersion(), 99);
    EXPECT_EQ(info.TotalPhysical(), std::int64_t{64} * 1024 * 1024 * 1024);
    layer.memory.memoryLoad = 77;
    EXPECT_EQ(info.MemoryLoad(), 77);
    EXPECT_EQ(layer.versionCalls, 1);
    EXPECT_EQ(layer.processorCalls, 1);
    // One call for TotalPhysical and one for MemoryLoad: no reading is shared between the two
    // getters.
    EXPECT_EQ(layer.memoryCalls, 2);
}

TEST(SystemInfoNames, ComputerAndUserNamesFollowTheirSizeConventions) {
    FakeSystemLayer layer;
    layer.computerName = "buildhost";
    layer.userName = "alice";
    SystemInfo info(layer);
    EXPECT_EQ(info.ComputerName(), "buildhost");
    EXPECT_EQ(info.UserName(), "alice");

    // The same object now gets failures. It must return empty strings, not the names it read
    // before.
    layer.computerNameSucceeds = false;
    layer.userNameSucceeds = false;
    EXPECT_EQ(info.ComputerName(), "");
    EXPECT_EQ(info.UserName(), "");
}

TEST(SystemInfoNames, LongLinuxHostNamesAreKept) {
    FakeSystemLayer layer;
    layer.computerName = std::string(64, 'h');  // the longest a Linux host name can be
    EXPECT_EQ(SystemInfo(layer).ComputerName(), layer.computerName);
}

TEST(SystemInfoFolders, ShortAndOverlongFolders) {
    FakeSystemLayer layer;
    layer.windowsDirectory = "/usr";
    // 405 characters in all, with the prefix.
    layer.systemDirectory = "/opt/" + std::string(400, 's');  // needs the second, larger buffer
    SystemInfo info(layer);
    EXPECT_EQ(info.WindowsDirectory(), "/usr");
    EXPECT_EQ(info.SystemDirectory(), layer.systemDirectory);

    layer.windowsDirectory = "";
    EXPECT_EQ(info.WindowsDirectory(), "");
}

TEST(SystemInfoFlags, SlowMachineAndScreenSaverActive) {
    FakeSystemLayer layer;
    SystemInfo info(layer);
    EXPECT_FALSE(info.SlowMachine());
    layer.metrics[kMetricSlowMachine] = 1;
    EXPECT_TRUE(info.SlowMachine());

    layer.screenSaverActive = true;
    EXPECT_TRUE(info.ScreenSaverActive());
    info.SetScreenSaverActive(false);
    EXPECT_FALSE(layer.screenSaverActive);
    EXPECT_FALSE(info.ScreenSaverActive());
    // Only SetScreenSaverActive writes to the layer; the reads before and after it add no call.
    EXPECT_EQ(layer.setScreenSaverActiveCalls, 1);
}

TEST(ScreenProbe, MetricsAndColourDepthAreAskedAnew) {
    FakeSystemLayer layer;
    Screen screen(layer);
    EXPECT_EQ(screen.ScreenX(), 1280);
    EXPECT_EQ(screen.ScreenY(), 720);
    EXPECT_EQ(screen.FullScreenX(), 1280);
    EXPECT_EQ(screen.FullScreenY(), 700);
    // The depths go down and then up, so neither a kept first value nor a kept highest or lowest
    // one would pass.
    for (std::int32_t bits : {8, 4, 24}) {
        layer.colourBits = bits;
        EXPECT_EQ(screen.ColorBits(), bits);
    }
    layer.metrics[kMetricCxScreen] = 800;
    EXPECT_EQ(screen.ScreenX(), 800);
}

}  // namespace
}  // namespace tavro
