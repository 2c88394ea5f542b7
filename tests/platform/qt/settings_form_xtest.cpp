// The real dialog on real widgets and a real settings file in a private folder.
#include "platform/qt/settings_form.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/up_down_arrows.h"
#include "platform/posix/ini_settings_service.h"
#include "platform/linux/linux_system_layer.h"
#include "platform/x11/x11_screen_facts.h"
#include "support/fake_system_layer.h"
#include "support/text_file.h"

// Takes the addresses the dialog hands to the desktop, instead of a browser or mail program.
class AddressCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival; the links test tells the addresses apart by their position.
    QList<QUrl> urls;
public slots:
    // Found by its name when the handler is registered with QDesktopServices, so it must stay a
    // slot with this name and a single QUrl argument.
    void open(const QUrl& url) { urls.append(url); }
};

namespace tavro::dialog {
namespace {

using C = ControlId;
constexpr std::string_view kApp = "Orvanel Tavro SS";
// Stands for an absent key, which an empty string could not do, since a key may be stored with an
// empty value.
constexpr const char* kMissing = "<missing>";

// Creates the application on the first call and returns the same one afterwards. The arguments are
// static because QApplication keeps references to argc and argv for as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "settings_form_xtest";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it while statics unwind crashes Qt.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The folder of the executable named by TAVRO_BINARY, or that of the test program when the
// variable is unset or empty. It needs the application to exist already, so SetUp comes before it.
QString ProgramFolder() {
    const QByteArray binary = qgetenv("TAVRO_BINARY");
    return binary.isEmpty() ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QString::fromLocal8Bit(binary)).absolutePath();
}

// Builds the dialog on a settings file in a temporary folder. A test first prepares the file and
// picks the system layer, then calls open(), works the widgets and reads the file back with
// stored(). Members are destroyed in reverse order, so the form goes before the store it was
// given, and the store before the service.
class SettingsFormTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // The "tavro" folder is not created here. A test can therefore start without any settings, or
    // put a plain file in its place to make saving fail.
    std::string file = (folder.path() + "/tavro/tavro.ini").toStdString();
    std::unique_ptr<IniSettingsService> service;
    testing::FakeSystemLayer fakeSystem;
    X11ScreenFacts screens;
    // Takes a pointer to screens, which must therefore be declared above it.
    LinuxSystemLayer linuxSystem{&screens};
    // The layer that open() hands to the store and the form. A test that wants the fake one has to
    // redirect this pointer before it calls open().
    SystemLayer* system = &linuxSystem;
    SaverSettings settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<SettingsForm> form;

    // Qt allows no widget before the application object exists.
    void SetUp() override { App(); }

    // Makes a new service, store and form on the same file, so a second call in one test acts like
    // opening the dialog again. The settings member is not reset between the calls. Whatever the
    // dialog should find in the file must be written before this.
    SettingsForm& open() {
        service = std::make_unique<IniSettingsService>(file);
        store = std::make_unique<SettingsStore>(*service, settings, *system, "/opt/tavro/bin");
        form = std::make_unique<SettingsForm>(
            *store, settings, *system,
            DialogConfiguration{"https://www.example.com/tavro", "support@example.com", file,
                                "Check that its folder exists."},
            ProgramFolder());
        form->show();
        // Simulated clicks and keys need a window that is really on the screen, so the tests go on
        // only after it has been exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    // What the file holds now, read by a fresh service as another run of the program would.
    std::string stored(std::string_view section, std::string_view key) {
        IniSettingsService reader(file);
        return reader.read(kApp, section, key, kMissing);
    }
    // Writes one value through a service of its own, before the dialog is opened. A failed ASSERT
    // marks the test as failed but leaves only this helper; the calling test runs on.
    void store_(std::string_view section, std::string_view key, std::string_view value) {
        IniSettingsService writer(file);
        writer.write(kApp, section, key, value);
        ASSERT_TRUE(writer.sync());
    }

    template <typename W>
    W* get(ControlId id) {
        // Gives null when the control is of another class than W. The tests that walk the whole
        // layout use this to pick out the labels.
        return qobject_cast<W*>(form->widget(id));
    }
    void click(ControlId id) {
        QWidget* w = form->widget(id);
        // Six pixels from the left edge is where a check box or radio button has its indicator.
        // The middle of a wide one can lie beyond its text, where Qt ignores the click.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    void selectTab(Tab tab) {
        QTabBar* bar = form->tabs()->tabBar();
        // Goes through the tab bar as a user would. The number of a Tab value is used as the
        // position of its tab, so the two orders must agree.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(tab)).center());
    }
    bool applyEnabled() { return get<QPushButton>(C::cmdApply)->isEnabled(); }
    void screenshot(const char* name) {
        const QByteArray dir = qgetenv("TAVRO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        form->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
    }
    // Answers the next message box with OK and gives back its text.
    std::shared_ptr<QString> answerNextMessageBox() {
        auto text = std::make_shared<QString>();
        // The message box runs its own event loop inside the click that opens it, so the answer
        // must be scheduled before that click. The timer then fires within the box's loop. If no
        // box is open after 50 ms, nothing is accepted and the text stays empty.
        QTimer::singleShot(50, [text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->accept();
            }
        });
        // Still empty at this point; the timer fills it later. Shared ownership keeps the string
        // alive for both the caller and the pending timer, whichever lasts longer.
        return text;
    }
};

TEST_F(SettingsFormTest, FrameLooksAsDesigned) {
    SettingsForm& f = open();
    EXPECT_EQ(f.windowTitle(), "  Screen Saver Settings");
    const double tpp = f.twipsPerPixelX();
    // Twips are 1/1440 inch, so at 96 dots per inch one pixel is 15 twips. The width 6060 then
    // gives 404 pixels, and the height 5124 gives 341.6, rounded to 342.
    auto px = [tpp](int twips) { return static_cast<int>(std::lround(twips / tpp)); };
    EXPECT_EQ(f.size(), QSize(px(6060), px(5124)));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(get<QPushButton>(C::cmdOk)->geometry(), QRect(px(2508), px(4632), px(972), px(348)));
    QTabWidget* tabs = f.tabs();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(3), "About");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(applyEnabled());
    // QFontInfo names the font that Qt really uses after matching, so this also fails where the
    // wanted font is not installed and another one stands in.
    EXPECT_EQ(QFontInfo(get<QLabel>(C::lblMainTitle)->font()).family(), "Liberation Sans");
    // The tab-level controls stand where the layout puts them, measured from the tab control.
    const QPoint txt = get<QLineEdit>(C::txtChgText)->mapTo(tabs, QPoint(0, 0));
    EXPECT_EQ(txt, QPoint(px(2640), px(1116)));
    QSlider* slider = get<QSlider>(C::sldSpeed);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 9);
    EXPECT_FALSE(slider->invertedAppearance());
}

