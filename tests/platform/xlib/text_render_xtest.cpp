// The GLX text control drawn by the real OpenGL renderer under Xvfb, read back pixel by pixel.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/xlib/glx_text_control.h"
#include "render_test_support.h"

#include <X11/Xlib.h>

namespace tavro {
namespace {

namespace p = property;

// Twips per pixel. Places and sizes go to the control in twips, so 1280 pixels are written as
// 19200.
constexpr int kTwips = 15;

// The brightest channel decides, so pure blue text counts as much as white. The limit itself is
// still background: (24, 24, 24) is not text, (0, 0, 25) is.
bool IsText(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 24;
}

// The rows and columns that hold text, and what lies between.
struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;   // inclusive box; empty when right < left
    // One count of text pixels for each image row, from the top. It has the image's height even
    // when the box is empty, so any row of the image can be looked up.
    std::vector<int> rowCounts;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return right < left; }
};

// The box starts inside out, with left and top past the image and right and bottom at -1, so the
// first text pixel sets all four edges. A single pixel at (3, 5) gives left = right = 3 and width
// 1; an image without text keeps right < left and reads as empty.
Ink FindInk(const QImage& image) {
    Ink ink;
    ink.left = image.width();
    ink.top = image.height();
    ink.rowCounts.assign(image.height(), 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!IsText(image.pixel(x, y))) continue;
            ++ink.rowCounts[y];
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// All four edges are inclusive, so a band one column wide has left == right and width 1.
struct Band {
    int top, bottom, left, right;
    int width() const { return right - left + 1; }
};

// Horizontal bands of text rows, split where whole rows are empty.
std::vector<Band> FindBands(const QImage& image) {
    std::vector<Band> bands;
    const Ink ink = FindInk(image);
    for (int y = 0; y < image.height(); ++y) {
        if (ink.rowCounts[y] == 0) continue;
        // A row opens a new band when the last band does not end on the row just above. Text in
        // rows 10, 11 and 14 gives the bands 10 to 11 and 14 to 14. The new band's columns start
        // inside out, and the scan of this same row sets them.
        if (bands.empty() || bands.back().bottom != y - 1) bands.push_back({y, y, image.width(), -1});
        Band& band = bands.back();
        band.bottom = y;
        for (int x = 0; x < image.width(); ++x) {
            if (!IsText(image.pixel(x, y))) continue;
            band.left = std::min(band.left, x);
            band.right = std::max(band.right, x);
        }
    }
    return bands;
}

using testing::SaveScreenshot;

class TextRenderTest : public ::testing::Test {
protected:
    // The control is built inside the host window, so the host comes first. Waiting for the first
    // frame lets the tests start from a control that has already drawn.
    void SetUp() override {
        host_ = testing::BlackHostWindow();
        control_ = makeControl({"Arial Black", true}, 0, 0, 1280, 720);
        testing::PumpUntil([this] { return control_->framesShown() > 0; });
    }

    // Takes the place in pixels and writes it in twips. Visible is written last, when the place
    // and background are already set. The control is built on host_, which must exist by then.
    std::unique_ptr<GlxTextControl> makeControl(const FontRequest& font, int left, int top, int width,
                                                int height) {
        auto control = std::make_unique<GlxTextControl>(testing::Loop(), *host_, GlxTextControlOptions{font, kTwips});
        EXPECT_TRUE(control->write(p::Left, left * kTwips));
        EXPECT_TRUE(control->write(p::Top, top * kTwips));
        EXPECT_TRUE(control->write(p::Width, width * kTwips));
        EXPECT_TRUE(control->write(p::Height, height * kTwips));
        EXPECT_TRUE(control->write(p::BackgroundColor, std::int32_t{0}));
        EXPECT_TRUE(control->write(p::AutoMotion, false));
        EXPECT_TRUE(control->write(p::Visible, true));
        return control;
    }

    // Writes all six properties on every call, so no colour, distance or angle is left over from
    // an earlier call in the same test. The colour is 0x00BBGGRR and the angles are in degrees.
    QImage show(const std::string& text, std::int32_t colour = 0xFFFFFF, double positionZ = -4,
                double angleX = 0, double angleY = 0, double angleZ = 0) {
        EXPECT_TRUE(control_->write(p::Text, text));
        EXPECT_TRUE(control_->write(p::TextColor, colour));
        EXPECT_TRUE(control_->write(p::PositionZ, positionZ));
        EXPECT_TRUE(control_->write(p::AngleX, angleX));
        EXPECT_TRUE(control_->write(p::AngleY, angleY));
        EXPECT_TRUE(control_->write(p::AngleZ, angleZ));
        QImage image = testing::Grab(*control_);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns an image.
        EXPECT_FALSE(image.isNull());
        return image;
    }

    // Declared before control_, so it is destroyed after it: the control goes while its host
    // window still exists.
    testing::XWindowHandle host_;
    std::unique_ptr<GlxTextControl> control_;
};

TEST_F(TextRenderTest, WidestMessageIsCentredOnBlackAndSpansMostOfTheWidth) {
    const QImage image = show("Faithfulness");
    SaveScreenshot(image, "faithfulness_front");
    ASSERT_EQ(image.size(), QSize(1280, 720));
    EXPECT_FALSE(control_->renderingFailed());
    // The mask drops the alpha byte, which is 0xFF for an opaque pixel, so that black compares
    // equal to 0.
    for (QPoint corner : {QPoint(0, 0), QPoint(1279, 0), QPoint(0, 719), QPoint(1279, 719)}) {
        EXPECT_EQ(image.pixel(corner) & 0xFFFFFF, 0u);
    }
    const Ink ink = FindInk(image);
    ASSERT_FALSE(ink.empty());
    // The middle of the ink may be off by 38.4 pixels across and 36 down. The width must lie
    // between 896 and 1216 pixels, and ink.left > 0 shows that the word is not cut at the left
    // edge.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 640, 1280 * 0.03);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 360, 720 * 0.05);
    EXPECT_GT(ink.width(), 1280 * 0.70);
    EXPECT_LT(ink.width(), 1280 * 0.95);
    EXPECT_GT(ink.left, 0);
}

// Shading changes the brightness of the letters, so the channels are compared with each other and
// not with the colour written. Averages over all text pixels even out bright and dark faces.
TEST_F(TextRenderTest, LitTextKeepsTheHueOfEachColour) {
    struct Colour {
        const char* name;
        std::int32_t value;   // 0x00BBGGRR
    };
    const std::vector<Colour> colours = {{"Blue", 0xFF0000},   {"Green", 0x00FF00},  {"Red", 0x0000FF},
                                         {"White", 0xFFFFFF},  {"Yellow", 0x00FFFF}, {"Cyan", 0xFFFF00},
                                         {"Magenta", 0xFF00FF}};
    for (const Colour& colour : colours) {
        SCOPED_TRACE(colour.name);
        const QImage image = show("Goodness", colour.value, -4, 20, 30, 0);
        double sum[3] = {0, 0, 0};
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (!IsText(pixel)) continue;
                sum[0] += qRed(pixel);
                sum[1] += qGreen(pixel);
                sum[2] += qBlue(pixel);
                ++count;
            }
        }
        // Fatal, because the means below divide by this count, and a handful of pixels would say
        // little about the hue.
        ASSERT_GT(count, 1000);
        // Red is the low byte: 0xFF0000 gives {0, 0, 255}, which is blue.
        const int wanted[3] = {colour.value & 0xFF, (colour.value >> 8) & 0xFF, (colour.value >> 16) & 0xFF};
        // Every limit below is relative to this mean. For yellow with a red mean of 150 as the
        // brightest, green must be above 120 and blue below 37.5.
        const double brightest = std::max({sum[0], sum[1], sum[2]}) / count;
        EXPECT_GT(brightest, 120);
        for (int channel = 0; channel < 3; ++channel) {
            const double mean = sum[channel] / count;
            if (wanted[channel] != 0) {
                EXPECT_GT(mean, 0.8 * brightest) << "channel " << channel;
            } else {
                EXPECT_LT(mean, 0.25 * brightest) << "channel " << channel;
            }
        }
    }
}

