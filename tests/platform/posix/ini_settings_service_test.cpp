/*
 * Exercises IniSettingsService on real files, in a temporary folder that the fixture makes and
 * removes for each of its tests. A typical test puts a file in place, stages values with write,
 * stores them with sync, and then looks at the text on disk or reads it through a new service, so
 * that staged values cannot hide what was saved. Several tests of failing saves also check that
 * the old file is unchanged or that the staged value is still there for a later sync. Forked
 * children play concurrent writers and a user without root's rights.
 */
#include "platform/posix/ini_settings_service.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/text_file.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

// Application and section names are joined by " - " into one header, so these two are saved as
// [Orvanel%20Tavro%20SS%20-%20Settings%20-%20General].
constexpr std::string_view kApp = "Orvanel Tavro SS";
constexpr std::string_view kGeneral = "Settings - General";

// path_ lies in a subfolder of root_ that SetUp does not make, so a test that writes no file first
// also checks that sync creates the folder.
class IniSettingsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavro-ini-XXXXXX").string();
        // mkdtemp puts the chosen name into the buffer it is given, so pattern has to be a
        // writable string and holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        path_ = (root_ / "tavro" / "tavro.ini").string();
    }
    void TearDown() override {
        std::error_code ignored;
        // A test may have taken away the write permission of the folder, and without it an
        // ordinary user could not delete the files inside. The folder may also not exist, hence
        // the ignored error.
        fs::permissions(root_ / "tavro", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    void writeFile(const std::string& content) { testing::WriteTextFile(path_, content); }
    std::string fileText() const { return testing::ReadTextFile(path_); }

    fs::path root_;
    std::string path_;
};

TEST_F(IniSettingsServiceTest, ValuesRoundTripThroughTheFileAndTheFileReadsSensibly) {
    // The values hold what an INI format can trip over: a comma, quotes, a leading @, a line
    // break, characters that may begin a comment, blanks at both ends, nothing at all, and a slash
    // in a key.
    const std::vector<std::pair<std::string, std::string>> values{
        {"Text TotSec", "1800"},  {"Text Sec", "30"},          {"Text Min Idx", "1"},
        {"Comma", "20, 30"},      {"Quote", "say \"hi\""},     {"At", "@Variant(0)"},
        {"Lines", "one\ntwo"},    {"Umlaut", "Zürich"},        {"Empty", ""},
        {"Slash/Key", "slash"},   {"Semicolon", "a;b # c"},    {"Blanks", "  padded  "}};
    {
        IniSettingsService service(path_);
        for (const auto& [key, value] : values) service.write(kApp, kGeneral, key, value);
        service.write(kApp, "App General", "Version", "2.0");
        ASSERT_TRUE(service.sync());
    }
    // The writing service is already destroyed here, so what this one reads can come only from the
    // file.
    IniSettingsService reopened(path_);
    for (const auto& [key, value] : values)
        EXPECT_EQ(reopened.read(kApp, kGeneral, key, "missing"), value) << key;
    EXPECT_EQ(reopened.read(kApp, "App General", "Version", ""), "2.0");
    // The key exists, but in another section; neither this lookup nor the one under another
    // application may find it.
    EXPECT_EQ(reopened.read(kApp, "App General", "Text TotSec", "none"), "none");
    EXPECT_EQ(reopened.read("Another App", kGeneral, "Text TotSec", "none"), "none");

    const std::string text = fileText();
    EXPECT_NE(text.find("[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]"), std::string::npos) << text;
    // The line breaks on both sides make this match a whole line, so a quoted number or anything
    // after it would fail.
    EXPECT_NE(text.find("\nText%20TotSec=1800\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Orvanel%20Tavro%20SS%20-%20App%20General]\nVersion=2.0\n"), std::string::npos)
        << text;
}

TEST_F(IniSettingsServiceTest, AHandWrittenFileWithPlainBlanksReadsTheSame) {
    // Windows line ends, blanks around the equals sign, and names with plain blanks as well as
    // %20. A carriage return left in the value would give "5\r" instead of "5".
    writeFile("; edited by hand\r\n"
              "[Orvanel Tavro SS - Settings - Advanced]\r\n"
              "Speed = 5\r\n"
              "3D Effect=2\r\n"
              "Auto%20Res=1\r\n");
    IniSettingsService service(path_);
    EXPECT_EQ(service.read(kApp, "Settings - Advanced", "Speed", ""), "5");
    EXPECT_EQ(service.read(kApp, "Settings - Advanced", "3D Effect", ""), "2");
    EXPECT_EQ(service.read(kApp, "Settings - Advanced", "Auto Res", ""), "1");
}

TEST_F(IniSettingsServiceTest, NamesReadWithoutRegardToCaseAndASaveWritesTheExactName) {
    // Two sections match the requested name, the first only when case is ignored. Their keys count
    // as one set: Speed and Viewport are found in the first although the second has the exact
    // name.
    writeFile("[orvanel tavro ss - settings - advanced]\n"
              "speed=1\n"
              "VIEWPORT=4\n"
              "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\n"
              "3D%20Effect=2\n"
              "3d effect=8\n");
    IniSettingsService service(path_);
    EXPECT_EQ(service.read(kApp, "Settings - Advanced", "Speed", ""), "1");
    EXPECT_EQ(service.read(kApp, "Settings - Advanced", "Viewport", ""), "4");
    // The file has 2 under the exact name and, further down, 8 under another spelling. An exact
    // match therefore comes before the rule that the last duplicate wins.
    EXPECT_EQ(service.read(kApp, "Settings - Advanced", "3D Effect", ""), "2") << "the exact name wins";
    service.write(kApp, "Settings - Advanced", "Speed", "6");
    ASSERT_TRUE(service.sync());
    const std::string text = fileText();
    EXPECT_NE(text.find("[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]"), std::string::npos);
    EXPECT_NE(text.find("\nSpeed=6"), std::string::npos) << text;
    // find heeds case, so the new "Speed=6" does not match here; only a leftover line in the old
    // spelling would.
    EXPECT_EQ(text.find("speed="), std::string::npos) << "the old spelling is gone: " << text;
    IniSettingsService reader(path_);
    EXPECT_EQ(reader.read(kApp, "Settings - Advanced", "Speed", ""), "6");
    EXPECT_EQ(reader.read(kApp, "Settings - Advanced", "Viewport", ""), "4") << "names not written stay";
}

TEST_F(IniSettingsServiceTest, StagedValuesAreSeenAtOnceButReachTheFileOnlyAtSync) {
    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Blue", "0");
    EXPECT_EQ(service.read(kApp, kGeneral, "Blue", "1"), "0");
    EXPECT_FALSE(fs::exists(path_));
    // A separate service knows nothing of values staged in the first one, and as there is no file
    // yet it returns the default.
    EXPECT_EQ(IniSettingsService(path_).read(kApp, kGeneral, "Blue", "1"), "1");
    ASSERT_TRUE(service.sync());
    EXPECT_EQ(IniSettingsService(path_).read(kApp, kGeneral, "Blue", "1"), "0");
    EXPECT_TRUE(service.sync()) << "nothing staged is nothing to fail";
}

TEST_F(IniSettingsServiceTest, SyncReplacesTheFileWholeAndKeepsOtherKeys) {
    {
        IniSettingsService first(path_);
        first.write(kApp, kGeneral, "Red", "1");
        first.write(kApp, "Settings - Advanced", "Speed", "3");
        ASSERT_TRUE(first.sync());
    }
    struct stat before {};
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    std::ifstream oldView(path_);  // a reader holding the old file keeps a complete old file

    IniSettingsService second(path_);
    second.write(kApp, kGeneral, "Red", "0");
    ASSERT_TRUE(second.sync());

    struct stat after {};
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    // The old file is still open in oldView, so its inode number cannot be given out again. A
    // different number therefore proves that a new file took over the name, and an equal one that
    // the old file was reused.
    EXPECT_NE(before.st_ino, after.st_ino) << "written in place instead of through a new file";
    const std::string old{std::istreambuf_iterator<char>(oldView), std::istreambuf_iterator<char>()};
    EXPECT_NE(old.find("Red=1"), std::string::npos);
    IniSettingsService reader(path_);
    EXPECT_EQ(reader.read(kApp, kGeneral, "Red", ""), "0");
    EXPECT_EQ(reader.read(kApp, "Settings - Advanced", "Speed", ""), "3");
    EXPECT_FALSE(fs::exists(path_ + ".lock"));
}

// A writer killed just after taking the lock leaves an empty lock file behind.
TEST_F(IniSettingsServiceTest, ALockLeftByAKilledWriterDoesNotStallTheNextSave) {
    writeFile("[Orvanel Tavro SS - Settings - General]\nBlue=0\n");
    // Opening the stream creates the file, and the temporary closes it again at once. The file is
    // there, but no process holds a lock on it.
    std::ofstream(path_ + ".lock").flush();
    const auto started = std::chrono::steady_clock::now();
    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Red", "0");
    EXPECT_TRUE(service.sync());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(path_ + ".lock"));
    EXPECT_NE(fileText().find("Blue=0"), std::string::npos);
}

