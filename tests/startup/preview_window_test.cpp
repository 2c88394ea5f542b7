/*
 * Runs the small preview through loading, timer ticks, close requests and unloading, with fakes
 * for the picture, the host's window and the text control. Load hooks the picture, sizes it to the
 * host's client area and embeds it. Each Tick first decides whether to end, and otherwise rewrites
 * the title and colour, turns the angles and moves the text nearer or farther. Ending goes through
 * a callback, which in the fixture calls Unload. The text control can fail single accesses, to
 * show that one failing step does not stop the rest of a tick.
 */
#include "startup/preview_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavro {
namespace {

// A text control that keeps what is written and can be told to fail single accesses.
class ScriptedTextControl : public TextControl {
public:
    // The transparent comparison lets string_view names be looked up without building a string.
    std::map<std::string, PropertyValue, std::less<>> values;
    std::set<std::string, std::less<>> failingReads;
    std::set<std::string, std::less<>> failingWrites;
    int readsToFail = 0;           // of PositionZ, counted from the next read
    std::vector<std::string> writes;

    bool read(std::string_view name, PropertyValue& value) override {
        // Only PositionZ uses up the counter, so a test can pick which of a tick's position reads
        // fail, whatever other properties are read in between.
        if (name == property::PositionZ && readsToFail > 0) {
            --readsToFail;
            return false;
        }
        if (failingReads.count(name)) return false;
        const auto found = values.find(name);
        // A property nobody has set fails like a scripted failure, and value is left untouched in
        // both cases.
        if (found == values.end()) return false;
        value = found->second;
        return true;
    }
    bool write(std::string_view name, const PropertyValue& value) override {
        // A refused write changes neither the stored value nor the log, so writes lists successful
        // ones alone.
        if (failingWrites.count(name)) return false;
        values[std::string(name)] = value;
        writes.emplace_back(name);
        return true;
    }
    // For properties that are present and hold a double; a missing name would dereference the end
    // iterator.
    double number(std::string_view name) const { return std::get<double>(values.find(name)->second); }
};

struct RecordingPicture : PreviewPicture {
    // The two scales differ so that mixing up the axes shows in the measured size.
    std::int16_t twipsX = 15;
    std::int16_t twipsY = 12;
    std::vector<std::string> calls;
    // Starts at -1 so that a picture placed with zero size can be told from one never placed.
    std::int32_t left = -1, top = -1, width = -1, height = -1;
    std::int32_t host = 0;
    bool intercepting = false;

    std::int16_t twipsPerPixelX() override { return twipsX; }
    std::int16_t twipsPerPixelY() override { return twipsY; }
    void place(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
        left = l, top = t, width = w, height = h;
        calls.push_back("place");
    }
    void embedInto(std::int32_t window) override {
        host = window;
        calls.push_back("embed");
    }
    void returnToForm() override {
        host = 0;
        calls.push_back("return");
    }
    void interceptCloseRequests(bool on) override {
        intercepting = on;
        calls.push_back(on ? "hook" : "unhook");
    }
};

struct FakeWindows : WindowProbe {
    // Removing an entry plays the part of the window being destroyed: both queries then fail.
    std::map<std::int32_t, PixelRect> windows;
    bool isWindow(std::int32_t window) override { return windows.count(window) != 0; }
    bool getClientRect(std::int32_t window, PixelRect& rect) override {
        const auto found = windows.find(window);
        if (found == windows.end()) return false;
        rect = found->second;
        return true;
    }
};

constexpr std::int32_t kHost = 0x2a00007;

class PreviewWindowTest : public testing::Test {
protected:
    PreviewWindowTest() {
        windows.windows[kHost] = PixelRect{0, 0, 152, 112};
        state.previewParent = kHost;
        state.firstTick = true;
        // Three different starting angles, so an angle written to the wrong axis is noticed.
        text.values[std::string(property::AngleX)] = 0.0;
        text.values[std::string(property::AngleY)] = 10.0;
        text.values[std::string(property::AngleZ)] = 20.0;
        text.values[std::string(property::PositionZ)] = -5.0;
    }