// A carriage return separates the lines of a message. The lines can only be counted as bands
// because whole empty rows lie between them.
TEST_F(TextRenderTest, ThreeLineMessageGivesThreeBandsWithTheLastNarrowest) {
    const QImage image = show("The Spirit\rProduces\rFruit", 0x00FFFF);
    SaveScreenshot(image, "message16_yellow");
    const std::vector<Band> bands = FindBands(image);
    // Fatal, because the checks below index the bands up to bands[2].
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_LT(bands[2].width(), bands[0].width());
    EXPECT_LT(bands[2].width(), bands[1].width());
    for (const Band& band : bands) {
        EXPECT_NEAR((band.left + band.right) / 2.0, 640, 1280 * 0.03);   // each line centred
    }
    const Ink ink = FindInk(image);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 360, 720 * 0.05);
}

TEST_F(TextRenderTest, FartherTextIsSmaller) {
    // Twice the image width, so the first distance passes with any width: 2560 * 0.85 is 2176,
    // more than the image can hold. From then on each step must lose over 15 percent, so 1000
    // pixels must be followed by fewer than 850.
    int previousWidth = 1280 * 2;
    for (double z : {-1.0, -4.0, -8.0, -20.3}) {
        SCOPED_TRACE(z);
        const Ink ink = FindInk(show("Kindness", 0xFF0000, z));
        ASSERT_FALSE(ink.empty());
        EXPECT_LT(ink.width(), previousWidth * 0.85);
        previousWidth = ink.width();
    }
    EXPECT_GT(previousWidth, 100);   // still well readable at the far end
}