// Two processes saving at the same moment: each one's keys survive the other's rewrite.
TEST_F(IniSettingsServiceTest, ProcessesSavingAtOnceLoseNoKey) {
    // 4 processes with 15 rounds each make 60 different keys, "P0 R0" to "P3 R14". A save that
    // merged into a copy read before another process's save would drop that process's key.
    constexpr int kProcesses = 4;
    constexpr int kRounds = 15;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each child makes its own service after the fork, so the processes have only the
            // files in common.
            IniSettingsService service(path_);
            bool ok = true;
            for (int round = 0; round < kRounds; ++round) {
                const std::string key = "P" + std::to_string(p) + " R" + std::to_string(round);
                service.write(kApp, kGeneral, key, std::to_string(round));
                // sync stands before the && so that it still runs in the rounds after a failed
                // one.
                ok = service.sync() && ok;
            }
            // _exit leaves at once. A return would carry on with the test run in the child,
            // including TearDown, which deletes the folder the other processes are still using.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // WEXITSTATUS means something only for a child that exited by itself, so WIFEXITED is
        // asked first; a crashed child fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniSettingsService reader(path_);
    for (int p = 0; p < kProcesses; ++p)
        for (int round = 0; round < kRounds; ++round) {
            const std::string key = "P" + std::to_string(p) + " R" + std::to_string(round);
            EXPECT_EQ(reader.read(kApp, kGeneral, key, "lost"), std::to_string(round)) << key;
        }
}