TEST_F(SettingsFormTest, OkAtOnceWritesOnlyTheAppRecord) {
    open();
    click(C::cmdOk);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("App General", "Version"), "2.0");
    EXPECT_EQ(stored("App General", "App Path"), "/opt/tavro/bin");
    // The General tab was on show with its values loaded, yet with no edit its defaults must not
    // appear in the file.
    EXPECT_EQ(stored("Settings - General", "Text TotSec"), kMissing);
    EXPECT_EQ(stored("Settings - Advanced", "Speed"), kMissing);
}

// A tab's save writes its keys and the application record, and not one byte besides.
TEST_F(SettingsFormTest, AnEditAndOkRewriteOnlyTheLinesOfTheKeysSaved) {
    const std::string general = "Text%20TotSec=30\nText%20Sec=30\nText%20Min%20Idx=0\n"
                                "Blue=1\nGreen=1\nRed=1\nWhite=0\nYellow=1\nCyan=1\nMagenta=1\n"
                                "Color%20TotSec=30\nColor%20Sec=30\nColor%20Min%20Idx=0\n";
    // Mixes what a rewrite could easily disturb: comments, blank lines with both kinds of line
    // ending, bytes that are not valid UTF-8, a foreign section, an unknown key and a last line
    // without a newline. The saved keys are all present, so a save has only values to change and
    // no lines to add.
    const std::string before = "; kept by hand\r\n\r\n"
                               "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\n" + general +
                               "; the colours above\n\n"
                               "[\xc0\xaf" "other]\nk=\xff\xfe\n"
                               "[Orvanel%20Tavro%20SS%20-%20App%20General]\nVersion=1.0\n"
                               "App%20Path=/old\nUnknown=@Variant(\\0)";
    testing::WriteTextFile(file, before);
    open();
    click(C::chkWhite);
    click(C::cmdOk);
    ASSERT_FALSE(form->isVisible());
    // The expected file is the old one with three values replaced where they stand. Each searched
    // text occurs once in it, so find() hits the right line, and replace() would throw if one were
    // missing.
    std::string after = before;
    for (const auto& [from, to] : {std::pair{"White=0", "White=1"}, std::pair{"Version=1.0", "Version=2.0"},
                                   std::pair{"App%20Path=/old", "App%20Path=/opt/tavro/bin"}}) {
        after.replace(after.find(from), std::string_view(from).size(), to);
    }
    EXPECT_EQ(testing::ReadTextFile(file), after);
}

TEST_F(SettingsFormTest, AdvancedNeverVisitedIsNeitherReadNorWritten) {
    // A stored speed unlike the default of 9 makes an unwanted write of the defaults visible.
    store_("Settings - Advanced", "Speed", "3");
    open();
    click(C::chkWhite);
    EXPECT_TRUE(applyEnabled());
    click(C::cmdOk);
    EXPECT_EQ(stored("Settings - General", "White"), "1");
    EXPECT_EQ(stored("Settings - Advanced", "Speed"), "3");
    EXPECT_EQ(stored("Settings - Advanced", "Viewport"), kMissing);
    // Neither the stored 3 nor the default 9 has arrived in the settings, so the Advanced tab was
    // not loaded at all.
    EXPECT_EQ(settings.speed, 0) << "the Advanced settings were read";
}

TEST_F(SettingsFormTest, ApplyOnGeneralThenOkWritesBothTabs) {
    open();
    click(C::chkWhite);
    selectTab(Tab::Advanced);
    EXPECT_FALSE(applyEnabled()) << "the first visit marks nothing";
    // One step left from the default speed 9 gives the 8 that is expected in the file at the end.
    QTest::keyClick(get<QSlider>(C::sldSpeed), Qt::Key_Left);
    EXPECT_TRUE(applyEnabled());
    selectTab(Tab::General);
    click(C::cmdApply);
    EXPECT_FALSE(applyEnabled());
    EXPECT_EQ(stored("Settings - General", "White"), "1");
    // Apply saved the tab in front only; the edit on Advanced is still waiting, so the button
    // comes alive again when that tab returns.
    EXPECT_EQ(stored("Settings - Advanced", "Speed"), kMissing);
    selectTab(Tab::Advanced);
    EXPECT_TRUE(applyEnabled());
    // These two tabs hold nothing to save, so the button is grey there even while the Advanced
    // edit is pending.
    for (Tab info : {Tab::Support, Tab::About}) {
        selectTab(info);
        EXPECT_FALSE(applyEnabled());
    }
    QTest::keyClick(&*form, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible()) << "Enter presses OK";
    EXPECT_EQ(stored("Settings - Advanced", "Speed"), "8");
    // Reduce was not edited, but the save of its tab writes it along with the speed, here with its
    // default.
    EXPECT_EQ(stored("Settings - Advanced", "Reduce"), "1");
}