TEST_F(TextRenderTest, NearestPositionStaysInFrontOfTheCameraHoweverTurned) {
    // At +1.3 the text overflows the area, but turned edge-on its ends come closest to the camera;
    // the near plane must not cut the middle out of it.
    const QImage front = show("Faithfulness", 0xFFFFFF, 1.3);
    SaveScreenshot(front, "faithfulness_nearest");
    const Ink frontInk = FindInk(front);
    EXPECT_EQ(frontInk.width(), 1280);   // grown past the edges, clipped there
    for (double angleY : {60.0, 80.0}) {
        const Ink ink = FindInk(show("Faithfulness", 0xFFFFFF, 1.3, 0, angleY, 0));
        ASSERT_FALSE(ink.empty());
        // The ink box alone would not show a hole, since its edges come from the outermost pixels.
        // So the row halfway down is checked for text of its own.
        const int middleRow = (ink.top + ink.bottom) / 2;
        EXPECT_GT(ink.rowCounts[middleRow], 0);
    }
}

TEST_F(TextRenderTest, QuarterTurnAboutYShowsTheTextEdgeOn) {
    // The front view gives the measure for the edge-on one: if the word is 800 pixels wide from
    // the front, fewer than 80 may remain after the quarter turn.
    const Ink front = FindInk(show("Patience", 0x00FF00, -4));
    const QImage edgeImage = show("Patience", 0x00FF00, -4, 0, 90, 0);
    SaveScreenshot(edgeImage, "patience_edge_on");
    const Ink edge = FindInk(edgeImage);
    ASSERT_FALSE(edge.empty());
    EXPECT_LT(edge.width(), front.width() * 0.1);
    EXPECT_GT(edge.height(), edge.width());
    // Still centred, so the word turns about its own middle and does not swing to one side.
    EXPECT_NEAR((edge.left + edge.right) / 2.0, 640, 1280 * 0.03);
}

TEST_F(TextRenderTest, NewTextRebuildsTheMeshOnceSameTextNever) {
    const QImage joy = show("Joy");
    // Taken after the first text has been drawn, so the builds up to here do not matter and only
    // the difference is checked.
    const int builds = control_->meshBuildCount();
    const QImage love = show("Love");
    EXPECT_EQ(control_->meshBuildCount(), builds + 1);
    EXPECT_NE(joy, love);
    for (int frame = 0; frame < 5; ++frame) {
        // Writes the same text again in each round with another angle. Neither the repeated write
        // nor the turning may add a build.
        show("Love", 0xFFFFFF, -4, 5.1 * frame, 0, 0);
        testing::Pump();
    }
    EXPECT_EQ(control_->meshBuildCount(), builds + 1);
}

