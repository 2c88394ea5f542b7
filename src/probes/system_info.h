#pragma once

#include <cstdint>
#include <string>

#include "platform/ports/system_layer.h"

namespace tavro {

// Answers questions about the machine. Version and processor facts are taken when the object is
// made; memory facts are fresh on every read. Make a new object for each question.
class SystemInfo {
public:
    explicit SystemInfo(SystemLayer& layer);

    std::int32_t MemoryLoad();
    std::int64_t TotalPhysical();
    std::int32_t ProcessorType() const;
    std::int16_t ProcessorLevel() const;
    std::string ComputerName();
    std::string UserName();
    std::int32_t OSMajorVersion() const;
    std::int32_t OSMinorVersion() const;
    std::int32_t OSBuild() const;
    std::string OSExtraInfo() const;
    bool IsWin95() const;
    bool IsWinNT() const;
    std::string WindowsDirectory();
    std::string SystemDirectory();
    bool SlowMachine();
    bool ScreenSaverActive();
    void SetScreenSaverActive(bool active);

private:
    SystemLayer& layer_;
    VersionRecord version_;
    ProcessorRecord processor_;
    MemoryRecord memory_;
};

// Screen facts, asked anew on every read.
class Screen {
public:
    explicit Screen(SystemLayer& layer) : layer_(layer) {}
    std::int32_t FullScreenX();
    std::int32_t FullScreenY();
    std::int32_t ScreenX();
    std::int32_t ScreenY();
    std::int32_t ColorBits();

private:
    SystemLayer& layer_;
};

}  // namespace tavro
