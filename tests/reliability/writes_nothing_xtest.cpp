// The program writes only its settings file, and only from the settings dialog. Each mode runs
// with HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and TMPDIR at fresh folders of
// its own, with a settings file already there; afterwards nothing below them may have
// appeared, gone or changed (the settings file's modification time included), except what the
// dialog's save writes.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/x11/host_window_support.h"
#include "platform/x11/saver_process.h"
#include "dialog_run.h"
#include "program_run.h"

namespace tavro::reliability {
namespace {

using tavro::testing::Hex;
using tavro::testing::HostWindow;
using tavro::testing::XConnection;

// How long a drawing mode stays up after it is seen working, so that a write made during the show
// happens before the folders are compared.
constexpr milliseconds kShowTime{2000};
// There is no application record here, so the dialog's OK has something to add even when nothing
// is edited.
const std::string kSettings =
    "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\nText%20TotSec=5\n"
    "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\nSpeed=9\n";

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// Holds the state the folders had before the program ran. A test starts one mode, waits for it to
// end and then compares, so that writes made on the way out count too.
class WritesNothing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok()) << "no X server";
        folders.writeSettings(kSettings);
        // Far in the past, so that any rewrite shows in the time even within the same second.
        fs::last_write_time(folders.settingsFile(), fs::file_time_type::clock::now() - std::chrono::hours(48));
        // Taken last: a snapshot made before the file was written and back-dated would report the
        // fixture's own work as a change.
        before = Snapshot(folders.root.path());
    }
    // Looks at the folders afresh on each call, so the list printed on a failure comes from a
    // second look.
    std::vector<std::string> changes() { return Differences(before, Snapshot(folders.root.path())); }

    XConnection x;
    UserFolders folders;
    TreeSnapshot before;
};

TEST_F(WritesNothing, TheSaver) {
    tavro::xtest::RunTool("xdotool", {"mousemove", "640", "360"});
    ProgramRun saver({"/s"}, folders.environment());
    ASSERT_TRUE(tavro::xtest::SaverWindowAppears(20000));
    std::this_thread::sleep_for(kShowTime);
    saver.signal(SIGTERM);
    ASSERT_TRUE(saver.endsWithin(milliseconds(2000)));
    EXPECT_TRUE(changes().empty()) << "written:" << Lines(changes());
}

TEST_F(WritesNothing, ThePreview) {
    HostWindow host(x, 10, 10, 152, 112);
    ProgramRun preview({"/p", std::to_string(host.id())}, folders.environment());
    ASSERT_TRUE(WaitUntil([&] { return tavro::testing::CountLitPixels(x.grab(host.id())) > 50; },
                          milliseconds(15000)));
    std::this_thread::sleep_for(kShowTime);
    // The preview gets no signal here: losing the window it draws into must end it.
    host.destroy();
    ASSERT_TRUE(preview.endsWithin(milliseconds(2000)));
    EXPECT_TRUE(changes().empty()) << "written:" << Lines(changes());
}

TEST_F(WritesNothing, TheHostedShowInAWindowAndOnTheRoot) {
    HostWindow host(x, 10, 10, 400, 300);
    for (const bool root : {false, true}) {
        SCOPED_TRACE(root ? "-root" : "-window-id");
        auto environment = folders.environment();
        // With -root the window is named by the environment instead of an argument. Both passes
        // thus draw into the same host window, and one pixel check serves both.
        if (root) environment.emplace_back("XSCREENSAVER_WINDOW", Hex(host.id()));
        ProgramRun show(root ? std::vector<std::string>{"-root"}
                             : std::vector<std::string>{"-window-id", Hex(host.id())},
                        environment);
        // An early exit also ends the wait, so a failed start is reported at once; the assertion
        // after it tells the two apart.
        ASSERT_TRUE(WaitUntil(
            [&] { return tavro::testing::CountLitPixels(x.grab(host.id())) > 100 || !show.running(); },
            milliseconds(15000)));
        ASSERT_TRUE(show.running());
        std::this_thread::sleep_for(kShowTime);
        show.signal(SIGTERM);
        ASSERT_TRUE(show.endsWithin(milliseconds(2000)));
        EXPECT_TRUE(changes().empty()) << "written:" << Lines(changes());
    }
}

TEST_F(WritesNothing, TheDialogClosedWithCancel) {
    DialogRun dialog(folders);
    ASSERT_TRUE(dialog.opened()) << "the dialog did not open";
    dialog.press("Escape");
    ASSERT_TRUE(dialog.program().endsWithin(milliseconds(5000)));
    EXPECT_EQ(dialog.program().status(), 0);
    EXPECT_TRUE(changes().empty()) << "written:" << Lines(changes());
}

TEST_F(WritesNothing, TheDialogsOkWritesOnlyTheSettingsFile) {
    DialogRun dialog(folders);
    ASSERT_TRUE(dialog.opened()) << "the dialog did not open";
    dialog.press("Return");
    ASSERT_TRUE(dialog.program().endsWithin(milliseconds(5000)));
    EXPECT_EQ(dialog.program().status(), 0);
    const std::string settings = fs::relative(folders.settingsFile(), folders.root.path()).string();
    // Taken once, so the loop and the final check judge the same list.
    const auto written = changes();
    bool settingsWritten = false;
    for (const auto& line : written) {
        // The blank after the path matters: without it the prefix would also match a longer name,
        // such as the settings file's path with ".lock" added, and a leftover file would pass.
        if (line.rfind("changed: " + settings.substr(0, settings.rfind('/')) + " ", 0) == 0 ||
            line.rfind("changed: " + settings + " ", 0) == 0) {
            // The folder's line reaches this point as well but must not count as a save, so the
            // file's own line is tested again.
            settingsWritten |= line.rfind("changed: " + settings + " ", 0) == 0;
            continue;  // the file, and its folder, whose entries a save's temporary changes
        }
        ADD_FAILURE() << "written besides the settings file: " << line;
    }
    EXPECT_TRUE(settingsWritten) << "OK saved nothing";
}

}  // namespace
}  // namespace tavro::reliability
