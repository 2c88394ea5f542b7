/*
 * Answers questions about the machine from values a test has put in public fields, so code under
 * test sees whatever system the test describes. Record getters overwrite the caller's whole struct
 * with the stored one. Name and directory getters copy text and its terminator only when the
 * buffer can hold both, and otherwise leave the buffer untouched. The screen saver setter changes
 * the same field its getter reads, so a change can be read back.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "platform/ports/system_layer.h"

namespace tavro::testing {

// A SystemLayer whose every answer is a public field. The defaults describe an ordinary modern
// NT-family machine; tests set what they need. The buffer calls follow the real conventions,
// including "too small" answers, so that the probes' buffer handling can be tested.
class FakeSystemLayer : public SystemLayer {
public:
    VersionRecord version{148, 5, 0, 2195, kPlatformWin32NT, {}};
    ProcessorRecord processor{586, 6};
    // The 64-bit first factor makes the whole product 64-bit; 8,589,934,592 would overflow a
    // 32-bit int.
    MemoryRecord memory{32, 40, std::int64_t{8} * 1024 * 1024 * 1024};
    std::string computerName = "testhost";
    bool computerNameSucceeds = true;
    std::string userName = "tester";
    bool userNameSucceeds = true;
    std::string windowsDirectory = "/usr";
    std::string systemDirectory = "/usr/lib";
    std::map<int, std::int32_t> metrics{{kMetricCxScreen, 1280},
                                        {kMetricCyScreen, 720},
                                        {kMetricCxFullScreen, 1280},
                                        {kMetricCyFullScreen, 700},
                                        {kMetricSlowMachine, 0}};
    std::int32_t colourBits = 24;
    bool screenSaverActive = true;

    // How often each fact was asked, for tests of "fresh on every read".
    int versionCalls = 0;
    int processorCalls = 0;
    int memoryCalls = 0;
    int setScreenSaverActiveCalls = 0;

    // Shorthands for the machines the defaults care about.
    void makeWin95(std::int32_t build = 950) {
        version.platformId = kPlatformWin32Windows;
        version.majorVersion = 4;
        version.minorVersion = 0;
        version.buildNumber = build;
    }
    void setMemoryBytes(std::int64_t bytes) { memory.totalPhysical = bytes; }
    void setProcessorType(std::int32_t type) { processor.processorType = type; }

    void getVersion(VersionRecord& record) override {
        ++versionCalls;
        record = version;
    }
    void getProcessor(ProcessorRecord& record) override {
        ++processorCalls;
        record = processor;
    }
    void getMemoryStatus(MemoryRecord& record) override {
        ++memoryCalls;
        record = memory;
    }
    // On entry size is the buffer's capacity, on success the length without the terminator:
    // "testhost" needs 9 and reports 8. A failure leaves size as it was, so the caller isn't told
    // how much room is needed.
    bool getComputerName(char* buffer, std::uint32_t& size) override {
        if (!computerNameSucceeds || computerName.size() + 1 > size) return false;
        std::memcpy(buffer, computerName.c_str(), computerName.size() + 1);
        size = static_cast<std::uint32_t>(computerName.size());
        return true;
    }
    // Unlike the computer name, the reported size includes the terminator: "tester" needs 7 and
    // reports 7.
    bool getUserName(char* buffer, std::uint32_t& size) override {
        if (!userNameSucceeds || userName.size() + 1 > size) return false;
        std::memcpy(buffer, userName.c_str(), userName.size() + 1);
        size = static_cast<std::uint32_t>(userName.size() + 1);
        return true;
    }
    std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size) override {
        return copyDirectory(windowsDirectory, buffer, size);
    }
    std::uint32_t getSystemDirectory(char* buffer, std::uint32_t size) override {
        return copyDirectory(systemDirectory, buffer, size);
    }
    // An index missing from the map gives 0, just like a stored 0. Looking it up with find keeps a
    // query from adding an entry.
    std::int32_t getSystemMetric(int index) override {
        auto found = metrics.find(index);
        return found == metrics.end() ? 0 : found->second;
    }
    std::int32_t colorBits() override { return colourBits; }
    bool getScreenSaverActive() override { return screenSaverActive; }
    // Counts every call, even one that leaves the value unchanged.
    void setScreenSaverActive(bool active) override {
        ++setScreenSaverActiveCalls;
        screenSaverActive = active;
    }

private:
    // The result tells success from failure by comparison with size. For "/usr", a size of 4
    // returns 5, the room needed with the terminator; a size of 5 copies the text and returns 4,
    // its length without it.
    static std::uint32_t copyDirectory(const std::string& text, char* buffer, std::uint32_t size) {
        const auto needed = static_cast<std::uint32_t>(text.size() + 1);
        if (needed > size) return needed;
        std::memcpy(buffer, text.c_str(), needed);
        return static_cast<std::uint32_t>(text.size());
    }
};

}  // namespace tavro::testing
