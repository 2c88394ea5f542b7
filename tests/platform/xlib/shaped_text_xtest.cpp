// Texts in scripts that need shaping, drawn by the real control under Xvfb: letters that join,
// right-to-left words, and screenshots of each script for the eye.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "platform/xlib/glx_text_control.h"
#include "render_test_support.h"

namespace tavro {
namespace {

namespace p = property;

constexpr int kTwips = 15;

bool IsText(QRgb pixel) { return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 24; }

int InkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += IsText(image.pixel(x, y));
    return count;
}

// The widths of the groups of columns with ink, from left to right (a letter each, where
// the letters do not touch).
std::vector<int> InkGroupWidths(const QImage& image) {
    std::vector<int> widths;
    bool inGroup = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y) ink = IsText(image.pixel(x, y));
        if (ink && !inGroup) widths.push_back(0);
        if (ink) ++widths.back();
        inGroup = ink;
    }
    return widths;
}

class ShapedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = testing::BlackHostWindow();
        control_ = std::make_unique<GlxTextControl>(testing::Loop(), *host_, GlxTextControlOptions{{"Arial Black", true}, kTwips});
        for (auto [name, value] : {std::pair{p::Left, 0}, {p::Top, 0}, {p::Width, 1280 * kTwips}, {p::Height, 720 * kTwips}})
            EXPECT_TRUE(control_->write(name, std::int32_t{value}));
        EXPECT_TRUE(control_->write(p::BackgroundColor, std::int32_t{0}));
        EXPECT_TRUE(control_->write(p::TextColor, std::int32_t{0x00FFFF}));
        EXPECT_TRUE(control_->write(p::PositionZ, -4.0));
        EXPECT_TRUE(control_->write(p::Visible, true));
        testing::PumpUntil([this] { return control_->framesShown() > 0; });
    }

    QImage show(const std::string& text) {
        EXPECT_TRUE(control_->write(p::Text, text));
        QImage image = testing::Grab(*control_);
        EXPECT_FALSE(image.isNull());
        return image;
    }

    testing::XWindowHandle host_;
    std::unique_ptr<GlxTextControl> control_;
};

TEST_F(ShapedTextTest, ArabicLettersJoinedDrawOtherwiseThanKeptApartByNonJoiners) {
    const QImage joined = show("سلام");
    const QImage apart = show("س\u200Cل\u200Cا\u200Cم");
    testing::SaveScreenshot(joined, "shaped_arabic_joined");
    testing::SaveScreenshot(apart, "shaped_arabic_apart");
    ASSERT_GT(InkPixels(joined), 5000);
    // The joined word is drawn from other letter forms, not the same ones moved closer.
    EXPECT_GT(testing::DifferingPixels(joined, apart), InkPixels(joined) / 3);
}

TEST_F(ShapedTextTest, ARightToLeftWordHasItsFirstLetterOnTheRight) {
    // Alef, the first letter, is much wider than yod, the second.
    const std::vector<int> word = InkGroupWidths(show("אי"));
    ASSERT_EQ(word.size(), 2u);
    EXPECT_GT(word[1], 2 * word[0]) << "alef is not on the right";
    // Forced left to right, the same letters swap sides: the measure sees the order.
    const std::vector<int> forced = InkGroupWidths(show("\u202Dאי\u202C"));
    ASSERT_EQ(forced.size(), 2u);
    EXPECT_GT(forced[0], 2 * forced[1]);
}

TEST_F(ShapedTextTest, EachScriptIsDrawnForTheEye) {
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"arabic", "السلام عليكم\rمحبة وفرح"},
        {"hebrew", "שלום עולם\rאהבה ושמחה"},
        {"devanagari", "नमस्ते दुनिया\rक्षमा और शान्ति"},
        {"cjk", "你好世界\r愛と平和\r사랑과 평화"},
        {"mixed", "Love אהבה 2026\rسلام Peace\rप्रेम und Ñandú"},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        const QImage image = show(text);
        testing::SaveScreenshot(image, "shaped_" + name);
        EXPECT_GT(InkPixels(image), 5000);
    }
}

}  // namespace
}  // namespace tavro