TEST_F(SettingsFormTest, CancelAndTheCloseBoxKeepOnlyWhatWasApplied) {
    open();
    click(C::chkWhite);
    click(C::cmdApply);
    // Cleared after the Apply, so Escape must drop it. The file still has Red=1, which was written
    // together with White.
    click(C::chkRed);
    QTest::keyClick(&*form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Escape presses Cancel";
    EXPECT_EQ(stored("Settings - General", "White"), "1");
    EXPECT_EQ(stored("Settings - General", "Red"), "1");

    open();
    click(C::chkBlue);
    // Closing the window has to act like Cancel: Blue was cleared but not applied, and its stored
    // 1 remains.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("Settings - General", "Blue"), "1");
}

TEST_F(SettingsFormTest, UnitSwitchAndArrowsGiveThirtyMinutes) {
    open();
    auto* unit = get<QComboBox>(C::cboChgText);
    auto* count = get<QLineEdit>(C::txtChgText);
    // A closed list would normally jump to the entry that starts with the typed letter, and "m"
    // would pick the minutes.
    QTest::keyClicks(unit, "m5");
    QTest::keyClicks(count, "99");
    EXPECT_EQ(unit->currentIndex(), 0) << "typing reaches no list";
    EXPECT_EQ(count->text(), "30") << "typing reaches no number box";
    QTest::keyClick(unit, Qt::Key_Down);
    EXPECT_EQ(unit->currentText(), "minutes(s)");
    // A change of unit does not convert the count: 30 seconds become 1 minute, and the way back
    // gives 5 seconds, not 60 and not the earlier 30.
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(settings.textIntervalSeconds, 60);
    QTest::keyClick(unit, Qt::Key_Up);
    EXPECT_EQ(count->text(), "5");
    EXPECT_EQ(settings.textIntervalSeconds, 5);
    unit->setCurrentIndex(1);
    auto* arrows = get<UpDownArrows>(C::udText);
    // From 1, thirty-five clicks would lead to 36; the count must stop at 30.
    for (int i = 0; i < 35; ++i) QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
    EXPECT_EQ(count->text(), "30");
    click(C::cmdApply);
    EXPECT_EQ(stored("Settings - General", "Text Sec"), "30");
    EXPECT_EQ(stored("Settings - General", "Text Min Idx"), "1");
    // The interval is stored in three keys that have to agree: count 30, unit index 1 for minutes,
    // and the total of 30 * 60 = 1800 seconds.
    EXPECT_EQ(stored("Settings - General", "Text TotSec"), "1800");
}

TEST_F(SettingsFormTest, LastColourClearedChecksBlue) {
    open();
    // The six colours that are on by default; White is off already. The last click would leave no
    // colour at all, and then Blue is checked again.
    for (ControlId box : {C::chkBlue, C::chkGreen, C::chkRed, C::chkYellow, C::chkCyan, C::chkMagenta}) {
        click(box);
    }
    for (ControlId box : kColourBoxes) {
        EXPECT_EQ(get<QCheckBox>(box)->isChecked(), box == C::chkBlue);
    }
    // Blue is now the only colour, so clearing it brings it straight back.
    click(C::chkBlue);
    EXPECT_TRUE(get<QCheckBox>(C::chkBlue)->isChecked());
}

TEST_F(SettingsFormTest, DefaultsOnALowEndWindows95Machine) {
    fakeSystem.makeWin95();
    fakeSystem.setMemoryBytes(16 * 1024 * 1024);
    // Must come before open(), which passes this pointer on to the store and the form.
    system = &fakeSystem;
    // The stored values differ from the defaults of this machine, so each default button has
    // something to change. The colour interval is 2 minutes, and 120 is the same in seconds.
    store_("Settings - General", "White", "1");
    store_("Settings - General", "Color Min Idx", "1");
    store_("Settings - General", "Color Sec", "2");
    store_("Settings - General", "Color TotSec", "120");
    store_("Settings - Advanced", "Viewport", "4");
    store_("Settings - Advanced", "Auto Res", "1");
    open();
    EXPECT_EQ(get<QLineEdit>(C::txtChgCol)->text(), "2");
    click(C::cmdGenDef);
    EXPECT_EQ(get<QComboBox>(C::cboChgColor)->currentIndex(), 0);
    EXPECT_EQ(get<QLineEdit>(C::txtChgCol)->text(), "30");
    EXPECT_FALSE(get<QCheckBox>(C::chkWhite)->isChecked());
    selectTab(Tab::Advanced);
    EXPECT_EQ(get<QComboBox>(C::cboScreenSiz)->currentIndex(), 4);
    EXPECT_TRUE(get<QRadioButton>(C::optRes1)->isChecked());
    click(C::cmdAdvDef);
    // The defaults depend on the machine: here 50% of the screen and the third resolution choice,
    // while the damaged value tests on the real system layer expect 70% and the first.
    EXPECT_EQ(get<QComboBox>(C::cboScreenSiz)->currentText(), "50% of Screen");
    EXPECT_TRUE(get<QRadioButton>(C::optRes2)->isChecked());
    EXPECT_EQ(get<QComboBox>(C::cbo3DEffect)->currentText(), "Rotate XYZ and Med Zoom");
    EXPECT_EQ(get<QSlider>(C::sldSpeed)->value(), 9);
    click(C::cmdOk);
    // The list position is what is stored, so "50% of Screen" is 0.
    EXPECT_EQ(stored("Settings - Advanced", "Viewport"), "0");
    EXPECT_EQ(stored("Settings - Advanced", "Auto Res"), "2");
    EXPECT_EQ(stored("Settings - General", "Color TotSec"), "30");
    EXPECT_EQ(stored("Settings - General", "White"), "0");
}

TEST_F(SettingsFormTest, AFailedSaveIsReportedAndOkKeepsTheDialogOpen) {
    // A plain file where the settings folder should be: nothing can be written below it.
    QFile blocker(folder.path() + "/tavro");
    // A file in the way makes the save fail even for root, whom folder permissions would not stop.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open();
    click(C::chkWhite);
    auto text = answerNextMessageBox();
    click(C::cmdApply);
    EXPECT_TRUE(text->contains(QString::fromStdString(file))) << text->toStdString();
    // The edit has not reached the file, so it still counts as pending and the user can try again.
    EXPECT_TRUE(applyEnabled());
    // Each answer serves one box, so the second failure needs its own, again before the click.
    text = answerNextMessageBox();
    click(C::cmdOk);
    EXPECT_FALSE(text->isEmpty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SettingsFormTest, LinksAndHelpGoToTheDesktop) {
    AddressCatcher catcher;
    for (const char* scheme : {"https", "mailto", "file"}) {
        // The handler replaces the desktop's own for the scheme, so no browser, mail program or
        // file viewer starts.
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }
    open();
    click(C::cmdHelp);
    selectTab(Tab::Support);
    click(C::lblWeb);
    click(C::lblEmail);
    // The links open from the keyboard too.
    QTest::keyClick(form->widget(C::lblWeb), Qt::Key_Space);
    QTest::keyClick(form->widget(C::lblEmail), Qt::Key_Return);
    // The registrations last for the whole process and point at catcher, so they must go before it
    // is destroyed at the end of the test.
    for (const char* scheme : {"https", "mailto", "file"}) QDesktopServices::unsetUrlHandler(scheme);
    // Help, web and mail by mouse, then web and mail by key, in this order. ASSERT is needed
    // because the positions 0 to 4 are read below.
    ASSERT_EQ(catcher.urls.size(), 5);
    EXPECT_EQ(catcher.urls[3], catcher.urls[1]);
    EXPECT_EQ(catcher.urls[4], catcher.urls[2]);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_TRUE(catcher.urls[0].path().endsWith("/share/tavro/tavroscr.html"));
    // Not just a well-formed address: the help page must really be there, so the test needs the
    // program's shared files in place.
    EXPECT_TRUE(QFileInfo::exists(catcher.urls[0].toLocalFile()));
    EXPECT_EQ(catcher.urls[1], QUrl("https://www.example.com/tavro"));
    EXPECT_EQ(catcher.urls[2].toString(QUrl::FullyEncoded),
              "mailto:support@example.com?Subject=Tavro%20Screen%20Saver");
}

TEST_F(SettingsFormTest, ScreenshotsOfEveryTab) {
    open();
    screenshot("dialog_general.png");
    selectTab(Tab::Advanced);
    // Once the tab has been shown, the label must hold the system summary and no longer the bare
    // word "Info".
    EXPECT_NE(get<QLabel>(C::lblInfo)->text(), "Info");
    screenshot("dialog_advanced.png");
    selectTab(Tab::Support);
    screenshot("dialog_support.png");
    selectTab(Tab::About);
    screenshot("dialog_about.png");
    // Every label shows its whole text.
    for (const ControlLayout& entry : DialogLayout()) {
        auto* label = get<QLabel>(entry.id);
        // Skips controls that are no labels, and wrapped labels, whose text may be wider than the
        // label; their height is checked in WrappedTextBreaksOnlyBetweenWords.
        if (!label || label->wordWrap()) continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << static_cast<int>(entry.id);
    }
}

// ----- The look -----

// The lowest row of area that holds ink (a dark pixel): the baseline of text without descenders.
int InkBottom(const QImage& image, const QRect& area) {
    // Goes upwards from the bottom, so the first dark pixel found lies in the lowest inked row.
    // Grey runs from 0 for black to 255 for white; the limit of 110 passes over the pale edges of
    // smoothed letters. Without any ink the result is -1.
    for (int y = area.bottom(); y >= area.top(); --y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 110) return y;
        }
    }
    return -1;
}