TEST_F(IniSettingsServiceTest, ADirectoryWhereTheFileShouldBeFailsTheSaveAndReadsDefaults) {
    // This makes path_ itself a folder. It has to stay empty, because the remove further down
    // deletes a folder only when nothing is in it.
    fs::create_directories(path_);
    IniSettingsService service(path_);
    EXPECT_EQ(service.read(kApp, kGeneral, "Speed", "9"), "9");
    service.write(kApp, kGeneral, "Speed", "4");
    EXPECT_FALSE(service.sync());

    // The staged value is kept: once the way is clear the next sync stores it.
    fs::remove(path_);
    EXPECT_TRUE(service.sync());
    EXPECT_EQ(IniSettingsService(path_).read(kApp, kGeneral, "Speed", "9"), "4");
}

TEST_F(IniSettingsServiceTest, AFolderThatCannotBeMadeFailsTheSave) {
    // A plain file blocks the folder's name, which stops root as well, so this test needs no
    // change of account.
    std::ofstream(root_ / "tavro") << "a file where the folder should be";
    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Speed", "4");
    EXPECT_FALSE(service.sync());
}

// Permissions do not bind root, so as root a check runs in a child that drops to "nobody".
// The child gives 0 for success or the number of the check that failed.
int RunUnprivileged(const fs::path& root, const std::function<int()>& check) {
    // Used both as user id and as group id.
    constexpr uid_t kNobody = 65534;
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        // The child must own the files, because only the owner or root may change permissions, and
        // the checks do so.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (chown(entry.path().c_str(), kNobody, kNobody) != 0) return 100;
        if (chown(root.c_str(), kNobody, kNobody) != 0) return 100;
    }
    const pid_t pid = fork();
    // Codes from 100 up mean that the run itself could not be set up or finished, which keeps them
    // apart from the small numbers of the checks.
    if (pid < 0) return 101;
    if (pid == 0) {
        // The group has to change first: once setuid has given up root, setgid would be refused.
        if (asRoot && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(102);
        _exit(check());
    }
    int status = 0;
    // A child ended by a signal has no exit status and is reported as 103.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 103;
    return WEXITSTATUS(status);
}

