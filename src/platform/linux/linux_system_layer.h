#pragma once

#include "platform/ports/system_layer.h"
#include "platform/posix/posix_machine_facts.h"
#include "platform/x11/x11_screen_facts.h"

namespace tavro {

// The machine's facts on Linux, from two sources: POSIX and /proc for the machine, the X server
// and Qt's screens for the screen facts and the server's blanking setting.
class LinuxSystemLayer final : public SystemLayer {
public:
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
    std::int32_t getSystemMetric(int index) override { return screens_.systemMetric(index); }
    std::int32_t colorBits() override { return screens_.colorBits(); }
    bool getScreenSaverActive() override { return screens_.screenSaverActive(); }
    void setScreenSaverActive(bool active) override { screens_.setScreenSaverActive(active); }

private:
    PosixMachineFacts machine_;
    X11ScreenFacts screens_;
};

}  // namespace tavro