TEST_F(SettingsFormTest, FrameControlsSitInsideTheBorderWithEvenSpaceAboveAndBelow) {
    open();
    selectTab(Tab::Advanced);  // fills the system summary, the tallest frame content
    for (ControlId frameId : {C::fraColor, C::fraRot, C::fraRes, C::fraSys}) {
        QWidget* frame = form->widget(frameId);
        const QRect inside = frame->contentsRect();
        // Starts empty; uniting an empty rectangle with a child gives the child, so the first one
        // needs no special case.
        QRect block;
        for (const ControlLayout& entry : DialogLayout()) {
            if (entry.parent != frameId) continue;
            const QRect child = form->widget(entry.id)->geometry();
            EXPECT_TRUE(inside.contains(child))
                << "control " << static_cast<int>(entry.id) << " reaches the border of frame "
                << static_cast<int>(frameId);
            block = block.united(child);
        }
        // QRect counts its bottom row as inside, so both gaps are measured alike: a block from 15
        // to 94 within 10 to 99 has 5 rows on either side. One row of difference is allowed, since
        // an odd remainder cannot be halved.
        const int above = block.top() - inside.top();
        const int below = inside.bottom() - block.bottom();
        EXPECT_LE(std::abs(above - below), 1) << "frame " << static_cast<int>(frameId);
    }
}