TEST_F(TextRenderTest, WritesRepaintOnceAtTheNextPumpAndPlaceTheWindow) {
    ASSERT_TRUE(control_->write(p::Text, std::string("Peace")));
    // Lets the repaint for the new text happen first, so that the count taken next starts from a
    // settled control.
    testing::Pump();
    const auto frames = control_->framesShown();
    // Six writes, from 0 to 25.5 degrees, with no pump between them: they must end in a single
    // frame.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(control_->write(p::AngleX, 5.1 * i));
    testing::Pump();
    EXPECT_EQ(control_->framesShown(), frames + 1);
    testing::Pump();
    EXPECT_EQ(control_->framesShown(), frames + 1);   // nothing new, nothing drawn

    // In pixels this is left 192, top 108, width 896 and height 504, which leaves equal margins in
    // a host of 1280 x 720.
    ASSERT_TRUE(control_->write(p::Left, 2880));
    ASSERT_TRUE(control_->write(p::Top, 1620));
    ASSERT_TRUE(control_->write(p::Width, 13440));
    ASSERT_TRUE(control_->write(p::Height, 7560));
    // The place measures the text; the GL window covers the whole host, so nothing of the
    // text is cut at the place's edges.
    const testing::WindowBox window = testing::BoxOf(control_->window());
    const testing::WindowBox host = testing::BoxOf(*host_);
    EXPECT_EQ(window.x, host.x);
    EXPECT_EQ(window.y, host.y);
    EXPECT_EQ(window.width, host.width);
    EXPECT_EQ(window.height, host.height);
    // The grabbed image has the size of the place (13440 / 15 = 896, 7560 / 15 = 504), although
    // the window is as large as the host.
    EXPECT_EQ(testing::Grab(*control_).size(), QSize(896, 504));
    PropertyValue left;
    ASSERT_TRUE(control_->read(p::Left, left));
    EXPECT_EQ(left, PropertyValue(std::int32_t{2880}));
    ASSERT_TRUE(control_->write(p::Visible, false));
    EXPECT_FALSE(testing::Viewable(control_->window()));
    ASSERT_TRUE(control_->write(p::Visible, true));
    EXPECT_TRUE(testing::Viewable(control_->window()));
}

// Frames after the first redraw only what the text covers now or covered before; after a long
// run of turning and zooming the screen must still hold exactly the whole picture, with no trail.
TEST_F(TextRenderTest, ScreenAfterManyFramesMatchesAWholeRedraw) {
    show("Faithfulness", 0xFFFF00, -4);
    double angle = 0, z = -4, step = -0.3;
    // The angle grows to 306 degrees, while z swings between about -8.2 and -1.9, so the text both
    // shrinks and grows. Shrinking text is what would leave a trail.
    for (int frame = 0; frame < 60; ++frame) {
        angle += 5.1;
        if (z < -8) step = 0.3;
        if (z > -2) step = -0.3;
        z += step;
        // Read before the writes, so that the wait below ends with a frame drawn for this pose.
        // Without the wait, several poses could merge into one frame.
        const auto before = control_->framesShown();
        ASSERT_TRUE(control_->write(p::AngleX, angle));
        ASSERT_TRUE(control_->write(p::AngleY, angle));
        ASSERT_TRUE(control_->write(p::AngleZ, angle));
        ASSERT_TRUE(control_->write(p::PositionZ, z));
        testing::PumpUntil([&] { return control_->framesShown() > before; });
        ASSERT_GT(control_->framesShown(), before);
    }
    // Read before the whole redraw is grabbed, so that it holds what the run of frames left
    // behind.
    const QImage screen = testing::OnScreen(*control_);
    const QImage whole = testing::Grab(*control_);
    SaveScreenshot(screen, "screen_after_frames");
    ASSERT_EQ(screen.size(), whole.size());
    // At 1280 x 720 this allows fewer than 921 differing pixels.
    EXPECT_LT(testing::DifferingPixels(screen, whole), whole.width() * whole.height() / 1000);
    // Two black images would match as well, so the screen must also hold text.
    EXPECT_FALSE(FindInk(screen).empty());
}

