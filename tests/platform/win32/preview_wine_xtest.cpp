// tavro.scr /p inside a window of another program, as the Screen Saver Settings panel starts
// it, under Wine on the test's own X server. The host (preview_host.exe) reports what it sees.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMap>

#include <algorithm>

#include "wine_session.h"

namespace tavro::winetest {
namespace {

class WinePreview : public WineSessionTest {
protected:
    // Runs the host with an action; its report as name -> numbers.
    static QMap<QString, QList<int>> host(const QString& action) {
        const QString report = session->scratch("report-" + action + ".txt");
        const QString frame = session->scratch("frame-" + action + ".ppm");
        QFile::remove(report);
        session->run(WindowsProgram("tavro_preview_host"),
                     {WindowsPath(Scr()), action, WindowsPath(report), WindowsPath(frame)}, 60000);
        QMap<QString, QList<int>> findings;
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly)) return findings;
        for (const QString& line :
             QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList words = line.trimmed().split(' ');
            QList<int> numbers;
            for (int i = 1; i < words.size(); ++i) numbers << words[i].toInt();
            findings[words[0]] = numbers;
        }
        return findings;
    }

    static void expectPictureInHost(const QMap<QString, QList<int>>& report) {
        ASSERT_TRUE(report.contains("child-after")) << "no picture in the host's window";
        EXPECT_LT(report["child-after"].value(0), 5000);
        EXPECT_EQ(report["child-size"], (QList<int>{200, 150})) << "sized to the client area";
        // The text control keeps its place and size, 1548 x 1152 twips.
        EXPECT_EQ(report["frame"], (QList<int>{103, 77}));
    }

    // The picture the host asked for: the title, lit and blue.
    static void expectBlueTitle(const QString& action) {
        const QImage frame(session->scratch("frame-" + action + ".ppm"));
        ASSERT_FALSE(frame.isNull());
        frame.save(ScreenshotPath("wine_preview_frame_" + action));
        int lit = 0, notBlue = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb pixel = frame.pixel(x, y);
                if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 30) continue;
                ++lit;
                if (!(qBlue(pixel) > qRed(pixel) && qBlue(pixel) > qGreen(pixel))) ++notBlue;
            }
        }
        EXPECT_GT(lit, 40) << "the preview draws nothing";
        EXPECT_EQ(notBlue, 0);
    }

};

TEST_F(WinePreview, EndsWhenTheHostDestroysItsWindow) {
    const auto report = host("destroy");
    expectPictureInHost(report);
    ASSERT_TRUE(report.contains("ended-after")) << "the preview outlived its host";
    EXPECT_LT(report["ended-after"].value(0),
              3000);  // ticks every 100 ms; room for a loaded machine
}

TEST_F(WinePreview, ACloseRequestTakesThePictureBackAndEndsThePreview) {
    const auto report = host("close");
    expectPictureInHost(report);
    EXPECT_EQ(report["picture-kept"], QList<int>{1}) << "the close must not destroy the picture";
    EXPECT_EQ(report["picture-left-host"], QList<int>{1});
    ASSERT_TRUE(report.contains("ended-after"));
    EXPECT_LT(report["ended-after"].value(0),
              3000);  // ticks every 100 ms; room for a loaded machine
}

TEST_F(WinePreview, RunsForAsLongAsTheHostWantsIt) {
    const auto report = host("none");
    expectPictureInHost(report);
    expectBlueTitle("none");
    EXPECT_TRUE(report.contains("still-running")) << "the preview ended by itself";
}

}  // namespace
}  // namespace tavro::winetest