TEST_F(SettingsFormTest, LabelsShareTheBaselineOfTheNumberBoxBesideThem) {
    open();
    const QImage image = form->grab().toImage();
    const double scale = image.devicePixelRatio();  // 2 on a screen at 200 %
    const QPoint origin = form->mapToGlobal(QPoint(0, 0));
    // Turns a strip of a control into pixels of the grabbed picture. left, width and inset are
    // logical pixels, and inset trims top and bottom. At scale 2, a strip at (10, 20) of 6 x 14
    // becomes (20, 40) with 12 x 28.
    auto area = [&](ControlId id, int left, int width, int inset) {
        QWidget* w = form->widget(id);
        const QPoint at = w->mapToGlobal(QPoint(0, 0)) - origin;
        const QRectF logical(at.x() + left, at.y() + inset, width, w->height() - 2 * inset);
        return QRectF(logical.topLeft() * scale, logical.size() * scale).toRect();
    };
    for (auto [label, box] : {std::pair{C::lblChgText, C::txtChgText}, {C::lblChgColors, C::txtChgCol}}) {
        // The label's first letter, "C", and the box's digits stand on their baselines.
        const int labelBaseline = InkBottom(image, area(label, 0, 6, 0));
        // The inset of 3 keeps the border of the box out of the strip; its dark line would
        // otherwise be taken for the lowest ink.
        const int boxBaseline = InkBottom(image, area(box, 3, form->widget(box)->width() / 2, 3));
        // InkBottom gives -1 when it finds nothing, and two empty strips would then compare as
        // equal.
        EXPECT_GT(labelBaseline, 0);
        EXPECT_EQ(labelBaseline, boxBaseline) << "label " << static_cast<int>(label);
    }
}

TEST_F(SettingsFormTest, WrappedTextBreaksOnlyBetweenWords) {
    open();
    selectTab(Tab::Support);
    for (const ControlLayout& entry : DialogLayout()) {
        auto* label = get<QLabel>(entry.id);
        if (!label || !label->wordWrap()) continue;
        // Laid out as the label lays out plain text: its font, its width, wrapping at words.
        const QString text = label->text();
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line has no length until its width is set, so this must come before textLength()
            // is read.
            line.setLineWidth(label->contentsRect().width());
            // The index of the first character of the next line. The space at which a line wraps
            // still belongs to the line before, so the character at end - 1 must be white space.
            // On the last line end equals the text size and there is no break to check.
            const int end = line.textStart() + line.textLength();
            if (end < text.size()) {
                EXPECT_TRUE(text[end - 1].isSpace() || text[end - 1] == u'\n')
                    << "control " << static_cast<int>(entry.id) << " breaks a word at "
                    << text.left(end).toStdString();
            }
        }
        layout.endLayout();
        // The one extra pixel allows for rounding of the label's height.
        EXPECT_LE(layout.lineCount() * QFontMetrics(label->font()).lineSpacing(),
                  label->height() + 1)
            << "control " << static_cast<int>(entry.id) << " shows all its lines";
    }
}

// ----- Damaged values: a file of valid choices, all unlike the defaults, with one value that
// its control refuses or that does not fit its field. -----

struct DamagedValue {
    // Section and key must be among those HandWrittenFile writes; otherwise the file would stay
    // undamaged and the case would test nothing.
    const char* section;
    const char* key;
    const char* value;
};

// Googletest finds this through the type's namespace and prints "Speed=12" in its messages instead
// of the bytes of the struct.
void PrintTo(const DamagedValue& c, std::ostream* out) { *out << c.key << "=" << c.value; }

// Builds the whole file and puts the damaged value in the place of the valid one. Section and key
// names have plain spaces instead of %20, as somebody typing them would leave them. The valid
// parts agree among themselves: 2 minutes with a total of 120, and 45 seconds with a total of 45.
std::string HandWrittenFile(const DamagedValue& damage) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections{
        {"Settings - General",
         {{"Text TotSec", "120"}, {"Text Sec", "2"}, {"Text Min Idx", "1"}, {"Blue", "1"},
          {"Green", "1"}, {"Red", "0"}, {"White", "1"}, {"Yellow", "1"}, {"Cyan", "0"},
          {"Magenta", "1"}, {"Color TotSec", "45"}, {"Color Sec", "45"}, {"Color Min Idx", "0"}}},
        {"Settings - Advanced",
         {{"Speed", "4"}, {"Viewport", "3"}, {"3D Effect", "5"}, {"Reduce", "4"}, {"Auto Res", "1"}}},
    };
    std::string text;
    for (auto& [section, entries] : sections) {
        text += "[Orvanel Tavro SS - " + section + "]\n";
        for (auto& [key, value] : entries) {
            text += key + "=" + (section == damage.section && key == damage.key ? damage.value : value) + "\n";
        }
    }
    return text;
}

