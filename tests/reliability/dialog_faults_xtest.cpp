// The real settings dialog (its Qt form over the real INI file) given damaged settings files,
// a file it cannot replace, and a current folder that holds a help document of someone else's:
// it opens, never crashes, reports a failed save instead of closing as if it had saved, and
// opens only its own help.

#include "platform/qt/settings_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "platform/posix/ini_settings_service.h"
#include "platform/qt/up_down_arrows.h"
#include "platform/linux/linux_system_layer.h"
#include "platform/x11/x11_screen_facts.h"
#include "program_run.h"

// Takes the addresses the dialog hands to the desktop, instead of a browser.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls this by its name, given as a string to setUrlHandler, so it has to stay a slot or
    // otherwise invokable and keep its QUrl parameter.
    void open(const QUrl& url) { urls.append(url); }
};

namespace tavro::reliability {
namespace {

using dialog::ControlId;
using dialog::Tab;

// Creates the one QApplication on the first call and hands the same one to each later test.
// QApplication keeps references to argc and argv, so these are static and outlive the call.
QApplication& App() {
    static int argc = 1;
    static char name[] = "dialog_faults_xtest";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);  // kept to the end: Qt dislikes late teardown
    return *app;
}

// The form is given the folder of the built program, not that of this test's own executable.
QString ProgramFolder() {
    return QFileInfo(QString::fromStdString(ProgramBinary())).absolutePath();
}

std::string EveryKey(const std::string& value) {
    std::string text = "[Orvanel Tavro SS - Settings - General]\n";
    for (const char* key : {"Text TotSec", "Text Sec", "Text Min Idx", "Color TotSec", "Color Sec",
                            "Color Min Idx", "Blue", "Green", "Red", "White", "Yellow", "Cyan",
                            "Magenta"}) {
        text += std::string(key) + "=" + value + "\n";
    }
    text += "[Orvanel Tavro SS - Settings - Advanced]\n";
    for (const char* key : {"Speed", "Viewport", "3D Effect", "Reduce", "Auto Res"}) {
        text += std::string(key) + "=" + value + "\n";
    }
    return text;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// Changes to anything but the settings folder itself, whose time a save's lock file moves.
std::vector<std::string> FileChanges(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::vector<std::string> lines;
    for (const auto& line : Differences(before, after)) {
        // The rfind from position 0 is a test for a prefix, so just the line about the folder
        // itself is dropped; lines about the files in it stay. The text has to match what
        // Differences writes.
        if (line.rfind("changed: tavro (dir ", 0) != 0) lines.push_back(line);
    }
    return lines;
}

class DialogFaults : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    // Builds the dialog from whatever the settings file holds at this moment, so a test prepares
    // its files and permissions first. The store works on the service and the form on the store,
    // hence the order.
    dialog::SettingsForm& open() {
        service = std::make_unique<IniSettingsService>(folders.settingsFile().string());
        store = std::make_unique<SettingsStore>(*service, settings, system, "/opt/tavro/bin");
        form = std::make_unique<dialog::SettingsForm>(
            *store, settings, system,
            dialog::DialogConfiguration{"https://www.example.com/tavro", "support@example.com",
                                        folders.settingsFile().string(),
                                        "Check that its folder exists."},
            ProgramFolder());
        form->show();
        // Clicks need a window that is really on screen. This is EXPECT and not ASSERT because
        // ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }
    void click(ControlId id) {
        QWidget* widget = form->widget(id);
        // Clicks near the left edge, at half height: a check box reacts only on its indicator and
        // label, and the middle of a wide one can lie beyond both.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }
    void selectTab(Tab tab) {
        QTabBar* bar = form->tabs()->tabBar();
        // The cast relies on the values of Tab being the positions of the tabs in the bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(tab)).center());
    }
    // Every message box that opens from now on is read and answered with OK.
    void answerMessageBoxes() {
        // A modal box runs its own event loop, and the click that opened it does not return until
        // it closes. A timer still fires in that loop, so it can answer the box from inside. As a
        // child of the form it ends with the form.
        auto* timer = new QTimer(form.get());
        QObject::connect(timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warnings.append(box->text());
                box->accept();
            }
        });
        timer->start(30);
    }
    // OK, then whether the dialog closed as after a save.
    bool okCloses() {
        // This has to come before the click, which might otherwise wait for ever on a message box
        // that nobody answers.
        answerMessageBoxes();
        click(ControlId::cmdOk);
        // Lets events still pending after the click be handled before the form's visibility is
        // judged.
        QTest::qWait(100);
        return !form->isVisible();
    }

    // The order of these members matters: system takes the address of screens, and destruction
    // runs backwards, so the form goes before the store, the store before the service, and all
    // three before the settings and system they were given.
    UserFolders folders;
    X11ScreenFacts screens;
    LinuxSystemLayer system{&screens};
    SaverSettings settings;
    std::unique_ptr<IniSettingsService> service;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<dialog::SettingsForm> form;
    // The texts of the boxes answered so far, in order. Tests use the count to tell a silent save
    // from a reported failure.
    QStringList warnings;
};

struct DamagedFile {
    const char* name;
    std::function<void(const UserFolders&)> prepare;
};

void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.name; }