TEST_F(TextRenderTest, SendingToTheBackPutsSiblingsInFront) {
    const testing::XWindowHandle sibling = testing::BlackWindow(0, 0, 10, 10, *host_);
    ASSERT_TRUE(control_->write(p::ZOrder, std::int32_t{1}));
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(testing::TestXDisplay(), *host_, &root, &parent, &children, &count));
    // Copied so that the list from Xlib can be freed at once, before an assertion could leave the
    // test.
    const std::vector<Window> order(children, children + count);
    XFree(children);
    const auto controlAt = std::find(order.begin(), order.end(), control_->window());
    const auto siblingAt = std::find(order.begin(), order.end(), *sibling);
    // A sibling that is not found would be end(), and the comparison below would then pass for any
    // control in the list. A control that is not found fails the comparison by itself.
    ASSERT_NE(siblingAt, order.end());
    EXPECT_LT(controlAt, siblingAt);   // the tree lists children from the bottom of the stack up
}

TEST_F(TextRenderTest, WritesBeforeTheFirstShowAreKept) {
    // A second control on the same host, with no place written and not yet made visible.
    auto hidden = std::make_unique<GlxTextControl>(testing::Loop(), *host_, GlxTextControlOptions{{"Arial", false}, 15});
    ASSERT_TRUE(hidden->write(p::Text, std::string("Orvanel")));
    ASSERT_TRUE(hidden->write(p::AngleZ, 42.0));
    PropertyValue value;
    ASSERT_TRUE(hidden->read(p::AngleZ, value));
    EXPECT_EQ(value, PropertyValue(42.0));
    testing::Pump();
    EXPECT_EQ(hidden->framesShown(), 0u);   // not shown, not drawn
    // 103.2 by 76.8 pixels: the size need not be a whole number of pixels.
    ASSERT_TRUE(hidden->write(p::Width, 1548));
    ASSERT_TRUE(hidden->write(p::Height, 1152));
    ASSERT_TRUE(hidden->write(p::Visible, true));
    testing::PumpUntil([&] { return hidden->framesShown() > 0; });
    EXPECT_GT(hidden->framesShown(), 0u);
    // No text is written after the control is shown, so ink here comes from the text written while
    // it was hidden.
    EXPECT_FALSE(FindInk(testing::Grab(*hidden)).empty());
}

// The first four pictures are only saved, for the eye; the measured checks are those on the small
// preview at the end.
TEST_F(TextRenderTest, Screenshots) {
    SaveScreenshot(show("Faithfulness", 0xFFFFFF, -4, 20, 30, 0), "faithfulness_x20_y30");
    SaveScreenshot(show("Self-Control", 0xFF0000, -6, 35, -25, 10), "self_control_blue_turned");
    SaveScreenshot(show("Joy", 0x0000FF, 1.0, 10, 20, 0), "joy_high_zoom");
    SaveScreenshot(show("Christ\ris The\rVine", 0xFF00FF, -8, -20, 40, 5), "message14_magenta");

    // The preview: Arial, regular, in a 103 x 77 area at 165, 156 twips.
    control_.reset();
    // show() works on control_, so the small control takes the place of the large one there, in
    // the same host window.
    control_ = makeControl({"Arial", false}, 11, 10, 103, 77);
    const QImage preview = show("Orvanel", 0xFF0000, -5, 15, 25, 5);
    SaveScreenshot(preview, "preview_orvanel_blue");
    ASSERT_EQ(preview.size(), QSize(103, 77));
    const Ink ink = FindInk(preview);
    ASSERT_FALSE(ink.empty());
    // The middle of columns 0 to 102 is 51. The 6 pixels allowed are a larger share than in the
    // big pictures, as a few pixels weigh more here. The width limit is a whole-number division,
    // 34.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 51, 6);
    EXPECT_GT(ink.width(), 103 / 3);
}

}  // namespace
}  // namespace tavro
