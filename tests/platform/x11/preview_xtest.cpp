// The preview in a host's window, run as the real program in a real X server.

#include <gtest/gtest.h>

#include <string>

#include "host_window_support.h"

namespace tavro::testing {
namespace {

// Start-up (Qt, the GL context, the font) takes its time under a software renderer; the
// figures below are for a loaded two-core machine.
constexpr milliseconds kFirstPicture{15000};
constexpr milliseconds kPromptEnd{500};

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.ok()) << "no X server"; }

    // The picture the preview put inside the host's window, once it shows there.
    std::optional<xcb_window_t> WaitForPicture(const HostWindow& host, ChildProgram& program,
                                               milliseconds limit = kFirstPicture) {
        std::optional<xcb_window_t> picture;
        WaitUntil(
            [&] {
                const auto children = x.children(host.id());
                if (!children.empty() && x.viewable(children.front())) picture = children.front();
                return picture.has_value() || !program.running();
            },
            limit);
        return picture;
    }

    XConnection x;
};

TEST_F(PreviewTest, DrawsTheBlueTitleInsideTheHostsWindowAndEndsWhenTheWindowIsDestroyed) {
    HostWindow host(x, 40, 40, 320, 240);
    ChildProgram program({"/p", std::to_string(host.id())});
    const auto picture = WaitForPicture(host, program);
    ASSERT_TRUE(picture) << "no picture appeared inside the host's window";

    const auto geometry = x.geometry(*picture);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, 0);
    EXPECT_EQ(geometry->y, 0);
    EXPECT_EQ(geometry->width, 320) << "the picture fills the host's client area";
    EXPECT_EQ(geometry->height, 240);

    QImage shot;
    const bool blue = WaitUntil(
        [&] {
            shot = x.grab(host.id());
            return CountBluePixels(shot) > 100;
        },
        kFirstPicture, milliseconds(100));
    SaveScreenshot(shot, "preview_in_host_window.png");
    EXPECT_TRUE(blue) << "no blue text inside the host's window";
    // The text keeps its small place near the top-left corner, whatever the host's size.
    EXPECT_EQ(CountLitPixels(shot.copy(130, 100, 190, 140)), 0);

    // It keeps moving: two frames a few ticks apart differ.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_NE(x.grab(host.id()), shot);

    host.destroy();
    EXPECT_TRUE(program.waitForExit(kPromptEnd)) << "still running after its window went away";
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(PreviewTest, TheHostsCloseRequestToThePictureEndsThePreview) {
    HostWindow host(x, 40, 40, 152, 112);
    ChildProgram program({"/p", std::to_string(host.id())});
    const auto picture = WaitForPicture(host, program);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(WaitUntil([&] { return CountBluePixels(x.grab(host.id())) > 20; }, kFirstPicture));

    x.sendCloseRequest(*picture);
    EXPECT_TRUE(program.waitForExit(kPromptEnd)) << "still running after the close request";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(x.children(host.id()).empty());
    EXPECT_TRUE(x.windowExists(host.id())) << "the host's own window is not touched";
}

// Measured from the start of the process: start-up plus the first 100 ms tick. Here it takes
// about 0.2 to 0.4 s; a loaded CI machine is given up to 1.5 s.
TEST_F(PreviewTest, AHandleThatIsNoWindowEndsAtTheFirstTick) {
    for (const char* handle : {"0", "12345678", "abc"}) {
        SCOPED_TRACE(handle);
        ChildProgram program({"/p", handle});
        EXPECT_TRUE(program.waitForExit(milliseconds(1500)));
        EXPECT_EQ(program.exitCode(), 0);
        std::printf("/p %s ended after %lld ms\n", handle,
                    static_cast<long long>(program.lifetime().count()));
    }
}

TEST_F(PreviewTest, ClosedOrDestroyedManyTimesInARowEachPreviewEndsPromptly) {
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        auto host = std::make_unique<HostWindow>(x, 10, 10, 152, 112);
        ChildProgram program({"/p", std::to_string(host->id())});
        const auto picture = WaitForPicture(*host, program);
        ASSERT_TRUE(picture);
        std::this_thread::sleep_for(milliseconds(50 * (round % 4)));
        const auto asked = Clock::now();
        if (round % 2 == 0) {
            host->destroy();
        } else {
            x.sendCloseRequest(*picture);
        }
        ASSERT_TRUE(program.waitForExit(kPromptEnd))
            << "round " << round << ": still running "
            << std::chrono::duration_cast<milliseconds>(Clock::now() - asked).count() << " ms on";
        EXPECT_EQ(program.exitCode(), 0);
    }
}

}  // namespace
}  // namespace tavro::testing