std::string Junk(std::size_t size) {
    // The fixed seed gives the same bytes in each run.
    std::mt19937 generator(3);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// The value -32769 is one below the least a signed 16-bit field holds. Truncated keeps 200 of 270
// bytes: the General section takes 178, so the cut falls 22 characters into the heading of the
// Advanced section.
const DamagedFile kDamagedFiles[] = {
    {"EveryKeyGarbage", [](auto& f) { f.writeSettings(EveryKey("zz9!~")); }},
    {"EveryKeyHuge", [](auto& f) { f.writeSettings(EveryKey("99999999999999999999")); }},
    {"EveryKeyNegative", [](auto& f) { f.writeSettings(EveryKey("-32769")); }},
    {"EveryKeyEmpty", [](auto& f) { f.writeSettings(EveryKey("")); }},
    {"Truncated", [](auto& f) { f.writeSettings(EveryKey("3").substr(0, 200)); }},
    {"BinaryJunk", [](auto& f) { f.writeSettings(Junk(32 * 1024)); }},
};

// The parameter comes through WithParamInterface because DialogFaults already derives from Test;
// TestWithParam would bring in a second Test base.
class DamagedFileInTheDialog : public DialogFaults,
                               public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileInTheDialog, OpensShowsBothTabsAndOkSavesAWholeFile) {
    GetParam().prepare(folders);
    open();
    selectTab(Tab::Advanced);
    // One picture is enough; it shows what the Advanced tab makes of a file with no readable
    // structure.
    if (std::string(GetParam().name) == "BinaryJunk") {
        form->grab().save(QString::fromStdString(ScreenshotFolder() + "/dialog_binary_junk_advanced.png"));
    }
    ASSERT_TRUE(okCloses()) << "OK did not close: " << warnings.join(" | ").toStdString();
    EXPECT_TRUE(warnings.isEmpty());
    // What the save left reads back.
    IniSettingsService saved(folders.settingsFile().string());
    // None of the damaged files is written with a Version key, and the fallback here is empty, so
    // 2.0 can only come from the save. A new service reads it, so the answer comes from the file
    // and not from the dialog's memory.
    EXPECT_EQ(saved.read("Orvanel Tavro SS", "App General", "Version", ""), "2.0");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFileInTheDialog, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DialogFaults, ADirectoryWhereTheFileShouldBeIsAFailedSaveThatIsReported) {
    fs::create_directories(folders.settingsFile());
    open();
    selectTab(Tab::Advanced);
    EXPECT_FALSE(okCloses()) << "the dialog closed as if it had saved";
    // Fatal, because the next line takes the first warning and there has to be one.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QString::fromStdString(folders.settingsFile().string())))
        << warnings.front().toStdString();
    EXPECT_TRUE(fs::is_directory(folders.settingsFile())) << "the directory is not ours to remove";
}

TEST_F(DialogFaults, AnUnwritableSettingsFolderIsAFailedSaveThatIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, where folder permissions do not stop writes";
    folders.writeSettings(EveryKey("1"));
    const auto before = Snapshot(folders.config);
    // Without write permission on the folder the file can still be read, but no lock or
    // replacement file can be created beside it.
    fs::permissions(folders.settingsFile().parent_path(),
                    fs::perms::owner_read | fs::perms::owner_exec);
    open();
    EXPECT_FALSE(okCloses()) << "the dialog closed as if it had saved";
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(FileChanges(before, Snapshot(folders.config)).empty())
        << Lines(FileChanges(before, Snapshot(folders.config)));
}

TEST_F(DialogFaults, AnUnreadableFileIsNeverOverwrittenWithDefaults) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, where permissions do not stop reading";
    folders.writeSettings(EveryKey("1"));
    fs::permissions(folders.settingsFile(), fs::perms::none);
    // Taken after the file has lost its permissions, so that this change is not counted as the
    // dialog's doing.
    const auto before = Snapshot(folders.config);
    open();
    EXPECT_FALSE(okCloses()) << "the dialog closed as if it had saved";
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(FileChanges(before, Snapshot(folders.config)).empty())
        << Lines(FileChanges(before, Snapshot(folders.config)));
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasLine(const std::string& text, const std::string& line) {
    // The added newlines let the first and last lines match like the others, and only whole lines
    // count: Red=1 is not found in a text that holds Red=10.
    return ("\n" + text + "\n").find("\n" + line + "\n") != std::string::npos;
}