TEST_F(IniSettingsServiceTest, AnUnwritableFolderFailsTheSave) {
    {
        IniSettingsService service(path_);
        service.write(kApp, kGeneral, "Speed", "4");
        ASSERT_TRUE(service.sync());
    }
    // An EXPECT that failed in the child would not reach the parent's test result, so the check
    // returns a number and the parent compares it with 0.
    const int failed = RunUnprivileged(root_, [this] {
        // Without write permission no file can be created, renamed or deleted in the folder, while
        // the old file can still be found and read.
        fs::permissions(root_ / "tavro", fs::perms::owner_read | fs::perms::owner_exec);
        IniSettingsService service(path_);
        service.write(kApp, kGeneral, "Speed", "5");
        if (service.sync()) return 1;
        if (service.read(kApp, kGeneral, "Speed", "") != "5") return 2;  // still staged
        if (fileText().find("Speed=4") == std::string::npos) return 3;
        return 0;
    });
    EXPECT_EQ(failed, 0) << "1: sync reported success, 2: staged value lost, 3: file changed";
}

// A file that cannot be read cannot be merged: replacing it would drop every key in it.
TEST_F(IniSettingsServiceTest, AnUnreadableFileReadsAsDefaultsAndIsNotOverwritten) {
    writeFile("[Orvanel Tavro SS - Settings - General]\nBlue=0\n");
    const int failed = RunUnprivileged(root_, [this] {
        // Only the file is closed. The folder stays writable, so renaming a new file over this one
        // would work, and the refusal has to come from the failed read.
        fs::permissions(path_, fs::perms::none);
        IniSettingsService service(path_);
        if (service.read(kApp, kGeneral, "Blue", "1") != "1") return 1;
        service.write(kApp, kGeneral, "Speed", "5");
        if (service.sync()) return 2;
        // Reading is allowed again just so that fileText can see what the file holds; the owner
        // may do this even with no permissions left.
        fs::permissions(path_, fs::perms::owner_read);
        if (fileText().find("Blue=0") == std::string::npos) return 3;
        return 0;
    });
    EXPECT_EQ(failed, 0) << "1: read not the default, 2: sync reported success, 3: file replaced";
}

// name becomes the last part of the test's name, so googletest needs it to be unique and made of
// letters, digits or underscores.
struct DamagedFile {
    const char* name;
    std::string content;
};

class DamagedFileTest : public IniSettingsServiceTest,
                        public ::testing::WithParamInterface<DamagedFile> {};

// Whatever the file holds, reading gives values or defaults, and a save adds its key and keeps
// every byte that was there.
TEST_P(DamagedFileTest, ReadsWithoutCrashingAndASaveKeepsTheFile) {
    writeFile(GetParam().content);
    {
        IniSettingsService service(path_);
        (void)service.read(kApp, kGeneral, "Text TotSec", "30");
        (void)service.read(kApp, kGeneral, "Blue", "1");
        service.write(kApp, kGeneral, "Speed", "6");
        EXPECT_TRUE(service.sync());
    }
    EXPECT_EQ(IniSettingsService(path_).read(kApp, kGeneral, "Speed", ""), "6");
    // Comparing the first bytes shows that the save only added text at the end. "Truncated" stops
    // in the middle of a line, so the new key must begin on a line of its own, or it would become
    // part of the value 18.
    EXPECT_EQ(fileText().substr(0, GetParam().content.size()), GetParam().content);
}

// The factor is odd, so each run of 256 bytes holds every byte value once, zero and line break
// included, and 4096 bytes hold 16 such runs. The largest product, 4095 * 7919, is about 32
// million and fits an int.
std::string Binary() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919) % 256));
    return bytes;
}