// Some values are merely outside the choices, such as speed 12 on a slider that ends at 9. Others
// are too large for common integer sizes: 40000 and 99999 exceed 32767, and 99999999999 does not
// fit into 32 bits.
const DamagedValue kDamagedValues[] = {
    {"Settings - General", "Text Min Idx", "2"},
    {"Settings - General", "Text TotSec", "99999999999"},
    {"Settings - General", "Red", "3"},
    {"Settings - General", "Cyan", "40000"},
    {"Settings - General", "Color Min Idx", "7"},
    {"Settings - Advanced", "Speed", "12"},
    {"Settings - Advanced", "Speed", "99999"},
    {"Settings - Advanced", "Viewport", "7"},
    {"Settings - Advanced", "3D Effect", "-1"},
    {"Settings - Advanced", "Reduce", "8"},
    {"Settings - Advanced", "Auto Res", "3"},
};

class DamagedValueTest : public SettingsFormTest, public ::testing::WithParamInterface<DamagedValue> {
protected:
    // The damaged file has to be in place before the test calls open(), or the dialog would start
    // from its defaults.
    void SetUp() override {
        SettingsFormTest::SetUp();
        testing::WriteTextFile(file, HandWrittenFile(GetParam()));
    }
    // The conversion to std::string makes this compare the text and not the addresses of two
    // literals.
    bool damaged(const char* key) const { return GetParam().key == std::string(key); }
};

// Googletest accepts only letters, digits and underscores in these names, and each must be unique,
// so the value is part of it: "3D Effect" with -1 becomes 3D_Effect__1.
std::string DamageName(const ::testing::TestParamInfo<DamagedValue>& info) {
    std::string name;
    for (const char c : std::string(info.param.key) + "_" + info.param.value) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

TEST_P(DamagedValueTest, GetDefaultsAndApplyWorkOnBothTabs) {
    open();
    click(C::cmdGenDef);
    EXPECT_EQ(get<QComboBox>(C::cboChgText)->currentText(), "second(s)");
    EXPECT_EQ(get<QLineEdit>(C::txtChgText)->text(), "30");
    // The file holds choices unlike the defaults, so setting the defaults counts as an edit.
    EXPECT_TRUE(applyEnabled());
    click(C::cmdApply);
    selectTab(Tab::Advanced);
    click(C::cmdAdvDef);
    EXPECT_EQ(get<QComboBox>(C::cboScreenSiz)->currentText(), "70% of Screen");
    EXPECT_EQ(get<QComboBox>(C::cbo3DEffect)->currentText(), "Rotate XYZ and Med Zoom");
    EXPECT_EQ(get<QComboBox>(C::cboReduce)->currentText(), "12AM - 6AM");
    EXPECT_TRUE(get<QRadioButton>(C::optRes0)->isChecked());
    EXPECT_EQ(get<QSlider>(C::sldSpeed)->value(), 9);
    click(C::cmdApply);
    EXPECT_FALSE(applyEnabled());
    EXPECT_TRUE(form->isVisible());
    // Defaults followed by Apply must replace the damaged value as well, whichever key it was, so
    // the expected values are the same for all cases.
    for (auto [key, value] : {std::pair{"Text TotSec", "30"}, {"Text Sec", "30"}, {"Text Min Idx", "0"},
                              {"Red", "1"}, {"White", "0"}, {"Cyan", "1"}, {"Color TotSec", "30"},
                              {"Color Min Idx", "0"}}) {
        EXPECT_EQ(stored("Settings - General", key), value) << key;
    }
    for (auto [key, value] : {std::pair{"Speed", "9"}, {"Viewport", "2"}, {"3D Effect", "7"},
                              {"Reduce", "1"}, {"Auto Res", "0"}}) {
        EXPECT_EQ(stored("Settings - Advanced", key), value) << key;
    }
}

TEST_P(DamagedValueTest, EveryOtherChoiceLoadsAndAnApplyKeepsTheDamagedValue) {
    open();
    selectTab(Tab::Advanced);
    // The controls show every valid choice; only the damaged one shows its default.
    EXPECT_EQ(get<QSlider>(C::sldSpeed)->value(), damaged("Speed") ? 9 : 4);
    EXPECT_EQ(get<QComboBox>(C::cboScreenSiz)->currentIndex(), damaged("Viewport") ? 2 : 3);
    EXPECT_EQ(get<QComboBox>(C::cbo3DEffect)->currentIndex(), damaged("3D Effect") ? 7 : 5);
    EXPECT_EQ(get<QComboBox>(C::cboReduce)->currentIndex(), damaged("Reduce") ? 1 : 4);
    EXPECT_EQ(get<QRadioButton>(C::optRes1)->isChecked(), !damaged("Auto Res"));
    // Showing a default in place of a damaged value is no edit; if it were, the button would be on
    // without the user having done anything.
    EXPECT_FALSE(applyEnabled());
    // An edit of a control that loaded, then Apply on each tab.
    QTest::keyClick(get<QComboBox>(C::cboReduce), Qt::Key_Down);
    click(C::cmdApply);
    selectTab(Tab::General);
    // Unit and total belong to one interval, so damage to either drops the stored 2 minutes and
    // shows the default in seconds.
    EXPECT_EQ(get<QComboBox>(C::cboChgText)->currentText(),
              damaged("Text Min Idx") || damaged("Text TotSec") ? "second(s)" : "minutes(s)");
    EXPECT_EQ(get<QLineEdit>(C::txtChgCol)->text(), damaged("Color Min Idx") ? "30" : "45");
    EXPECT_EQ(get<QComboBox>(C::cboChgColor)->currentText(), "second(s)") << "never blank";
    // The file has Red and Cyan at 0, so a checked box here can only come from the default that
    // replaces a damaged value.
    EXPECT_EQ(get<QCheckBox>(C::chkRed)->isChecked(), damaged("Red"));
    EXPECT_EQ(get<QCheckBox>(C::chkCyan)->isChecked(), damaged("Cyan"));
    click(C::chkYellow);
    click(C::cmdApply);
    // The damaged value stays as stored, unless it was the user's own edit or a colour, which
    // the click on Yellow saves as shown with the others.
    const bool colour = damaged("Red") || damaged("Cyan");
    // Reduce was damaged and then moved from its default 1 to 2 by the key. A damaged colour is
    // saved as the checked box that was shown, hence 1. Any other damaged value is still in the
    // file as it was.
    EXPECT_EQ(stored(GetParam().section, GetParam().key),
              damaged("Reduce") ? "2" : colour ? "1" : GetParam().value);
    // The Down key moved the valid choice from 4 to 5, or the default from 1 to 2.
    EXPECT_EQ(stored("Settings - Advanced", "Reduce"), damaged("Reduce") ? "2" : "5");
    EXPECT_EQ(stored("Settings - General", "Yellow"), "0");
    EXPECT_EQ(stored("Settings - General", "White"), "1");
    EXPECT_EQ(stored("Settings - Advanced", "Viewport"), damaged("Viewport") ? "7" : "3");
    EXPECT_EQ(stored("Settings - Advanced", "Auto Res"), damaged("Auto Res") ? "3" : "1");
    if (damaged("Text Min Idx") || damaged("Text TotSec")) {
        // The box showed the default count, but that must not be saved beside a damaged unit or
        // total.
        EXPECT_EQ(stored("Settings - General", "Text Sec"), "2") << "one interval, kept whole";
    }
}

// Runs both tests above for each of the eleven damaged values, 22 in all.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedValueTest, ::testing::ValuesIn(kDamagedValues), DamageName);

// ----- The keyboard -----

class KeyboardTest : public SettingsFormTest {
protected:
    // Puts the keyboard focus on a control of the page now in front. The window has to be active
    // first, or the control would not really get the focus. The Tab reason makes Qt treat it as a
    // move by keyboard.
    void focus(ControlId id) {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->widget(id)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(form->widget(id)->hasFocus());
    }
    int tab() const { return form->tabs()->currentIndex(); }
};

TEST_F(KeyboardTest, TypingIntoAnOpenListChangesNothing) {
    open();
    selectTab(Tab::Advanced);
    auto* list = get<QComboBox>(C::cboReduce);
    focus(C::cboReduce);
    list->showPopup();
    QAbstractItemView* popup = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    // An open list normally searches for what is typed: "6" would move to "6AM - 12PM", and Return
    // would then choose it.
    QTest::keyClicks(popup, "6");
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(list->currentText(), "12AM - 6AM");
    EXPECT_FALSE(applyEnabled());
    // Choosing from the open list still works.
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(list->currentText(), "6AM - 12PM");
}

struct PageKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The step in tab positions, +1 forward or -1 back.
    int direction;
};

