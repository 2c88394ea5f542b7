// What the text control saves per frame on a software renderer must not show: frames drawn into
// the kept picture (depth bands, levels of detail changing with the zoom) end up exactly like a
// whole redraw, and a preview-sized area gets smooth edges.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include "platform/xlib/glx_text_control.h"
#include "render_test_support.h"

namespace tavro {
namespace {

namespace p = property;

constexpr int kTwips = 15;

using testing::DifferingPixels;
using testing::SaveScreenshot;

int Brightest(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

// Pixels between the background and the text's flat front: the blend of an edge.
struct EdgeCount {
    int partial = 0;
    int ink = 0;
};

EdgeCount CountEdges(const QImage& image, int full) {
    EdgeCount count;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int value = Brightest(image.pixel(x, y));
            if (value > 24) ++count.ink;
            if (value > full / 10 && value < full * 6 / 10) ++count.partial;
        }
    }
    return count;
}

class FrameEconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = testing::BlackHostWindow();
    }

    std::unique_ptr<GlxTextControl> makeControl(const FontRequest& font, QRect place, bool smooth = true,
                                                bool levelsOfDetail = true, unsigned long parent = 0) {
        auto control = std::make_unique<GlxTextControl>(
            testing::Loop(), parent ? parent : *host_, GlxTextControlOptions{font, kTwips, smooth, levelsOfDetail});
        EXPECT_TRUE(control->write(p::Left, place.x() * kTwips));
        EXPECT_TRUE(control->write(p::Top, place.y() * kTwips));
        EXPECT_TRUE(control->write(p::Width, place.width() * kTwips));
        EXPECT_TRUE(control->write(p::Height, place.height() * kTwips));
        EXPECT_TRUE(control->write(p::Visible, true));
        return control;
    }

    // One frame as the saver makes it: writes, then the event loop until the control has shown it.
    static void Frame(GlxTextControl& control, double angle, double z) {
        const auto before = control.framesShown();
        ASSERT_TRUE(control.write(p::AngleX, angle));
        ASSERT_TRUE(control.write(p::AngleY, angle));
        ASSERT_TRUE(control.write(p::AngleZ, angle));
        ASSERT_TRUE(control.write(p::PositionZ, z));
        testing::PumpUntil([&] { return control.framesShown() > before; });
        ASSERT_GT(control.framesShown(), before);
    }

    static QImage OnScreen(GlxTextControl& control) { return testing::OnScreen(control); }

    testing::XWindowHandle host_;
};

// Six hundred kept frames run through the depth bands more than once and sweep the whole
// zoom range, so the level of detail changes on the way; a new text arrives half-way.
TEST_F(FrameEconomyTest, KeptFramesAcrossBandsLevelsAndTextsMatchAWholeRedraw) {
    auto control = makeControl({"Arial Black", true}, QRect(0, 0, 1280, 720));
    ASSERT_TRUE(control->write(p::Text, std::string("Faithfulness")));
    ASSERT_TRUE(control->write(p::TextColor, std::int32_t{0x00FFFF}));
    double angle = 0, z = -4, step = -0.6;
    for (int frame = 0; frame < 610; ++frame) {
        if (frame == 300) {
            ASSERT_TRUE(control->write(p::Text, std::string("The Spirit\rProduces\rFruit")));
        }
        angle += 5.1;
        if (z < -20) step = 0.6;
        if (z > 1) step = -0.6;
        z += step;
        Frame(*control, angle, z);
        ASSERT_FALSE(control->renderingFailed());
    }
    const QImage screen = OnScreen(*control);
    const QImage whole = testing::Grab(*control);
    SaveScreenshot(screen, "kept_frames_after_610");
    ASSERT_EQ(screen.size(), whole.size());
    EXPECT_LT(DifferingPixels(screen, whole), whole.width() * whole.height() / 1000);
    EXPECT_GT(CountEdges(screen, 255).ink, 1000);
}