// The doubled backslashes in "BadVariant" put the characters \0 and \xff into the file as text. A
// real zero byte in the literal would end the content there, whereas Binary() builds a std::string
// and can hold zeros.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"Truncated", "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\nText%20TotSec=18"},
        DamagedFile{"TruncatedHeader", "[Orvanel%20Tavro%20SS%20-%20Sett"},
        DamagedFile{"Binary", Binary()},
        DamagedFile{"NoEquals", "[Orvanel Tavro SS - Settings - General]\nText TotSec\n=\n==\n"},
        DamagedFile{"BadEscapes", "[Orvanel Tavro SS - Settings - General]\nText%ZZTotSec=%\n\\x=\"\n"},
        DamagedFile{"BadVariant", "[Orvanel Tavro SS - Settings - General]\nBlue=@Variant(\\0\\xff\nText TotSec=@Rect(1 2 3 4)\n"},
        DamagedFile{"Empty", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Values are text: nothing in them is taken for an object of some other type.
TEST_F(IniSettingsServiceTest, ValuesReadAsTheirTextAndTheLastDuplicateWins) {
    writeFile("[Orvanel Tavro SS - Settings - General]\n"
              "Text TotSec=45\n"
              "Text TotSec=50\n"
              "Blue=@Rect(1 2 3 4)\n"
              "Red=1, 0\n"
              "White=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QImage)\n"
              "Green=1\n"
              "Cyan=");
    IniSettingsService service(path_);
    EXPECT_EQ(service.read(kApp, kGeneral, "Text TotSec", "30"), "50");
    EXPECT_EQ(service.read(kApp, kGeneral, "Blue", "default"), "@Rect(1 2 3 4)");
    EXPECT_EQ(service.read(kApp, kGeneral, "Red", "default"), "1, 0");
    // Just the nine characters of "@Variant(" are compared, which leaves open how the escapes
    // after them are read.
    EXPECT_EQ(service.read(kApp, kGeneral, "White", "default").substr(0, 9), "@Variant(");
    EXPECT_EQ(service.read(kApp, kGeneral, "Green", "default"), "1");
    // A key with nothing after the equals sign counts as present, so the default is not used. It
    // is also the last line and has no line break.
    EXPECT_EQ(service.read(kApp, kGeneral, "Cyan", "default"), "");
}

// A save writes the keys it was given and nothing else: comments, blank lines, the order, other
// sections and bytes that are not UTF-8 all stay.
TEST_F(IniSettingsServiceTest, ASaveChangesOnlyTheLinesOfItsKeys) {
    // The literal is split before the 7 because a hex escape takes in all hex digits that follow
    // it, so \xfe7 would be a single escape.
    const std::string before = "; Tavro, edited by hand\n\n"
                               "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\n"
                               "Speed=\xff\xfe" "7\n"
                               "Blue=1\n"
                               "Red=1\n\n"
                               "[\xc0\xafsec]\nkey=\xc3\x28\n";
    writeFile(before);
    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Blue", "0");
    service.write(kApp, kGeneral, "Cyan", "1");
    ASSERT_TRUE(service.sync());
    std::string after = before;
    // "Blue=1\nRed=1\n" is 7 + 6 = 13 characters. Blue changes where it stands, and the new key
    // Cyan goes after the section's last key, ahead of the blank line that separates the next
    // section.
    after.replace(after.find("Blue=1\nRed=1\n"), 13, "Blue=0\nRed=1\nCyan=1\n");
    EXPECT_EQ(fileText(), after);
}

// As root, a link to another account's file is what an attacker would leave: a save through it
// would hand the file to root and replace what it held.
TEST_F(IniSettingsServiceTest, ASaveNeverWritesThroughALink) {
    const fs::path target = root_ / "someone-elses.ini";
    testing::WriteTextFile(target.string(), "[theirs]\nkey=value\n");
    constexpr uid_t kNobody = 65534;
    // As root the target gets a different owner, so that a save which took it over would show in
    // st_uid below. Other users run the test with a target of their own.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
    }
    fs::create_directories(fs::path(path_).parent_path());
    fs::create_symlink(target, path_);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Speed", "4");
    EXPECT_FALSE(service.sync());
    EXPECT_NE(service.syncFailure().find("symbolic link"), std::string::npos) << service.syncFailure();
    // Renaming a new file over the link would leave the target alone but destroy the link. For the
    // target, the text below rules out a write in place, and the inode number a replacement.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(testing::ReadTextFile(target.string()), "[theirs]\nkey=value\n");
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(IniSettingsServiceTest, RootNeverReplacesAFileOfAnotherAccount) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can write where another account's file is";
    writeFile("[Orvanel Tavro SS - Settings - General]\nBlue=0\n");
    // Just the file changes hands while its folder remains root's, so the refusal must come from
    // the owner of the file itself.
    ASSERT_EQ(chown(path_.c_str(), 65534, 65534), 0);
    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Blue", "1");
    EXPECT_FALSE(service.sync());
    EXPECT_NE(service.syncFailure().find("belongs to the user account \"nobody\""), std::string::npos)
        << service.syncFailure();
    struct stat after {};
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(fileText(), "[Orvanel Tavro SS - Settings - General]\nBlue=0\n");
}

