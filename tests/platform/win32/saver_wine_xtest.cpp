// tavro.scr as Windows starts it, under Wine on the test's own 1280 x 720 X server.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <memory>

#include "wine_session.h"

namespace tavro::winetest {
namespace {

struct Lit {
    QRect bounds;
    int count = 0;
    int redMost = 0, greenMost = 0, blueMost = 0;  // pixels whose strongest channel it is
};

// The lit pixels of a screenshot: everything the text draws on the black screen.
Lit FindLit(const QImage& image) {
    Lit lit;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            if (std::max({r, g, b}) < 40) continue;
            lit.bounds = lit.bounds.united(QRect(x, y, 1, 1));
            ++lit.count;
            if (r > g && r > b) ++lit.redMost;
            if (g > r && g > b) ++lit.greenMost;
            if (b > r && b > g) ++lit.blueMost;
        }
    }
    return lit;
}

class WineSaver : public WineSessionTest {
protected:
    void SetUp() override {
        WineSessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(session->importSettings({}, {}));
    }

    static int xdotool(const QStringList& arguments) {
        return session->runTool("xdotool", arguments);
    }
    // Every saver window, shown or not yet.
    static int saverWindows(const QStringList& only = {}) {
        const QString found = session->toolOutput(
            "xdotool", QStringList{"search"} + only + QStringList{"--name", "^Calderin Tavro Main$"});
        return found.split('\n', Qt::SkipEmptyParts).size();
    }
    // A window exists well before the show is up; once it is shown the show takes input.
    static bool saverWindowAppears(int timeoutMs = 10000) {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (saverWindows({"--onlyvisible"}) > 0) return true;
            Pause(50);
        }
        return false;
    }
    static std::unique_ptr<QProcess> startSaver(const QStringList& arguments = {"/s"}) {
        return session->start(Scr(), arguments);
    }
    static bool endsWithin(QProcess& process, int milliseconds) {
        return process.waitForFinished(milliseconds) &&
               process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    static QImage screenshot(const QString& name) {
        const QString path = ScreenshotPath(name);
        session->runTool("import", {"-window", "root", path});
        return QImage(path);
    }

};

enum class Input { Key, ShiftAlone, Click, WheelDown, WheelLeft, PointerMove };

class WineSaverInput : public WineSaver, public ::testing::WithParamInterface<Input> {};

TEST_P(WineSaverInput, EndsTheShow) {
    xdotool({"mousemove", "600", "300"});
    auto saver = startSaver();
    ASSERT_TRUE(saverWindowAppears());
    Pause(1000);
    ASSERT_EQ(saver->state(), QProcess::Running) << "the show ended by itself";
    switch (GetParam()) {
        case Input::Key: xdotool({"key", "a"}); break;
        case Input::ShiftAlone: xdotool({"key", "shift"}); break;
        case Input::Click: xdotool({"click", "1"}); break;
        // X buttons 5 and 6 reach the program as WM_MOUSEWHEEL and WM_MOUSEHWHEEL; the
        // pointer's place is taken first, so that nothing but the wheel can end the show.
        case Input::WheelDown:
        case Input::WheelLeft:
            xdotool({"mousemove", "601", "300"});
            Pause(300);
            ASSERT_EQ(saver->state(), QProcess::Running) << "the first movement ended the show";
            xdotool({"click", GetParam() == Input::WheelDown ? "5" : "6"});
            break;
        case Input::PointerMove:
            // The first movement only takes the pointer's place; the next one ends the show.
            xdotool({"mousemove", "640", "360"});
            Pause(200);
            xdotool({"mousemove", "700", "400"});
            break;
    }
    EXPECT_TRUE(endsWithin(*saver, 5000));
    EXPECT_EQ(saverWindows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, WineSaverInput,
                         ::testing::Values(Input::Key, Input::ShiftAlone, Input::Click,
                                           Input::WheelDown, Input::WheelLeft,
                                           Input::PointerMove));

// A desktop has some other window in front, with the keyboard focus, when the saver starts;
// the saver takes both, so that a key ends it as surely as a click does.
TEST_F(WineSaver, AKeyEndsTheShowStartedWhileAnotherWindowHadTheFocus) {
    auto other = session->start("notepad", {});
    QString window;
    for (int waited = 0; window.isEmpty() && waited < 10000; waited += 100) {
        window = session->toolOutput("xdotool", {"search", "--onlyvisible", "--name", "Notepad"})
                     .section('\n', 0, 0);
        if (window.isEmpty()) Pause(100);
    }
    ASSERT_FALSE(window.isEmpty()) << "no other window to put in front";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"mousemove", "600", "300"});
    auto saver = startSaver();
    ASSERT_TRUE(saverWindowAppears());
    Pause(1000);
    xdotool({"key", "a"});
    EXPECT_TRUE(endsWithin(*saver, 5000)) << "a key did not end the show";
    if (saver->state() != QProcess::NotRunning) {
        xdotool({"click", "1"});
        endsWithin(*saver, 5000);
    }
    other->kill();
    other->waitForFinished(5000);
}

