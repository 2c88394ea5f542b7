// The lower resolution while the saver runs, under Wine inside a resizable Xephyr (Xvfb cannot
// change its size): ChangeDisplaySettingsEx lowers the X screen and the end of the show puts it
// back.

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

#include "support/private_x_server.h"
#include "wine_session.h"

namespace tavro::winetest {
namespace {

// Reads the size from xwininfo's text: the rest of the line after each label, so "Width: 1024"
// gives 1024. A missing label gives 0, which matches no size the test waits for.
QSize RootSize(WineSession& session) {
    const QString info = session.toolOutput("xwininfo", {"-root"});
    const auto number = [&](const QString& label) {
        const int at = info.indexOf(label);
        return at < 0 ? 0 : info.mid(at + label.size()).section('\n', 0, 0).trimmed().toInt();
    };
    return {number("Width:"), number("Height:")};
}

// Looks again every 100 ms. The timeout counts the pauses alone, so the time xwininfo takes comes
// on top: 10000 means up to 100 looks.
bool RootBecomes(WineSession& session, QSize size, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        if (RootSize(session) == size) return true;
        Pause(100);
    }
    return false;
}

TEST(WineResolution, LoweredForTheShowAndPutBackAfterIt) {
    if (!QFile::exists(Scr()))
        GTEST_SKIP() << "no Windows build at " << WindowsBuild().toStdString();
    testing::XephyrServer xephyr("1024x768");
    ASSERT_TRUE(xephyr.ready());
    WineSession session(QString::fromStdString(xephyr.display()));
    ASSERT_TRUE(session.ready());
    // Confirms the starting size, since the checks after each show compare against it.
    ASSERT_EQ(RootSize(session), QSize(1024, 768));

    // Each Auto Res setting with the screen size expected during the show; 0 leaves the size as it
    // was.
    const struct {
        const char* autoRes;
        QSize during;
    } cases[] = {{"1", {800, 600}}, {"2", {640, 480}}, {"0", {1024, 768}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoRes);
        ASSERT_TRUE(session.importSettings({}, QString("\"Auto Res\"=\"%1\"").arg(c.autoRes)));
        auto saver = session.start(Scr(), {"/s"});
        EXPECT_TRUE(RootBecomes(session, c.during, 10000))
            << RootSize(session).width() << "x" << RootSize(session).height();
        Pause(1000);
        // The key press ends the show, and the saver's process must be gone before the restored
        // size is checked.
        session.runTool("xdotool", {"key", "a"});
        EXPECT_TRUE(saver->waitForFinished(10000));
        EXPECT_TRUE(RootBecomes(session, QSize(1024, 768), 5000))
            << RootSize(session).width() << "x" << RootSize(session).height();
        // Sets the size back by hand, so that a case that failed to restore it does not spoil the
        // next one.
        session.runTool("xrandr", {"-s", "1024x768"});
    }
}

}  // namespace
}  // namespace tavro::winetest
