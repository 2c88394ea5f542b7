// The settings file under the real program (`tavro /c`, driven with keys): OK changes only the
// lines of the values it writes; a save through a link to another account's file, or while
// another writer holds the lock, is refused with a warning and leaves every file as it was, and
// the dialog answers throughout.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "dialog_run.h"
#include "platform/portable/ini_escapes.h"
#include "program_run.h"

namespace tavro::reliability {
namespace {

constexpr milliseconds kMessageAppears{5000};

// A file as people leave it: comments, blank lines, plain blanks and other cases in names,
// another program's section with bytes that are not UTF-8, a value that looks like a Qt object,
// CR LF lines among LF ones, and no line ending at the end.
const std::string kHandEdited =
    "; Tavro settings, kept by hand\n"
    "\n"
    "[Orvanel%20Tavro%20SS%20-%20App%20General]\n"
    "Version=1.0 ; the old one\n"
    "App%20Path=/old/place\n"
    "\n"
    "[Orvanel Tavro SS - Settings - General]\n"
    "Text TotSec = 45\n"
    "blue=0\n"
    "\n"
    "[\xc0\xaf" "another program]\n"
    "name=\xff\xfe" "7\n"
    "picture=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQImage)\n"
    "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\r\n"
    "Speed=3\r\n"
    "; the end, without a line ending";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The program's folder as the dialog stores it.
std::string ProgramFolder() { return fs::canonical(ProgramBinary()).parent_path().string(); }

TEST(SettingsFile, OkRewritesOnlyTheLinesOfTheValuesItWrites) {
    UserFolders folders;
    folders.writeSettings(kHandEdited);
    DialogRun dialog(folders);
    ASSERT_TRUE(dialog.opened()) << "the dialog did not open";
    dialog.press("Return");
    ASSERT_TRUE(dialog.program().endsWithin(milliseconds(5000)));
    EXPECT_EQ(dialog.program().status(), 0);
    // Nothing was edited: OK writes the application record alone.
    const std::string expected =
        Replaced(Replaced(kHandEdited, "Version=1.0 ; the old one", "Version=2.0"),
                 "App%20Path=/old/place", "App%20Path=" + EncodeIniValue(ProgramFolder()));
    EXPECT_EQ(FileBytes(folders.settingsFile()), expected);
}

// A link in place of the file, to a file of another account: what `sudo -E tavro /c` would
// meet if someone had put it there.
TEST(SettingsFile, AsRootOkRefusesALinkToAnotherAccountsFileAndSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, who could write another account's file";
    UserFolders folders;
    const fs::path target = folders.root.path() / "someone-elses.conf";
    std::ofstream(target) << "their own settings\n";
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    fs::create_directories(folders.settingsFile().parent_path());
    fs::create_symlink(target, folders.settingsFile());

    DialogRun dialog(folders);
    ASSERT_TRUE(dialog.opened()) << "the dialog did not open";
    dialog.press("Return");
    ASSERT_TRUE(WaitUntil([&] { return dialog.messageShown(); }, kMessageAppears)) << "no warning";
    tavro::xtest::Screenshot("settings_file_link_refused");
    dialog.pressInMessage("Return");
    ASSERT_TRUE(WaitUntil([&] { return !dialog.messageShown(); }, kMessageAppears));
    EXPECT_TRUE(dialog.program().running()) << "the dialog closed as if it had saved";
    dialog.press("Escape");
    ASSERT_TRUE(dialog.program().endsWithin(milliseconds(5000)));
    EXPECT_EQ(dialog.program().status(), 0);

    EXPECT_TRUE(fs::is_symlink(folders.settingsFile()));
    EXPECT_EQ(FileBytes(target), "their own settings\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u) << "the file was handed to root";
}

// The lock file names a live process called tavro, as one left by a writer killed long ago does
// once its number is reused: that stops nothing. A lock really held stops OK, which shows the
// warning after about a second; the dialog answers, and OK saves once the lock is free.
TEST(SettingsFile, OnlyALockReallyHeldStopsOkAndTheDialogAnswersMeanwhile) {
    UserFolders folders;
    folders.writeSettings(kHandEdited);
    DialogRun dialog(folders);
    ASSERT_TRUE(dialog.opened()) << "the dialog did not open";
    const std::string lockPath = folders.settingsFile().string() + ".lock";
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::ofstream(lockPath) << dialog.program().pid() << "\ntavro\n" << host << "\n";
    const int held = ::open(lockPath.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const auto pressed = Clock::now();
    dialog.press("Return");
    ASSERT_TRUE(WaitUntil([&] { return dialog.messageShown(); }, kMessageAppears)) << "no warning";
    std::printf("the warning came %lld ms after OK\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - pressed).count()));
    tavro::xtest::Screenshot("settings_file_lock_held");
    dialog.pressInMessage("Return");
    ASSERT_TRUE(WaitUntil([&] { return !dialog.messageShown(); }, kMessageAppears));
    EXPECT_EQ(FileBytes(folders.settingsFile()), kHandEdited);

    ::close(held);  // the lock file stays, still naming the live dialog
    dialog.press("Return");
    ASSERT_TRUE(dialog.program().endsWithin(milliseconds(5000))) << "OK did not save once the lock was free";
    EXPECT_EQ(dialog.program().status(), 0);
    EXPECT_NE(FileBytes(folders.settingsFile()).find("\nVersion=2.0\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(lockPath));
}

}  // namespace
}  // namespace tavro::reliability