TEST_F(WineSaver, DrawsLitTextCentredOnBlack) {
    xdotool({"mousemove", "600", "300"});
    auto saver = startSaver();
    ASSERT_TRUE(saverWindowAppears());
    Pause(1500);
    const QImage shot = screenshot("wine_saver_default");
    ASSERT_EQ(shot.size(), QSize(1280, 720));
    const Lit lit = FindLit(shot);
    ASSERT_GT(lit.count, 500) << "no text on screen";
    // The control takes the middle 60 % of each side by default.
    EXPECT_TRUE(QRect(256, 144, 768, 432).contains(lit.bounds))
        << lit.bounds.x() << "," << lit.bounds.y() << " " << lit.bounds.width() << "x"
        << lit.bounds.height();
    EXPECT_NEAR(lit.bounds.center().x(), 640, 100);
    EXPECT_NEAR(lit.bounds.center().y(), 360, 100);
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0u);
    xdotool({"key", "a"});
    EXPECT_TRUE(endsWithin(*saver, 5000));
}

TEST_F(WineSaver, StoredSettingsChangeWhatIsDrawn) {
    // Red alone, at 50 % and at 90 % of the screen, turning about Z only, one frame a second
    // (so that both pictures show the text at the same turn and distance).
    const QString redOnly =
        "\"Blue\"=\"0\"\r\n\"Green\"=\"0\"\r\n\"Red\"=\"1\"\r\n\"White\"=\"0\"\r\n"
        "\"Yellow\"=\"0\"\r\n\"Cyan\"=\"0\"\r\n\"Magenta\"=\"0\"";
    int widths[2] = {};
    const struct {
        const char* viewport;
        QRect control;
    } sizes[] = {{"0", QRect(320, 180, 640, 360)}, {"4", QRect(64, 36, 1152, 648)}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i].viewport);
        ASSERT_TRUE(session->importSettings(
            redOnly, QString("\"Viewport\"=\"%1\"\r\n\"3D Effect\"=\"2\"\r\n\"Speed\"=\"1\"")
                         .arg(sizes[i].viewport)));
        xdotool({"mousemove", "600", "300"});
        auto saver = startSaver();
        ASSERT_TRUE(saverWindowAppears());
        Pause(1500);
        const QImage shot = screenshot(
            QString("wine_saver_red_viewport_%1").arg(sizes[i].viewport));
        const Lit lit = FindLit(shot);
        ASSERT_GT(lit.count, 300);
        EXPECT_EQ(lit.redMost, lit.count) << "every lit pixel red";
        EXPECT_TRUE(sizes[i].control.contains(lit.bounds));
        widths[i] = std::max(lit.bounds.width(), lit.bounds.height());
        xdotool({"key", "a"});
        EXPECT_TRUE(endsWithin(*saver, 5000));
    }
    EXPECT_GT(widths[1], widths[0] * 3 / 2) << "90 % draws 1.8 times as large as 50 %";
    // The saver only reads: what was stored is still there, nothing was added.
    const QString stored = session->exportSettings();
    EXPECT_TRUE(stored.contains("\"Viewport\"=\"4\"")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("App General"));
}

TEST_F(WineSaver, CoversTheWholeScreenInBlack) {
    session->runTool("xsetroot", {"-solid", "white"});
    xdotool({"mousemove", "600", "300"});
    auto saver = startSaver();
    ASSERT_TRUE(saverWindowAppears());
    Pause(1500);
    const QImage shot = screenshot("wine_saver_black");
    session->runTool("xsetroot", {"-solid", "black"});
    ASSERT_EQ(shot.size(), QSize(1280, 720));
    for (const QPoint corner : {QPoint(2, 2), QPoint(1277, 2), QPoint(2, 717), QPoint(1277, 717)}) {
        EXPECT_EQ(shot.pixel(corner) & 0xFFFFFF, 0u) << corner.x() << "," << corner.y();
    }
    xdotool({"key", "a"});
    EXPECT_TRUE(endsWithin(*saver, 5000));
}

