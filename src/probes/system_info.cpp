#include "probes/system_info.h"

#include <string_view>
#include <vector>

namespace tavro {
namespace {

// Linux host names run to 64 characters; the 16 characters that fit a 15-character computer
// name would make every longer host name fail and read as empty.
constexpr std::uint32_t kComputerNameCapacity = 256;
constexpr std::uint32_t kUserNameCapacity = 255;
constexpr std::uint32_t kDirectoryCapacity = 260;

std::string TrimAtNull(std::string_view text) {
    const auto zero = text.find('\0');
    return std::string(zero == std::string_view::npos ? text : text.substr(0, zero));
}

// A directory answer: asks once with the usual buffer, and once more with the size the layer
// said it needs when that buffer was too small.
template <typename Ask>
std::string ReadDirectory(Ask ask) {
    std::vector<char> buffer(kDirectoryCapacity, '\0');
    std::uint32_t length = ask(buffer.data(), kDirectoryCapacity);
    if (length > kDirectoryCapacity) {
        buffer.assign(length, '\0');
        length = ask(buffer.data(), length);
    }
    if (length > buffer.size()) {
        return {};  // the folder grew between the two questions; no partial text
    }
    return std::string(buffer.data(), length);
}

}  // namespace

SystemInfo::SystemInfo(SystemLayer& layer) : layer_(layer) {
    layer_.getVersion(version_);
    layer_.getProcessor(processor_);
}

std::int32_t SystemInfo::MemoryLoad() {
    layer_.getMemoryStatus(memory_);
    return memory_.memoryLoad;
}

std::int64_t SystemInfo::TotalPhysical() {
    layer_.getMemoryStatus(memory_);
    return memory_.totalPhysical;
}

std::int32_t SystemInfo::ProcessorType() const { return processor_.processorType; }

std::int16_t SystemInfo::ProcessorLevel() const { return processor_.processorLevel; }

std::string SystemInfo::ComputerName() {
    std::vector<char> buffer(kComputerNameCapacity, '\0');
    std::uint32_t size = kComputerNameCapacity;
    if (!layer_.getComputerName(buffer.data(), size) || size > kComputerNameCapacity) {
        return {};
    }
    return std::string(buffer.data(), size);
}

std::string SystemInfo::UserName() {
    std::vector<char> buffer(kUserNameCapacity, '\0');
    std::uint32_t size = kUserNameCapacity;
    if (!layer_.getUserName(buffer.data(), size) || size == 0 || size > kUserNameCapacity) {
        return {};
    }
    return std::string(buffer.data(), size - 1);  // the size counts the terminating zero
}

std::int32_t SystemInfo::OSMajorVersion() const { return version_.majorVersion; }

std::int32_t SystemInfo::OSMinorVersion() const { return version_.minorVersion; }

std::int32_t SystemInfo::OSBuild() const {
    // The Windows 95 family keeps the version in the build number's high word.
    return IsWin95() ? (version_.buildNumber & 0xFFFF) : version_.buildNumber;
}

std::string SystemInfo::OSExtraInfo() const {
    return TrimAtNull(std::string_view(version_.servicePack, sizeof version_.servicePack));
}

bool SystemInfo::IsWin95() const { return version_.platformId == kPlatformWin32Windows; }

bool SystemInfo::IsWinNT() const { return version_.platformId == kPlatformWin32NT; }

std::string SystemInfo::WindowsDirectory() {
    return ReadDirectory([this](char* buffer, std::uint32_t size) {
        return layer_.getWindowsDirectory(buffer, size);
    });
}

std::string SystemInfo::SystemDirectory() {
    return ReadDirectory([this](char* buffer, std::uint32_t size) {
        return layer_.getSystemDirectory(buffer, size);
    });
}

bool SystemInfo::SlowMachine() { return layer_.getSystemMetric(kMetricSlowMachine) != 0; }

bool SystemInfo::ScreenSaverActive() { return layer_.getScreenSaverActive(); }

void SystemInfo::SetScreenSaverActive(bool active) { layer_.setScreenSaverActive(active); }

std::int32_t Screen::FullScreenX() { return layer_.getSystemMetric(kMetricCxFullScreen); }

std::int32_t Screen::FullScreenY() { return layer_.getSystemMetric(kMetricCyFullScreen); }

std::int32_t Screen::ScreenX() { return layer_.getSystemMetric(kMetricCxScreen); }

std::int32_t Screen::ScreenY() { return layer_.getSystemMetric(kMetricCyScreen); }

std::int32_t Screen::ColorBits() { return layer_.colorBits(); }

}  // namespace tavro