// `sudo -E tavro /c` on a first run: root would leave a folder and a file of root's in the
// user's home, which the user could then not save to.
TEST_F(IniSettingsServiceTest, RootNeverWritesInAFolderOfAnotherAccount) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can write in another account's folder";
    const fs::path folder = fs::path(path_).parent_path();
    // While the folder is missing, its parent is the one whose owner counts, so the parent must
    // belong to the other account too.
    ASSERT_EQ(chown(root_.c_str(), 65534, 65534), 0);
    // The order matters: the second round creates the folder and nothing removes it, so the
    // missing folder has to come first.
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "the folder exists" : "the folder is still to be made");
        if (folderExists) {
            fs::create_directories(folder);
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
        IniSettingsService service(path_);
        service.write(kApp, kGeneral, "Blue", "1");
        EXPECT_FALSE(service.sync());
        EXPECT_NE(service.syncFailure().find("belongs to the user account \"nobody\""), std::string::npos)
            << service.syncFailure();
        // A refused save must not have made the folder on its way, nor left a lock or temporary
        // file in one that was there.
        EXPECT_EQ(fs::exists(folder), folderExists);
        EXPECT_TRUE(!folderExists || fs::is_empty(folder));
    }
}

// The lock is the kernel's and dies with its holder, so a lock file that says who once held it
// (here a live process, as a reused PID would) stops nothing; a lock really held stops a save
// for at most about a second, and the failure says why.
TEST_F(IniSettingsServiceTest, OnlyALockReallyHeldStopsASaveAndOnlyForASecond) {
    writeFile("[Orvanel Tavro SS - Settings - General]\nBlue=0\n");
    std::ofstream(path_ + ".lock") << getpid() << "\ntavro\n" << "localhost\n";
    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Red", "0");
    EXPECT_TRUE(service.sync()) << service.syncFailure();
    EXPECT_FALSE(fs::exists(path_ + ".lock"));

    // flock ties a lock to the open file and not to the process, so this descriptor shuts out the
    // service although both are in the same process.
    const int held = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    service.write(kApp, kGeneral, "Red", "1");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(service.sync());
    const auto waited = std::chrono::steady_clock::now() - started;
    // Shows that the save kept trying for a while instead of giving up at the first refusal; 900
    // ms leaves some room below the full second.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_NE(service.syncFailure().find("Another program"), std::string::npos) << service.syncFailure();
    EXPECT_NE(fileText().find("Red=0"), std::string::npos);
    // Closing the only descriptor releases the lock. The lock file itself stays, and the next sync
    // has to cope with it.
    close(held);
    EXPECT_TRUE(service.sync()) << "the staged value is stored once the lock is free";
    EXPECT_NE(fileText().find("Red=1"), std::string::npos);
}

TEST_F(IniSettingsServiceTest, TemporariesOfAKilledWriterGoAtTheNextSave) {
    writeFile("[Orvanel Tavro SS - Settings - General]\nBlue=0\n");
    const std::string left = path_ + ".AbC12x";
    // ".backup" has six characters after the dot, just like the leftover ".AbC12x", so length
    // alone must not mark a file for deletion. ".bak" is shorter, and ".AbC12xy" is one character
    // too long.
    const std::vector<std::string> kept = {path_ + ".backup", path_ + ".bak", path_ + ".AbC12xy"};
    testing::WriteTextFile(left, "[half");
    for (const auto& file : kept) testing::WriteTextFile(file, "mine");
    IniSettingsService service(path_);
    service.write(kApp, kGeneral, "Red", "0");
    ASSERT_TRUE(service.sync());
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
        present.insert(entry.path().string());
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert(path_);
    // The whole folder is compared, so a lock file or temporary left by this save would fail the
    // test as well.
    EXPECT_EQ(present, expected) << "the killed writer's file goes, the user's files and no new one stay";
}

TEST(UserSettingsPathTest, FollowsXdgConfigHomeAndFallsBackToHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // variable changes.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/tavro-xdg-example", 1);
    EXPECT_EQ(IniSettingsService::UserSettingsPath(), "/tmp/tavro-xdg-example/tavro/tavro.ini");
    unsetenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    EXPECT_EQ(IniSettingsService::UserSettingsPath(), home + "/.config/tavro/tavro.ini");
    // If the variable was not set at the start, the unsetenv above has already brought that state
    // back.
    if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace tavro
