// The text control's area sets the text's size and centre but does not cut it: three lines
// turning about Z and zooming near reach past the area's edges, and what lies there is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "host_window_support.h"

namespace tavro::testing {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The middle 60 %: 768 x 432 at (256, 144).
const QRect kArea(256, 144, 768, 432);

bool Lit(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60;
}

// Pixels of the area's border line that are lit while their neighbour just outside is dark:
// where a clip would slice the letters. Turned letters end on a given line only here and there.
int EndsOnBorder(const QImage& shot) {
    int ends = 0;
    for (int x = kArea.left(); x <= kArea.right(); ++x) {
        ends += Lit(shot, x, kArea.top()) && !Lit(shot, x, kArea.top() - 1);
        ends += Lit(shot, x, kArea.bottom()) && !Lit(shot, x, kArea.bottom() + 1);
    }
    for (int y = kArea.top(); y <= kArea.bottom(); ++y) {
        ends += Lit(shot, kArea.left(), y) && !Lit(shot, kArea.left() - 1, y);
        ends += Lit(shot, kArea.right(), y) && !Lit(shot, kArea.right() + 1, y);
    }
    return ends;
}

int LitOutsideArea(const QImage& shot) {
    QImage outside = shot.copy();
    for (int y = kArea.top(); y <= kArea.bottom(); ++y) {
        for (int x = kArea.left(); x <= kArea.right(); ++x) outside.setPixel(x, y, qRgb(0, 0, 0));
    }
    return CountLitPixels(outside);
}

TEST(TextPastArea, TurnedThreeLinesAtTheNearestZoomAreDrawnPastTheAreaUncut) {
    XConnection x;
    ASSERT_TRUE(x.ok()) << "no X server";
    HostWindow host(x, 0, 0, kWidth, kHeight);
    ChildProgram program({"--window-id", std::to_string(host.id()), "--text", "The Spirit%nProduces%nFruit",
                          "--effect", "z", "--speed", "9", "--size", "60"});
    ASSERT_TRUE(WaitUntil([&] { return CountLitPixels(x.grab(host.id())) > 2000 || !program.running(); },
                          milliseconds(20000), milliseconds(100)));
    int framesPastArea = 0, mostEnds = 0;
    QImage widest;
    for (int frame = 0; frame < 16; ++frame) {
        std::this_thread::sleep_for(milliseconds(250));
        const QImage shot = x.grab(host.id());
        ASSERT_EQ(shot.size(), QSize(kWidth, kHeight));
        const int outside = LitOutsideArea(shot);
        if (outside > 200) ++framesPastArea;
        if (outside > 200 && widest.isNull()) widest = shot;
        mostEnds = std::max(mostEnds, EndsOnBorder(shot));
    }
    if (!widest.isNull()) SaveScreenshot(widest, "text_past_area.png");
    std::printf("frames reaching past the area: %d of 16; most lit pixels ending on its border: %d\n",
                framesPastArea, mostEnds);
    EXPECT_GT(framesPastArea, 0) << "the text never reaches past its area";
    EXPECT_LT(mostEnds, 40) << "the text ends on the area's border line: it is cut there";
    EXPECT_TRUE(program.running());
}

}  // namespace
}  // namespace tavro::testing
