/*
 * Answers questions about the machine, the user and the screen-saver setting with Win32 calls and
 * copies the results into the caller's records and buffers. Text is fetched as UTF-16 and
 * converted to UTF-8, so buffer sizes count UTF-8 bytes. A failed version or memory query leaves
 * the record unchanged. The name and folder methods each have their own way of reporting a length,
 * with or without the terminating zero.
 */
#include "platform/win32/win32_system_layer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/wide_text.h"

namespace tavro {

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

// GetVersionExW can report an older Windows to a program whose manifest does not name the newer
// one; RtlGetVersion does not. It returns 0, STATUS_SUCCESS, when it works.
bool ReadTrueVersion(OSVERSIONINFOW& info) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return false;
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    return rtlGetVersion != nullptr && rtlGetVersion(&info) == 0;
}

// A name into the caller's buffer as UTF-8. False when it does not fit with its zero.
bool CopyName(const std::string& name, char* buffer, std::uint32_t size) {
    if (name.size() + 1 > size) return false;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return true;
}

// A folder into the caller's buffer: its length, or the size needed when it does not fit.
template <typename Ask>
std::uint32_t CopyFolder(Ask ask, char* buffer, std::uint32_t size) {
    wchar_t wide[MAX_PATH + 1] = {};
    std::wstring folder;
    const UINT length = ask(wide, MAX_PATH + 1);
    if (length == 0) return 0;
    // A path that fits returns its length without the zero; a longer one returns the size needed
    // with it. If 300 is needed, the second call must return at most 299, and 300 or more means
    // the path grew in between.
    if (length > MAX_PATH) {
        folder.assign(length, L'\0');
        const UINT again = ask(folder.data(), length);
        if (again == 0 || again >= length) return 0;
        folder.resize(again);
    } else {
        folder.assign(wide, length);
    }
    const std::string text = Utf8FromWide(folder);
    // A 10-byte path needs 11 bytes: a buffer of 10 is left untouched and 11 comes back, a buffer
    // of 11 is filled and 10 comes back.
    if (text.size() + 1 > size) return static_cast<std::uint32_t>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<std::uint32_t>(text.size());
}

}  // namespace

void Win32SystemLayer::getVersion(VersionRecord& record) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!ReadTrueVersion(info)) {
        info = OSVERSIONINFOW{};
        info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (!GetVersionExW(&info)) return;
#pragma GCC diagnostic pop
    }
    record.majorVersion = static_cast<std::int32_t>(info.dwMajorVersion);
    record.minorVersion = static_cast<std::int32_t>(info.dwMinorVersion);
    record.buildNumber = static_cast<std::int32_t>(info.dwBuildNumber);
    record.platformId = static_cast<std::int32_t>(info.dwPlatformId);
    const std::string servicePack = Utf8FromWide(
        std::wstring_view(info.szCSDVersion, wcsnlen(info.szCSDVersion, 128)));
    // Clears the whole field first, so a short text leaves no old bytes behind it; a longer one is
    // cut to the field.
    std::memset(record.servicePack, 0, sizeof record.servicePack);
    std::memcpy(record.servicePack, servicePack.data(),
                std::min(servicePack.size(), sizeof record.servicePack));
}

void Win32SystemLayer::getProcessor(ProcessorRecord& record) {
    SYSTEM_INFO info{};
    // Describes the real processor even to a 32-bit process on 64-bit Windows.
    GetNativeSystemInfo(&info);
    record.processorType = static_cast<std::int32_t>(info.dwProcessorType);
    record.processorLevel = static_cast<std::int16_t>(info.wProcessorLevel);
}

void Win32SystemLayer::getMemoryStatus(MemoryRecord& record) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return;
    record.memoryLoad = static_cast<std::int32_t>(status.dwMemoryLoad);
    record.totalPhysical = static_cast<std::int64_t>(status.ullTotalPhys);
}

bool Win32SystemLayer::getComputerName(char* buffer, std::uint32_t& size) {
    wchar_t wide[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(wide, &length)) return false;
    const std::string name = Utf8FromWide(std::wstring_view(wide, length));
    if (!CopyName(name, buffer, size)) return false;
    size = static_cast<std::uint32_t>(name.size());  // without the zero
    return true;
}

bool Win32SystemLayer::getUserName(char* buffer, std::uint32_t& size) {
    wchar_t wide[257] = {};  // UNLEN + 1
    DWORD length = 257;
    if (!GetUserNameW(wide, &length) || length == 0) return false;
    // GetUserNameW counts the terminating zero in length, unlike GetComputerNameW, so it is taken
    // off here: four letters come back as 5.
    const std::string name = Utf8FromWide(std::wstring_view(wide, length - 1));
    if (!CopyName(name, buffer, size)) return false;
    size = static_cast<std::uint32_t>(name.size() + 1);  // with the zero
    return true;
}

std::uint32_t Win32SystemLayer::getWindowsDirectory(char* buffer, std::uint32_t size) {
    return CopyFolder(
        [](wchar_t* out, UINT capacity) { return GetWindowsDirectoryW(out, capacity); }, buffer,
        size);
}

std::uint32_t Win32SystemLayer::getSystemDirectory(char* buffer, std::uint32_t size) {
    return CopyFolder(
        [](wchar_t* out, UINT capacity) { return GetSystemDirectoryW(out, capacity); }, buffer,
        size);
}

std::int32_t Win32SystemLayer::getSystemMetric(int index) { return GetSystemMetrics(index); }

std::int32_t Win32SystemLayer::colorBits() {
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr) return 0;
    // One plane of 32 bits gives 32.
    const int bits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

bool Win32SystemLayer::getScreenSaverActive() {
    // Stays FALSE if the call fails, so a failure reads as inactive.
    BOOL active = FALSE;
    SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    return active != FALSE;
}

void Win32SystemLayer::setScreenSaverActive(bool active) {
    UINT scratch = 0;
    // The flags write the setting to the user's profile and broadcast the change, so it outlasts
    // this process.
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active ? TRUE : FALSE, &scratch,
                          SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
}

}  // namespace tavro