// A colour interval whose count is damaged shows the default; a save after an edit of the
// message interval alone leaves the stored colour interval as it was.
TEST_F(DialogFaults, ADamagedColourIntervalIsNeverSavedAsAnIntervalNobodySaw) {
    // One short damaged count and one of 3,145,728 characters. The trace shows just the first
    // eight.
    for (const std::string& count : {std::string("abc"), std::string(3 << 20, 'x')}) {
        SCOPED_TRACE(count.substr(0, 8));
        folders.writeSettings("[Orvanel Tavro SS - Settings - General]\nColor%20TotSec=40\nColor%20Sec=" +
                              count + "\n");
        open();
        auto* arrows = qobject_cast<dialog::UpDownArrows*>(form->widget(ControlId::udText));
        ASSERT_NE(arrows, nullptr);
        // The file holds no message interval, so the arrows start from the default, and one step
        // up has to give the 35 expected below.
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        ASSERT_TRUE(okCloses()) << warnings.join(" | ").toStdString();
        const std::string saved = FileText(folders.settingsFile());
        // The failure text is cut to 600 characters because the saved file can hold the count of
        // three million.
        EXPECT_TRUE(HasLine(saved, "Color%20TotSec=40")) << saved.substr(0, 600);
        EXPECT_TRUE(HasLine(saved, "Text%20TotSec=35")) << saved.substr(0, 600);
        EXPECT_TRUE(HasLine(saved, "Color%20Sec=" + count)) << "the stored count was replaced";
    }
}

// Yellow=-1 shows ticked: unticking every other colour and Apply saves Yellow enabled.
TEST_F(DialogFaults, TheColourShownTickedIsTheColourSaved) {
    folders.writeSettings("[Orvanel Tavro SS - Settings - General]\nYellow=-1\n");
    open();
    // White is not clicked although White=0 is expected below: the file does not name it, and it
    // has to start unticked. A click would turn it on.
    for (ControlId box : {ControlId::chkBlue, ControlId::chkGreen, ControlId::chkRed,
                          ControlId::chkCyan, ControlId::chkMagenta}) {
        click(box);
    }
    form->grab().save(QString::fromStdString(ScreenshotFolder() + "/dialog_yellow_only.png"));
    click(ControlId::cmdApply);
    QTest::qWait(100);
    const std::string saved = FileText(folders.settingsFile());
    // Yellow has to come back as 1, the dialog's own form of a ticked box, and not as the -1 that
    // was read.
    for (const char* line : {"Blue=0", "Green=0", "Red=0", "White=0", "Yellow=1", "Cyan=0",
                             "Magenta=0"}) {
        EXPECT_TRUE(HasLine(saved, line)) << line << " in\n" << saved;
    }
}

TEST_F(DialogFaults, HelpIsNeverTakenFromTheCurrentFolder) {
    ScratchFolder current;
    const fs::path planted = current.path() / "tavroscr.html";
    std::ofstream(planted) << "<html>someone else's</html>";
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back below, before the scratch
    // folder goes out of scope. No fatal assertion stands between the two, as one would skip the
    // return.
    fs::current_path(current.path());
    OpenedAddresses opened;
    // From here on Qt passes file addresses to opened instead of the desktop, so the test sees
    // what would have been shown.
    QDesktopServices::setUrlHandler("file", &opened, "open");
    open();
    answerMessageBoxes();
    click(ControlId::cmdHelp);
    QTest::qWait(100);
    // The handler points to a local object, so it has to be removed before that object is
    // destroyed.
    QDesktopServices::unsetUrlHandler("file");
    fs::current_path(before);
    for (const QUrl& url : opened.urls) {
        std::error_code ignored;
        // Compares the files themselves and not their paths, so a link or another spelling of the
        // planted file is caught too. With the error code given, an address whose file does not
        // exist yields false instead of an exception.
        EXPECT_FALSE(fs::equivalent(url.toLocalFile().toStdString(), planted, ignored))
            << "opened the current folder's " << url.toString().toStdString();
    }
    // Exactly one outcome is accepted: doing nothing gives 0, and opening help while also warning
    // gives 2.
    EXPECT_EQ(opened.urls.size() + warnings.size(), 1) << "the help opened, or a warning said why not";
}

}  // namespace
}  // namespace tavro::reliability

#include "dialog_faults_xtest.moc"