TEST_F(KeyboardTest, CtrlTabAndCtrlPageDownTurnPagesFromEveryControlAndChangeNoValue) {
    // Qt reports Shift+Tab as Key_Backtab, so the way back needs its own key code and not just the
    // modifier.
    const PageKey keys[] = {{Qt::Key_Tab, Qt::ControlModifier, +1},
                            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                            {Qt::Key_PageDown, Qt::ControlModifier, +1},
                            {Qt::Key_PageUp, Qt::ControlModifier, -1}};
    open();
    selectTab(Tab::Advanced);
    const std::pair<Tab, ControlId> controls[] = {
        {Tab::General, C::txtChgText}, {Tab::General, C::cboChgText}, {Tab::General, C::chkRed},
        {Tab::General, C::cmdGenDef},  {Tab::Advanced, C::cbo3DEffect},
        {Tab::Advanced, C::sldSpeed},  {Tab::Advanced, C::cboReduce}, {Tab::Advanced, C::optRes0},
        {Tab::General, C::cmdOk}};
    for (const auto& [page, id] : controls) {
        for (const PageKey& k : keys) {
            // The key before has turned the page, so the starting page is restored for each key.
            form->tabs()->setCurrentIndex(static_cast<int>(page));
            focus(id);
            QTest::keyClick(form->widget(id), k.key, k.modifiers);
            // Adding 4 keeps the sum from going negative: back from General is (0 - 1 + 4) % 4 =
            // 3, the About tab, and forward from About comes round to 0.
            EXPECT_EQ(tab(), (static_cast<int>(page) + k.direction + 4) % 4)
                << "from control " << static_cast<int>(id) << ", key " << k.key;
        }
    }
    // Had a page key reached the list or slider with the focus, its value would have moved. These
    // are still the defaults, and neither tab counts as changed.
    EXPECT_EQ(get<QComboBox>(C::cboChgText)->currentIndex(), 0);
    EXPECT_EQ(get<QComboBox>(C::cbo3DEffect)->currentIndex(), 7);
    EXPECT_EQ(get<QComboBox>(C::cboReduce)->currentIndex(), 1);
    EXPECT_EQ(get<QSlider>(C::sldSpeed)->value(), 9);
    EXPECT_FALSE(form->logic().generalChanged());
    EXPECT_FALSE(form->logic().advancedChanged());
    // From an open list too: the list closes unchanged.
    form->tabs()->setCurrentIndex(1);
    focus(C::cboScreenSiz);
    get<QComboBox>(C::cboScreenSiz)->showPopup();
    // Sent to the view of the list, as the open popup takes the keys and not the box below it.
    QTest::keyClick(get<QComboBox>(C::cboScreenSiz)->view(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tab(), 2);
    EXPECT_FALSE(get<QComboBox>(C::cboScreenSiz)->view()->isVisible());
    EXPECT_EQ(get<QComboBox>(C::cboScreenSiz)->currentIndex(), 2);
}

TEST_F(KeyboardTest, TabWalksThePageInReadingOrderThenTheButtons) {
    open();
    selectTab(Tab::Advanced);
    QTest::keyClick(get<QSlider>(C::sldSpeed), Qt::Key_Left);  // so that Apply is on the way
    // Apply appears only under Advanced, where the speed edit is pending; on the other pages it is
    // grey and Tab passes over it. The resolution buttons form one group, which Tab enters at the
    // checked button, so optRes0 stands for them all.
    const std::vector<std::pair<Tab, std::vector<ControlId>>> pages{
        {Tab::General, {C::txtChgText, C::cboChgText, C::chkBlue, C::chkGreen, C::chkRed, C::chkWhite,
                        C::chkYellow, C::chkCyan, C::chkMagenta, C::txtChgCol, C::cboChgColor,
                        C::cmdGenDef, C::cmdHelp, C::cmdOk, C::cmdCancel}},
        {Tab::Advanced, {C::cbo3DEffect, C::cboScreenSiz, C::sldSpeed, C::cboReduce, C::optRes0,
                         C::cmdAdvDef, C::cmdHelp, C::cmdOk, C::cmdCancel, C::cmdApply}},
        {Tab::Support, {C::lblWeb, C::lblEmail, C::cmdHelp, C::cmdOk, C::cmdCancel}},
    };
    for (const auto& [page, order] : pages) {
        selectTab(page);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Each walk starts from the tab bar, which is not in the lists but must be reached again
        // after the last entry.
        form->tabs()->tabBar()->setFocus(Qt::TabFocusReason);
        for (ControlId expected : order) {
            // Sent to whatever has the focus at that moment, so one wrong step also throws off the
            // steps that follow.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), form->widget(expected))
                << "tab " << static_cast<int>(page) << ", expected control " << static_cast<int>(expected);
            if (expected == C::lblWeb) screenshot("dialog_link_focus.png");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form->tabs()->tabBar()) << "the walk comes round";
    }
}

TEST_F(KeyboardTest, WhenApplyGreysItselfTheFocusGoesToOk) {
    open();
    selectTab(Tab::Advanced);
    focus(C::sldSpeed);
    QTest::keyClick(get<QSlider>(C::sldSpeed), Qt::Key_Left);
    // The mouse round saves the edit made above, speed 8. The keyboard round makes one more step,
    // which gives the 7 expected at the end.
    for (bool byKeyboard : {false, true}) {
        if (byKeyboard) {
            QTest::keyClick(get<QSlider>(C::sldSpeed), Qt::Key_Left);
            focus(C::cmdApply);
            QTest::keyClick(form->widget(C::cmdApply), Qt::Key_Space);
        } else {
            click(C::cmdApply);
        }
        ASSERT_FALSE(applyEnabled());
        // When the control with the focus is disabled, Qt by itself passes the focus to the next
        // one in the chain, so the dialog has to direct it to OK.
        ASSERT_EQ(QApplication::focusWidget(), form->widget(C::cmdOk));
        EXPECT_TRUE(form->testAttribute(Qt::WA_KeyboardFocusChange)) << "its focus frame shows";
        if (byKeyboard) screenshot("dialog_after_apply.png");
        // The key that follows reaches OK, not the first list of the page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        // Home in a list picks its first entry, so an index still at 7 shows that the key did not
        // land there.
        EXPECT_EQ(get<QComboBox>(C::cbo3DEffect)->currentIndex(), 7);
    }
    EXPECT_EQ(stored("Settings - Advanced", "Speed"), "7");
}

TEST_F(SettingsFormTest, MessageBoxesUseTheDialogsFont) {
    QFile blocker(folder.path() + "/tavro");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open();
    click(C::chkWhite);
    // Shared with the timer's function, which fills it in while the message box is open.
    auto font = std::make_shared<QFont>();
    // Scheduled before the click on Apply, because that click does not return until the box is
    // closed.
    QTimer::singleShot(50, [font] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The object name Qt itself gives to the label with the message text.
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) *font = label->font();
            box->accept();
        }
    });
    click(C::cmdApply);
    const QFont dialogFont = form->font();
    // Both fonts are compared as Qt resolves them, so two requests that end in the same family
    // count as equal.
    EXPECT_EQ(QFontInfo(*font).family(), QFontInfo(dialogFont).family());
    EXPECT_DOUBLE_EQ(font->pointSizeF(), dialogFont.pointSizeF());
}

}  // namespace
}  // namespace tavro::dialog

#include "settings_form_xtest.moc"
