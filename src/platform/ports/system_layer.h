#pragma once

#include <cstdint>

namespace tavro {

// Platform ids of the operating-system version record.
inline constexpr std::int32_t kPlatformWin32Windows = 1;  // the Windows 95 family
inline constexpr std::int32_t kPlatformWin32NT = 2;

struct VersionRecord {
    std::uint32_t size = 148;
    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;
    std::int32_t buildNumber = 0;
    std::int32_t platformId = 0;
    char servicePack[128] = {};
};

struct ProcessorRecord {
    std::int32_t processorType = 0;   // 386, 486, 586, ... or the architecture's own code
    std::int16_t processorLevel = 0;
};

// Memory is held in 64 bits: a 32-bit total shows a 64 GB machine as 2 GB or less.
struct MemoryRecord {
    std::uint32_t length = 32;
    std::int32_t memoryLoad = 0;       // percent in use
    std::int64_t totalPhysical = 0;    // bytes
};

// System metric indexes asked of the layer.
inline constexpr int kMetricCxScreen = 0;
inline constexpr int kMetricCyScreen = 1;
inline constexpr int kMetricCxFullScreen = 16;
inline constexpr int kMetricCyFullScreen = 17;
inline constexpr int kMetricSlowMachine = 73;

// The operating system's facts, as raw calls; the probes build their answers on top.
// Buffers follow the C convention: size in, characters written out.
class SystemLayer {
public:
    virtual ~SystemLayer() = default;
    virtual void getVersion(VersionRecord& record) = 0;
    virtual void getProcessor(ProcessorRecord& record) = 0;
    virtual void getMemoryStatus(MemoryRecord& record) = 0;
    // On success size is the length of the name without a terminating zero.
    virtual bool getComputerName(char* buffer, std::uint32_t& size) = 0;
    // On success size counts the terminating zero.
    virtual bool getUserName(char* buffer, std::uint32_t& size) = 0;
    // Returns the length written, or the size needed (terminator included) when it exceeds size.
    virtual std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size) = 0;
    virtual std::uint32_t getSystemDirectory(char* buffer, std::uint32_t size) = 0;
    virtual std::int32_t getSystemMetric(int index) = 0;
    // Bits per pixel of the settings dialog's screen (planes x bits per pixel).
    virtual std::int32_t colorBits() = 0;
    virtual bool getScreenSaverActive() = 0;
    virtual void setScreenSaverActive(bool active) = 0;
};

}  // namespace tavro
