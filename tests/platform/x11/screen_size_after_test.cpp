/*
 * Checks ScreenSizeAfter on plain numbers, with no X server, by running a table of screen, primary
 * output and new mode through it and comparing width and height.
 */
#include "platform/x11/screen_size_after.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

struct Case {
    const char* name;
    ScreenSize screen;
    OutputPlace primary;
    bool othersActive;
    ScreenSize mode;
    ScreenSize expected;
};

TEST(ScreenSizeAfter, OneMonitorFollowsItsOutputAndBesideOthersTheScreenStays) {
    // With other outputs active, the screen grows only if the primary's offset plus its new mode
    // passes the edge: 1280 + 1920 = 3200 widens 2560, while 1280 + 800 = 2080 leaves it alone.
    const Case cases[] = {
        {"one monitor lowered", {1024, 768}, {0, 0, 1024, 768}, false, {800, 600}, {800, 600}},
        {"one monitor put back", {800, 600}, {0, 0, 800, 600}, false, {1024, 768}, {1024, 768}},
        {"primary left lowered", {2560, 720}, {0, 0, 1280, 720}, true, {800, 600}, {2560, 720}},
        {"primary right lowered", {2560, 720}, {1280, 0, 1280, 720}, true, {800, 600}, {2560, 720}},
        {"primary right put back", {2560, 720}, {1280, 0, 800, 600}, true, {1280, 720}, {2560, 720}},
        {"primary right grown", {2560, 720}, {1280, 0, 1280, 720}, true, {1920, 1080}, {3200, 1080}},
        {"mirrored outputs", {1280, 720}, {0, 0, 1280, 720}, true, {800, 600}, {1280, 720}},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        const ScreenSize after = ScreenSizeAfter(c.screen, c.primary, c.othersActive, c.mode);
        EXPECT_EQ(after.width, c.expected.width);
        EXPECT_EQ(after.height, c.expected.height);
    }
}

}  // namespace
}  // namespace tavro
