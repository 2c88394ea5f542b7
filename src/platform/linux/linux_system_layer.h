#pragma once

#include "platform/ports/system_layer.h"
#include "platform/posix/posix_machine_facts.h"
#include "platform/x11/screen_facts.h"

namespace tavro {

// The machine's facts on Linux, from two sources: POSIX and /proc for the machine, and the
// screen facts given (the X server and Qt's screens, in the settings dialog). Without them, as
// in the shows, which run no Qt application, the screen facts are 0 and the server's blanking
// reads as off and is left alone.
class LinuxSystemLayer final : public SystemLayer {
public:
    explicit LinuxSystemLayer(ScreenFacts* screens = nullptr) : screens_(screens) {}

    void getVersion(VersionRecord& record) override { machine_.getVersion(record); }
    void getProcessor(ProcessorRecord& record) override { machine_.getProcessor(record); }
    void getMemoryStatus(MemoryRecord& record) override { machine_.getMemoryStatus(record); }
    bool getComputerName(char* buffer, std::uint32_t& size) override {
        return machine_.getComputerName(buffer, size);
    }
    bool getUserName(char* buffer, std::uint32_t& size) override {
        return machine_.getUserName(buffer, size);
    }
    std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size) override {
        return machine_.getWindowsDirectory(buffer, size);
    }
    std::uint32_t getSystemDirectory(char* buffer, std::uint32_t size) override {
        return machine_.getSystemDirectory(buffer, size);
    }
    std::int32_t getSystemMetric(int index) override { return screens_ ? screens_->systemMetric(index) : 0; }
    std::int32_t colorBits() override { return screens_ ? screens_->colorBits() : 0; }
    bool getScreenSaverActive() override { return screens_ && screens_->screenSaverActive(); }
    void setScreenSaverActive(bool active) override {
        if (screens_) screens_->setScreenSaverActive(active);
    }

private:
    PosixMachineFacts machine_;
    ScreenFacts* screens_;
};

}  // namespace tavro
