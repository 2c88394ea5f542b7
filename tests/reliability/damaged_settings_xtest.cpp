// Hand-edited and damaged settings files under the real saver (`tavro /s` on Xvfb): whatever
// the file holds, the show either runs with what it could read or ends within a few seconds
// (status 0, or 1 with a line naming the key when a value is too large for its field), and the
// file is left exactly as it was.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <random>
#include <string>

#include "platform/x11/saver_process.h"
#include "program_run.h"

namespace tavro::reliability {
namespace {

// Time allowed for a saver that ends by itself. One still running after these 3 seconds counts as
// a running show and must then have its window up.
constexpr milliseconds kQuietEnd{3000};

const char* const kGeneralKeys[] = {"Text TotSec", "Text Sec",      "Text Min Idx", "Color TotSec",
                                    "Color Sec",   "Color Min Idx", "Blue",         "Green",
                                    "Red",         "White",         "Yellow",       "Cyan",
                                    "Magenta"};
const char* const kAdvancedKeys[] = {"Speed", "Viewport", "3D Effect", "Reduce", "Auto Res"};

// A file in which every key holds the same value.
std::string EveryKey(const std::string& value) {
    std::string text = "[Orvanel Tavro SS - Settings - General]\n";
    for (const char* key : kGeneralKeys) text += std::string(key) + "=" + value + "\n";
    text += "[Orvanel Tavro SS - Settings - Advanced]\n";
    for (const char* key : kAdvancedKeys) text += std::string(key) + "=" + value + "\n";
    return text;
}

// The standard fixes the output of mt19937 for a given seed, so each run gets the same bytes and a
// failure can be repeated.
std::string Junk(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Entries of kCases fill this by position: the third value is needsNonRoot, so an oversized case
// has to write false before its true.
struct DamageCase {
    const char* name;
    std::function<void(const UserFolders&)> prepare;
    bool needsNonRoot = false;
    bool oversized = false;  // a value too large for its field
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

void WriteFile(const UserFolders& folders, const std::string& bytes) { folders.writeSettings(bytes); }

// The numbers sit just past a limit: 32768 is one more than a signed 16-bit field holds, and
// -2147483649 one less than a signed 32-bit one. In NulBytesInValues the explicit length 3 keeps
// the NUL and what follows it, and the split literal stops the escape from swallowing the digit 2.
const DamageCase kCases[] = {
    {"EveryKeyGarbage", [](auto& f) { WriteFile(f, EveryKey("x7!@#$%^&*()")); }},
    {"EveryKeyHuge", [](auto& f) { WriteFile(f, EveryKey("99999999999999999999999999")); }, false, true},
    {"EveryKeyJustPastSixteenBits", [](auto& f) { WriteFile(f, EveryKey("32768")); }, false, true},
    {"EveryKeyNegative", [](auto& f) { WriteFile(f, EveryKey("-1")); }},
    {"EveryKeyMostNegative", [](auto& f) { WriteFile(f, EveryKey("-2147483649")); }, false, true},
    {"EveryKeyEmpty", [](auto& f) { WriteFile(f, EveryKey("")); }},
    {"EveryKeyAMegabyteLong", [](auto& f) { WriteFile(f, EveryKey(std::string(1 << 20, '7'))); }, false, true},
    {"EveryKeyQuotedAndEscaped", [](auto& f) { WriteFile(f, EveryKey("\"\\\\x00\\n,;=[]\"")); }},
    {"Truncated",
     [](auto& f) {
         // The whole file is 270 bytes and the cut falls at 270 / 2 + 3 = 138, right after the
         // line Green=5: the colours from Red on and the entire Advanced section are gone.
         const std::string whole = EveryKey("5");
         WriteFile(f, whole.substr(0, whole.size() / 2 + 3));
     }},
    {"CutInsideASectionName", [](auto& f) { WriteFile(f, "[Orvanel Tavro SS - Sett"); }},
    {"BinaryJunk", [](auto& f) { WriteFile(f, Junk(64 * 1024, 1)); }},
    {"JunkAfterGoodSettings", [](auto& f) { WriteFile(f, EveryKey("1") + Junk(4096, 2)); }},
    {"NulBytesInValues", [](auto& f) { WriteFile(f, EveryKey(std::string("1\0" "2", 3))); }},
    {"InvalidUtf8", [](auto& f) { WriteFile(f, EveryKey("\xff\xfe\xc3\x28")); }},
    {"Empty", [](auto& f) { WriteFile(f, ""); }},
    {"ADirectoryWhereTheFileShouldBe",
     [](auto& f) { fs::create_directories(f.settingsFile()); }},
    {"APipeWhereTheFileShouldBe",
     [](auto& f) {
         fs::create_directories(f.settingsFile().parent_path());
         // Opening a pipe for reading blocks until a writer comes, and none does here, so a saver
         // that simply opened it would hang without a window.
         ASSERT_EQ(::mkfifo(f.settingsFile().c_str(), 0600), 0);
     }},
    {"ADanglingLink",
     [](auto& f) {
         fs::create_directories(f.settingsFile().parent_path());
         // The target is never created: the link itself exists, while opening the file through it
         // fails.
         fs::create_symlink(f.root.path() / "nowhere", f.settingsFile());
     }},
    {"AStaleLockBesideTheFile",
     [](auto& f) {
         WriteFile(f, EveryKey("1"));
         std::ofstream(f.settingsFile().string() + ".lock") << "";
     }},
    {"Unreadable",
     [](auto& f) {
         WriteFile(f, EveryKey("1"));
         fs::permissions(f.settingsFile(), fs::perms::none);
     },
     true},
    {"UnwritableConfigFolder",
     [](auto& f) {
         // The file is written first because the folder then loses its write permission: the file
         // can still be read, but nothing can be created, renamed or removed beside it.
         WriteFile(f, EveryKey("1"));
         fs::permissions(f.settingsFile().parent_path(),
                         fs::perms::owner_read | fs::perms::owner_exec);
     }},
};

// What a path is, byte for byte and time for time, to see that nothing touched it.
std::string Fingerprint(const fs::path& path) {
    struct stat info {};
    // lstat describes a link itself and not its target, so a dangling link has a fingerprint of
    // its own and replacing it with a real file shows.
    if (::lstat(path.c_str(), &info) != 0) return "absent";
    std::string facts = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                        std::to_string(info.st_mtim.tv_sec) + "." +
                        std::to_string(info.st_mtim.tv_nsec);
    // Only a regular file its owner may read is opened. Reading the pipe would block this test,
    // and the file without permissions is judged by its mode, size and time alone. The hash is
    // compared only within this process, so it need not be stable between runs.
    if (S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR)) {
        std::ifstream file(path, std::ios::binary);
        facts += " " + std::to_string(std::hash<std::string>{}(
                           std::string(std::istreambuf_iterator<char>(file), {})));
    }
    return facts;
}

class DamagedSettings : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSettings, TheSaverRunsOrEndsQuietlyAndLeavesTheFileAlone) {
    if (GetParam().needsNonRoot && ::geteuid() == 0) {
        GTEST_SKIP() << "running as root, where permissions do not stop reading";
    }
    UserFolders folders;
    GetParam().prepare(folders);
    // Both readings come after the damage is done and before the saver starts, so any difference
    // found at the end arose during its run.
    const std::string before = Fingerprint(folders.settingsFile());
    const auto folderBefore = Snapshot(folders.config);