TEST_F(FrameEconomyTest, PreviewSizedAreaHasSmoothEdgesOnScreenAndInGrabs) {
    // Each on a preview's picture of its own, whose whole surface the control draws on.
    const QRect place(0, 0, 103, 77);
    const testing::XWindowHandle smoothPicture = testing::BlackWindow(11, 10, place.width(), place.height(), *host_);
    const testing::XWindowHandle plainPicture = testing::BlackWindow(211, 10, place.width(), place.height(), *host_);
    auto smooth = makeControl({"Arial", false}, place, true, true, *smoothPicture);
    auto plain = makeControl({"Arial", false}, place, false, true, *plainPicture);
    for (GlxTextControl* control : {smooth.get(), plain.get()}) {
        ASSERT_TRUE(control->write(p::Text, std::string("Orvanel")));
        ASSERT_TRUE(control->write(p::TextColor, std::int32_t{0xFFFFFF}));
        Frame(*control, 0, -5);
    }
    const QImage smoothScreen = OnScreen(*smooth);
    const QImage plainScreen = OnScreen(*plain);
    SaveScreenshot(smoothScreen, "preview_smooth_on_screen");
    SaveScreenshot(plainScreen, "preview_plain_on_screen");
    const EdgeCount smoothEdges = CountEdges(smoothScreen, 255);
    const EdgeCount plainEdges = CountEdges(plainScreen, 255);
    ASSERT_GT(plainEdges.ink, 100);
    EXPECT_NEAR(smoothEdges.ink, plainEdges.ink, plainEdges.ink * 0.35);   // the same text
    EXPECT_GT(smoothEdges.partial, 3 * plainEdges.partial + 20);
    // A grab shows what the screen shows.
    EXPECT_LT(DifferingPixels(testing::Grab(*smooth), smoothScreen), 103 * 77 / 100);
}

// Where the text is small a coarser mesh draws it; on a 1920 x 1080 screen, from the nearest
// swing of the high zoom to the farthest, the picture must stay that of the finest mesh.
TEST_F(FrameEconomyTest, LevelsOfDetailLookLikeTheFinestMeshOnAFullHdScreen) {
    const QRect screen(0, 0, 1920, 1080);
    auto leveled = makeControl({"Arial Black", true}, screen);
    auto finest = makeControl({"Arial Black", true}, screen, true, false);
    for (double z : {1.3, -2.0, -6.0, -12.0, -20.3}) {
        SCOPED_TRACE(z);
        QImage images[2];
        int index = 0;
        for (GlxTextControl* control : {leveled.get(), finest.get()}) {
            ASSERT_TRUE(control->write(p::Text, std::string("Goodness")));
            ASSERT_TRUE(control->write(p::TextColor, std::int32_t{0xFFFFFF}));
            ASSERT_TRUE(control->write(p::PositionZ, z));
            ASSERT_TRUE(control->write(p::AngleX, 20.0));
            ASSERT_TRUE(control->write(p::AngleY, 30.0));
            ASSERT_TRUE(control->write(p::AngleZ, 10.0));
            images[index++] = testing::Grab(*control);
        }
        if (z == -6.0) {
            SaveScreenshot(images[0], "goodness_fullhd_leveled");
            SaveScreenshot(images[1], "goodness_fullhd_finest");
        }
        const int ink = CountEdges(images[1], 255).ink;
        ASSERT_GT(ink, 2000);
        // A chord within 0.3 pixels of the curve moves an edge pixel now and then (under 1 % of
        // the ink here); facets would move whole runs of them.
        EXPECT_LT(DifferingPixels(images[0], images[1]), ink / 50);
    }
}

TEST_F(FrameEconomyTest, TheSaverSizedAreaStaysPlain) {
    // Smoothing a whole screen would cost a software renderer four times the fill work.
    auto smoothing = makeControl({"Arial Black", true}, QRect(0, 0, 1280, 720), true);
    auto plain = makeControl({"Arial Black", true}, QRect(0, 0, 1280, 720), false);
    for (GlxTextControl* control : {smoothing.get(), plain.get()}) {
        ASSERT_TRUE(control->write(p::Text, std::string("Joy")));
        Frame(*control, 10, -4);
    }
    const QImage image = testing::Grab(*smoothing);
    ASSERT_GT(CountEdges(image, 255).ink, 10000);
    EXPECT_EQ(DifferingPixels(image, testing::Grab(*plain)), 0);
}

}  // namespace
}  // namespace tavro
