// Arbitrary command lines through the start routine: the words are split at NUL bytes, joined
// into the argument text, and the mode is chosen and run against a host that only records.
// Nothing may crash, and at most one mode may run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/screen_saver_flags.h"
#include "startup/argument_text.h"
#include "startup/start_routine.h"
#include "support/fake_system_layer.h"

namespace {

// No key opens here, so every registry lookup the start routine makes takes its failure path.
class EmptyRegistry : public tavro::RegistryLayer {
public:
    bool openKey(std::uint32_t, std::string_view, std::uint32_t, std::uint32_t, KeyHandle&) override {
        return false;
    }
    bool queryValue(KeyHandle, std::string_view, std::uint32_t&, unsigned char*, std::uint32_t&) override {
        return false;
    }
    void closeKey(KeyHandle) override {}
};

class CountingFlags : public tavro::ScreenSaverFlags {
public:
    void setScreenSaverRunning(bool) override {}
};

class CountingHost : public tavro::ModeHost {
public:
    // Raised by each of the five calls that would run a mode; the failure message and the caption
    // query leave it alone.
    int modesRun = 0;
    bool runSettingsDialog() override { ++modesRun; return true; }
    void showSettingsFailureMessage(const tavro::MessageBoxRequest&) override {}
    void runPreview(std::int32_t) override { ++modesRun; }
    void changePassword(std::int32_t) override { ++modesRun; }
    // The same answer for every caption, so a run does not depend on the windows open on the
    // machine.
    bool noWindowWithCaption(std::string_view) override { return true; }
    void runSaver() override { ++modesRun; }
    int runHostedShow(unsigned long, const tavro::ShowOptions&) override { ++modesRun; return 0; }
};

// Keeps empty words: "a\0\0b" gives "a", "" and "b", a trailing NUL adds an empty last word, and
// empty input gives one empty word.
std::vector<std::string> SplitAtNul(std::string_view bytes) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // With <=, a start equal to the size still yields the last, empty word; the next start is size
    // + 1, which ends the loop.
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        words.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = tavro::ArgumentText(SplitAtNul(bytes));
    const std::string switchText = tavro::SwitchOf(text);
    if (switchText.size() > 2) std::abort();
    // The result is dropped: the call is made only to see that it survives any text.
    tavro::WindowHandleAfterSwitch(text);

    // All state is built anew for each input, so a failing input fails again when run alone.
    tavro::PreviewState preview;
    EmptyRegistry registry;
    CountingFlags flags;
    tavro::testing::FakeSystemLayer system;
    CountingHost host;
    tavro::StartRoutine(text, preview, {registry, flags, system}, host);
    if (host.modesRun > 1) std::abort();
    return 0;
}
