// How quickly tavro.scr /s shows its window under Wine, start after start in one prefix, and
// that the saver and the preview never load shell32: under Wine, loading it waits for Wine's
// service process, which once held the saver's window back for seconds on every other start.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

#include "wine_session.h"

namespace tavro::winetest {
namespace {

class WineSaverStart : public WineSessionTest {
protected:
    void SetUp() override {
        WineSessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(session->importSettings({}, {}));
    }
    void TearDown() override {
        if (session) session->setDebugChannels("-all");
    }

    static bool saverWindowShown() {
        return !session->toolOutput("xdotool", {"search", "--onlyvisible", "--name", "^Calderin Tavro Main$"})
                    .trimmed()
                    .isEmpty();
    }
    // Milliseconds from the start of the process to its window on the screen, or -1.
    static qint64 millisecondsToWindow(QElapsedTimer& clock, int timeoutMs) {
        while (clock.elapsed() < timeoutMs) {
            if (saverWindowShown()) return clock.elapsed();
            Pause(10);
        }
        return -1;
    }
    static bool endedByAKey(QProcess& saver) {
        session->runTool("xdotool", {"key", "a"});
        return saver.waitForFinished(5000) && saver.exitStatus() == QProcess::NormalExit &&
               saver.exitCode() == 0;
    }
    static QString log(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(WineSaverStart, TheSaverAndThePreviewLoadNoShell32) {
    session->setDebugChannels("+loaddll");
    session->runTool("xdotool", {"mousemove", "600", "300"});
    auto saver = session->start(Scr(), {"/s"});
    const QString saverLog = session->lastErrorLog();
    QElapsedTimer clock;
    clock.start();
    ASSERT_GE(millisecondsToWindow(clock, 15000), 0) << "no saver window";
    Pause(500);
    EXPECT_TRUE(endedByAKey(*saver));
    const QString saverLoads = log(saverLog);
    ASSERT_TRUE(saverLoads.contains("opengl32.dll", Qt::CaseInsensitive)) << "no load trace";
    EXPECT_FALSE(saverLoads.contains("shell32", Qt::CaseInsensitive)) << saverLoads.toStdString();

    // The preview host itself loads no shell32 either, so every load in the trace is the saver's.
    const QString report = session->scratch("preview-report.txt");
    session->run(WindowsProgram("tavro_preview_host"),
                 {WindowsPath(Scr()), "destroy", WindowsPath(report),
                  WindowsPath(session->scratch("preview-frame.ppm"))},
                 60000);
    const QString previewLoads = log(session->lastErrorLog());
    ASSERT_TRUE(log(report).contains("child-after")) << "the preview showed nothing";
    EXPECT_FALSE(previewLoads.contains("shell32", Qt::CaseInsensitive)) << previewLoads.toStdString();
}

TEST_F(WineSaverStart, EachOfSixStartsInARowShowsTheWindowPromptly) {
    // A start takes about 0.5-0.7 s on an idle machine; the fault this guards against took 3.7
    // to 10.6 s on every other start. The bound leaves a loaded machine (a shared CI runner with
    // two cores) its room without letting that fault through.
    constexpr int kBoundMs = 3000;
    std::vector<qint64> figures;
    for (int start = 0; start < 6; ++start) {
        session->runTool("xdotool", {"mousemove", "600", "300"});
        QElapsedTimer clock;
        clock.start();
        auto saver = session->start(Scr(), {"/s"});
        const qint64 shown = millisecondsToWindow(clock, 15000);
        figures.push_back(shown);
        ASSERT_GE(shown, 0) << "start " << start << " showed no window";
        Pause(300);
        ASSERT_TRUE(endedByAKey(*saver)) << "start " << start;
        Pause(200);
    }
    std::string list;
    for (const qint64 figure : figures) list += std::to_string(figure) + " ";
    RecordProperty("milliseconds_to_window", list);
    std::printf("milliseconds from start to window: %s\n", list.c_str());
    for (const qint64 figure : figures) EXPECT_LT(figure, kBoundMs) << list;
}

}  // namespace
}  // namespace tavro::winetest