    // The pointer is placed before the saver starts, so that this move cannot reach the running
    // show as input.
    tavro::xtest::RunTool("xdotool", {"mousemove", "640", "360"});
    ProgramRun saver({"/s"}, folders.environment());
    const bool endedAlone = saver.endsWithin(kQuietEnd);
    if (endedAlone) {
        // Status 1 when a value too large for its field stopped the load, which the saver says.
        EXPECT_TRUE(saver.exitedNormally()) << "ended by signal " << saver.status() - 128;
        // A death by signal is reported as 128 plus the signal's number, for example 139 for
        // signal 11, so it can match neither of the two statuses accepted here.
        EXPECT_EQ(saver.status(), GetParam().oversized ? 1 : 0);
        std::printf("%s: ended by itself after %lld ms\n", GetParam().name,
                    static_cast<long long>(saver.lifetime().count()));
    } else {
        // Being alive is not enough: a process stuck while reading its settings would be running
        // too, but without a window.
        EXPECT_TRUE(tavro::xtest::SaverWindowAppears(1000)) << "running, but no saver window";
        tavro::xtest::Screenshot(QString("damaged_settings_") + GetParam().name);
        saver.signal(SIGTERM);
        // Fatal on failure, because the comparisons below are meant for a saver that has ended and
        // can no longer touch the file.
        ASSERT_TRUE(saver.endsWithin(milliseconds(2000)));
        EXPECT_TRUE(saver.killedBy(SIGTERM)) << "status " << saver.status();
        std::printf("%s: showed, then ended on SIGTERM\n", GetParam().name);
    }
    EXPECT_EQ(Fingerprint(folders.settingsFile()), before) << "the settings file was touched";
    EXPECT_TRUE(Differences(folderBefore, Snapshot(folders.config)).empty());
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the name of each new case.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedSettings, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tavro::reliability