    PreviewState state;
    DisplayState display;
    RecordingPicture picture;
    FakeWindows windows;
    ScriptedTextControl text;
    int unloads = 0;
    // Declared last because it is built from the members above. The callback names preview inside
    // its own initializer, which works because it is called only later, from a tick.
    PreviewWindow preview{state, display, picture, windows, text, [this] {
                              ++unloads;
                              preview.Unload();
                          }};
};

TEST_F(PreviewWindowTest, LoadSizesThePictureToTheHostsClientAreaAndMovesItIn) {
    windows.windows[kHost] = PixelRect{0, 0, 152, 112};
    preview.Load();
    // The order counts: close requests are caught before the picture enters the foreign window.
    EXPECT_EQ(picture.calls, (std::vector<std::string>{"hook", "place", "embed"}));
    EXPECT_EQ(picture.left, 0);
    EXPECT_EQ(picture.top, 0);
    // Pixels become twips per axis: 152 * 15 = 2280 wide and 112 * 12 = 1344 high.
    EXPECT_EQ(picture.width, 152 * 15);
    EXPECT_EQ(picture.height, 112 * 12);
    EXPECT_EQ(picture.host, kHost);
    EXPECT_TRUE(state.previewActive);
    EXPECT_TRUE(state.pictureHooked);
}

TEST_F(PreviewWindowTest, AHostThatIsNoWindowGivesAnEmptyPictureAndTheFirstTickUnloads) {
    // No parent, an unknown number and a negative one; the fixture's window exists but is none of
    // them.
    for (const std::int32_t parent : {0, 12345678, -1}) {
        SCOPED_TRACE(parent);
        PreviewState fresh;
        fresh.previewParent = parent;
        fresh.firstTick = true;
        RecordingPicture emptyPicture;
        int ended = 0;
        PreviewWindow window(fresh, display, emptyPicture, windows, text, [&] { ++ended; });
        window.Load();
        EXPECT_EQ(emptyPicture.width, 0);
        EXPECT_EQ(emptyPicture.height, 0);
        window.Tick();
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(fresh.firstTick) << "an unloading tick moves nothing";
    }
    EXPECT_TRUE(text.writes.empty());
}

TEST_F(PreviewWindowTest, TheHostsWindowDestroyedEndsThePreviewAtTheNextTick) {
    preview.Load();
    preview.Tick();
    EXPECT_EQ(unloads, 0);
    windows.windows.clear();
    // Drops what the first tick wrote, so the check below sees the ending tick alone.
    text.writes.clear();
    preview.Tick();
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(text.writes.empty());
    EXPECT_FALSE(picture.intercepting) << "unload stops catching close requests";
}

TEST_F(PreviewWindowTest, ACloseRequestTakesThePictureBackAndEndsAtTheNextTick) {
    preview.Load();
    preview.Tick();
    // Only takes the picture back and marks the preview inactive. Unloading waits for the next
    // tick, so the picture is not torn down while it is still handling the request.
    EXPECT_TRUE(preview.PictureCloseRequested()) << "the request is not passed on";
    EXPECT_EQ(picture.calls.back(), "return");
    EXPECT_FALSE(state.previewActive);
    EXPECT_EQ(unloads, 0) << "nothing ends inside the close request itself";
    preview.Tick();
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(picture.calls.back(), "unhook");
    EXPECT_FALSE(state.pictureHooked);
    EXPECT_FALSE(preview.PictureCloseRequested()) << "after unload the picture handles it itself";
}

TEST_F(PreviewWindowTest, FirstTickStartsMovingAwayAndClearsTheFlag) {
    // A positive step would move the text nearer; the first tick has to turn it round before
    // moving, so -5 becomes -5.3 and not -4.7.
    display.zoomStep = 0.3;
    preview.Load();
    preview.Tick();
    EXPECT_FALSE(state.firstTick);
    EXPECT_DOUBLE_EQ(display.zoomStep, -0.3);
    EXPECT_NEAR(text.number(property::PositionZ), -5.3, 1e-9);
}

TEST_F(PreviewWindowTest, ZoomSwingsFromMinusFiveBetweenAboutMinusEightPointThreeAndMinusOnePointSeven) {
    preview.Load();
    std::vector<double> positions;
    // Eleven steps of 0.3 lead from -5 to -8.3, then 22 lead back to -1.7. Turns fall near ticks
    // 11, 33, 55 and 77, so 80 ticks leave room for the three required below.
    for (int tick = 0; tick < 80; ++tick) {
        preview.Tick();
        positions.push_back(text.number(property::PositionZ));
    }
    EXPECT_NEAR(positions[0], -5.3, 1e-9);
    EXPECT_NEAR(positions[1], -5.6, 1e-9);
    for (std::size_t i = 1; i < positions.size(); ++i) {
        // Each tick moves by one full step, also where the direction changes.
        EXPECT_NEAR(std::abs(positions[i] - positions[i - 1]), 0.3, 1e-9) << "tick " << i;
    }
    const double farthest = *std::min_element(positions.begin(), positions.end());
    const double nearest = *std::max_element(positions.begin(), positions.end());
    // Repeated adding of 0.3 is inexact, so a sum near -8 may fall on either side of the limit and
    // turn a step earlier or later. The tolerance is therefore just over one step.
    EXPECT_NEAR(farthest, -8.3, 0.31);
    EXPECT_LT(farthest, -8.0);
    EXPECT_NEAR(nearest, -1.7, 0.31);
    EXPECT_GT(nearest, -2.0);
    int turns = 0;
    for (std::size_t i = 2; i < positions.size(); ++i) {
        const bool wasFalling = positions[i - 1] < positions[i - 2];
        const bool isFalling = positions[i] < positions[i - 1];
        if (wasFalling != isFalling) ++turns;
    }
    EXPECT_GE(turns, 3) << "it swings on, not once";
}

TEST_F(PreviewWindowTest, TitleAndBlueAreRewrittenEveryTickAndEachAngleTurns) {
    preview.Load();
    preview.Tick();
    // Foreign values set between the ticks, so the first tick's writes cannot satisfy the checks.
    text.values[std::string(property::Text)] = std::string("something else");
    text.values[std::string(property::TextColor)] = std::int32_t{0x00FF00};
    preview.Tick();
    EXPECT_EQ(std::get<std::string>(text.values[std::string(property::Text)]), "Orvanel");
    EXPECT_EQ(std::get<std::int32_t>(text.values[std::string(property::TextColor)]), 0xFF0000);
    // Each tick adds 5.1 degrees, so two ticks add 10.2 to the starting 0, 10 and 20.
    EXPECT_NEAR(text.number(property::AngleX), 10.2, 1e-9);
    EXPECT_NEAR(text.number(property::AngleY), 20.2, 1e-9);
    EXPECT_NEAR(text.number(property::AngleZ), 30.2, 1e-9);
}

TEST_F(PreviewWindowTest, AFailingStepIsSkippedAndTheTickGoesOn) {
    text.failingWrites = {std::string(property::Text)};
    text.failingReads = {std::string(property::AngleY)};
    preview.Load();
    preview.Tick();
    // The fixture never sets Text, so its absence shows that the write was refused.
    EXPECT_EQ(text.values.count(property::Text), 0u);
    EXPECT_EQ(std::get<std::int32_t>(text.values[std::string(property::TextColor)]), 0xFF0000);
    EXPECT_NEAR(text.number(property::AngleX), 5.1, 1e-9);
    // An angle that cannot be read keeps its old value, while the axes on either side of it still
    // turn by 5.1.
    EXPECT_NEAR(text.number(property::AngleY), 10.0, 1e-9);
    EXPECT_NEAR(text.number(property::AngleZ), 25.1, 1e-9);
    EXPECT_NEAR(text.number(property::PositionZ), -5.3, 1e-9);
}

TEST_F(PreviewWindowTest, AFailedPositionReadCountsAsATrueTest) {
    preview.Load();
    preview.Tick();  // first tick: step -0.3, at -5.3
    // A tick reads the position three times: for the far limit, for the near limit and for the
    // move. Failing the first counts as too far away, so the step becomes +0.3 and -5.3 goes to
    // -5.0.
    text.readsToFail = 1;  // the "farther than -8" test cannot read
    preview.Tick();
    EXPECT_DOUBLE_EQ(display.zoomStep, 0.3);
    EXPECT_NEAR(text.number(property::PositionZ), -5.0, 1e-9);

    text.readsToFail = 2;  // both tests: the later one wins
    preview.Tick();
    EXPECT_DOUBLE_EQ(display.zoomStep, -0.3);
    EXPECT_NEAR(text.number(property::PositionZ), -5.3, 1e-9);

    text.readsToFail = 3;  // the move itself cannot read, so nothing moves
    preview.Tick();
    EXPECT_NEAR(text.number(property::PositionZ), -5.3, 1e-9);
    EXPECT_EQ(unloads, 0);
}

}  // namespace
}  // namespace tavro
