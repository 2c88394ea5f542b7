/*
 * Checks what SystemInfo reports through a Win32SystemLayer against direct Windows calls, ranges
 * and fixed folder names; the last test asks the layer itself. Each test builds its own layer.
 */
#include "platform/win32/win32_system_layer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>

#include "platform/win32/wide_text.h"
#include "probes/system_info.h"

namespace tavro {
namespace {

std::string Lower(std::string text) {
    // Without the cast, a UTF-8 byte above 127 could reach tolower as a negative number, which is
    // undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(Win32SystemLayer, TheProbesSeeTheNtFamily) {
    Win32SystemLayer layer;
    SystemInfo info(layer);
    EXPECT_TRUE(info.IsWinNT());
    EXPECT_FALSE(info.IsWin95());
    EXPECT_GE(info.OSMajorVersion(), 6);
    EXPECT_GT(info.OSBuild(), 0);
}

TEST(Win32SystemLayer, MemoryInSixtyFourBits) {
    Win32SystemLayer layer;
    SystemInfo info(layer);
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(info.TotalPhysical(), static_cast<std::int64_t>(status.ullTotalPhys));
    // The load changes between two calls, so only its percentage range is checked.
    EXPECT_GE(info.MemoryLoad(), 0);
    EXPECT_LE(info.MemoryLoad(), 100);
}

TEST(Win32SystemLayer, NamesAndFoldersAsTheSystemGivesThem) {
    Win32SystemLayer layer;
    SystemInfo info(layer);
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(computer, &size));
    EXPECT_EQ(info.ComputerName(), Utf8FromWide(computer));
    EXPECT_FALSE(info.UserName().empty());
    EXPECT_EQ(Lower(info.WindowsDirectory()), "c:\\windows");
    EXPECT_EQ(Lower(info.SystemDirectory()), "c:\\windows\\system32");
}

TEST(Win32SystemLayer, AFolderThatDoesNotFitAsksForTheSizeItNeeds) {
    Win32SystemLayer layer;
    char small[4] = {};
    // GetWindowsDirectory counts the zero only when the buffer is too small: 11 here, 10 on
    // success.
    EXPECT_EQ(layer.getWindowsDirectory(small, sizeof small), 11u);  // "C:\windows" and its zero
}

}  // namespace
}  // namespace tavro
