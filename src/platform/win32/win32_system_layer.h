#pragma once

#include "platform/ports/system_layer.h"

namespace tavro {

// The machine's facts from Win32. Texts are handed on as UTF-8.
class Win32SystemLayer : public SystemLayer {
public:
    // RtlGetVersion, which reports the true version to a program without a compatibility
    // manifest entry for it; GetVersionExW where ntdll lacks it.
    void getVersion(VersionRecord& record) override;
    void getProcessor(ProcessorRecord& record) override;
    // GlobalMemoryStatusEx: 64-bit figures, right above 4 GB.
    void getMemoryStatus(MemoryRecord& record) override;
    bool getComputerName(char* buffer, std::uint32_t& size) override;
    bool getUserName(char* buffer, std::uint32_t& size) override;
    std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size) override;
    std::uint32_t getSystemDirectory(char* buffer, std::uint32_t size) override;
    std::int32_t getSystemMetric(int index) override;
    // Planes times bits per pixel of the screen's device context.
    std::int32_t colorBits() override;
    bool getScreenSaverActive() override;
    void setScreenSaverActive(bool active) override;
};

}  // namespace tavro