TEST_F(WineSaver, ASecondSaverOpensNothing) {
    auto first = startSaver();
    ASSERT_TRUE(saverWindowAppears());
    auto second = startSaver({"/S"});
    EXPECT_TRUE(endsWithin(*second, 10000));
    EXPECT_EQ(saverWindows(), 1);
    EXPECT_EQ(first->state(), QProcess::Running);
    xdotool({"key", "a"});
    EXPECT_TRUE(endsWithin(*first, 5000));
}

// Wine is of the NT family, where the system owns the screen-saver password: the desktop's
// password flag must not make the saver ask for one, nor keep it from closing.
TEST_F(WineSaver, OnTheNtFamilyThePasswordFlagAsksForNothing) {
    for (const QStringList& value :
         {QStringList{"/t", "REG_SZ", "/d", "1"}, QStringList{"/t", "REG_DWORD", "/d", "1"}}) {
        ASSERT_EQ(session->run("reg", QStringList{"add", "HKCU\\Control Panel\\Desktop", "/v",
                                                  "ScreenSaveUsePassword", "/f"} +
                                          value),
                  0);
        auto saver = startSaver();
        ASSERT_TRUE(saverWindowAppears());
        Pause(500);
        xdotool({"key", "a"});
        EXPECT_TRUE(endsWithin(*saver, 5000)) << value.join(' ').toStdString();
        EXPECT_EQ(saverWindows(), 0);
    }
    session->run("reg",
                 {"delete", "HKCU\\Control Panel\\Desktop", "/v", "ScreenSaveUsePassword", "/f"});
}

TEST_F(WineSaver, SwitchesThatShowNothingEndAtOnce) {
    for (const QStringList& arguments :
         {QStringList{"/p", "0"}, QStringList{"/p:1234"}, QStringList{"/a", "0"}, QStringList{"/x"},
          QStringList{"-s"}}) {
        auto saver = startSaver(arguments);
        EXPECT_TRUE(endsWithin(*saver, 10000)) << arguments.join(' ').toStdString();
    }
    EXPECT_EQ(saverWindows(), 0);
}

TEST_F(WineSaver, ASpeedTooLargeForItsFieldEndsTheShowAtOnceAndChangesNothing) {
    ASSERT_TRUE(session->importSettings("\"Text TotSec\"=\"45\"", "\"Speed\"=\"99999\""));
    auto saver = startSaver();
    EXPECT_TRUE(endsWithin(*saver, 5000)) << "no input was given";
    const QString stored = session->exportSettings();
    EXPECT_TRUE(stored.contains("\"Speed\"=\"99999\"")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("\"Text TotSec\"=\"45\"")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("App General")) << "the saver writes nothing";
}

// Values that no dialog writes, as a hand edit or another program might leave them.
TEST_F(WineSaver, DamagedValuesNeverEndItBadly) {
    const struct {
        const char* general;
        const char* advanced;
    } cases[] = {
        {"\"Text TotSec\"=hex:ff,fe,00", "\"Speed\"=dword:00000005"},
        {"\"Blue\"=\"-32768\"\r\n\"Green\"=\"x\"", "\"3D Effect\"=\"99\"\r\n\"Viewport\"=\"-7\""},
        {"\"Color TotSec\"=\"0\"\r\n\"Text TotSec\"=\"-5\"",
         "\"Speed\"=\"0\"\r\n\"Auto Res\"=\"9\""},
        {"\"Text TotSec\"=\"1e300\"", "\"Reduce\"=hex(7):31,00,00,00,00,00"},
        {"\"Text TotSec\"=hex(b):00,00,00,00,01,00,00,00", "\"Speed\"=\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.general) + " / " + c.advanced);
        ASSERT_TRUE(session->importSettings(c.general, c.advanced));
        auto saver = startSaver();
        // Either the show runs and a key ends it, or the settings failed and it ended itself.
        if (saverWindowAppears(5000) && saver->state() == QProcess::Running) {
            Pause(500);
            xdotool({"key", "a"});
        }
        EXPECT_TRUE(endsWithin(*saver, 5000));
        EXPECT_EQ(saverWindows(), 0);
    }
}

}  // namespace
}  // namespace tavro::winetest
