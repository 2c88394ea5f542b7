// Other programs' windows over the show: a notification popping up, a dialog of another
// program mapped on top. The saver holds the pointer and the keyboard, so input over such a
// window still ends the show, and it puts itself back above them. The preview and the hosted
// show hold nothing: input is their host's.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <optional>
#include <string>

#include "host_window_support.h"
#include "saver_process.h"

namespace tavro::testing {
namespace {

constexpr milliseconds kStartUp{20000};
constexpr milliseconds kEnd{1500};
constexpr char kCaption[] = "Calderin Tavro Main";

// A window of another program, drawn white; override-redirect ones (notifications, menus)
// are placed by no window manager and come up above everything.
class OtherWindow {
public:
    OtherWindow(const XConnection& x, const QRect& place, bool overrideRedirect) : x_(x) {
        id_ = xcb_generate_id(x.get());
        const std::uint32_t values[] = {x.screen()->white_pixel, overrideRedirect ? 1u : 0u};
        xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, id_, x.screen()->root, place.x(),
                          place.y(), place.width(), place.height(), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, x.screen()->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(x.get(), id_);
        xcb_flush(x.get());
        x.geometry(id_);
    }
    ~OtherWindow() {
        xcb_destroy_window(x_.get(), id_);
        xcb_flush(x_.get());
    }
    xcb_window_t id() const { return id_; }

private:
    const XConnection& x_;
    xcb_window_t id_ = 0;
};

// Where the window stands among the root's children, bottom first; -1 when it is not one.
int StackingPlace(const XConnection& x, xcb_window_t window) {
    const auto children = x.children(x.root());
    const auto at = std::find(children.begin(), children.end(), window);
    return at == children.end() ? -1 : static_cast<int>(at - children.begin());
}

// Whether another client could take the pointer now; the grab is let go at once.
bool PointerIsFree(const XConnection& x) {
    auto* reply = xcb_grab_pointer_reply(
        x.get(),
        xcb_grab_pointer(x.get(), 0, x.root(), XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                         XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    xcb_ungrab_pointer(x.get(), XCB_CURRENT_TIME);
    xcb_flush(x.get());
    return free;
}

bool KeyboardIsFree(const XConnection& x) {
    auto* reply = xcb_grab_keyboard_reply(
        x.get(),
        xcb_grab_keyboard(x.get(), 0, x.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    xcb_ungrab_keyboard(x.get(), XCB_CURRENT_TIME);
    xcb_flush(x.get());
    return free;
}

class WindowAbove : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok());
        xtest::RunTool("xdotool", {"mousemove", "640", "360"});
    }
    // The saver, once its window is up and has had the time to take the pointer.
    xcb_window_t StartSaver(ChildProgram& saver) {
        std::optional<xcb_window_t> window;
        WaitUntil([&] { return (window = x.topLevelWithTitle(kCaption)) || !saver.running(); },
                  kStartUp);
        WaitUntil([&] { return !PointerIsFree(x) || !saver.running(); }, kStartUp,
                  milliseconds(50));
        return window.value_or(XCB_WINDOW_NONE);
    }
    XConnection x;
};

struct InputCase {
    const char* name;
    std::vector<QStringList> steps;  // xdotool commands, in order
};

class InputOverAnotherWindow : public WindowAbove,
                               public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputOverAnotherWindow, EndsTheShow) {
    ChildProgram saver({"/s"});
    ASSERT_NE(StartSaver(saver), XCB_WINDOW_NONE);
    EXPECT_FALSE(PointerIsFree(x)) << "the saver does not hold the pointer";
    OtherWindow notification(x, QRect(100, 100, 300, 200), true);
    xtest::Pause(300);
    for (const QStringList& step : GetParam().steps) xtest::RunTool("xdotool", step);
    EXPECT_TRUE(saver.waitForExit(kEnd)) << "input over the other window did not end the show";
    EXPECT_EQ(saver.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Input, InputOverAnotherWindow,
    ::testing::Values(
        InputCase{"Movement", {{"mousemove", "150", "150"}, {"mousemove", "170", "160"}}},
        InputCase{"Click", {{"mousemove", "150", "150"}, {"click", "1"}}}),
    [](const ::testing::TestParamInfo<InputCase>& test) { return std::string(test.param.name); });

TEST_F(WindowAbove, AWindowMappedOverTheShowIsCoveredAgain) {
    ChildProgram saver({"/s"});
    const xcb_window_t window = StartSaver(saver);
    ASSERT_NE(window, XCB_WINDOW_NONE);
    for (const bool overrideRedirect : {false, true}) {
        SCOPED_TRACE(overrideRedirect ? "override-redirect" : "ordinary window");
        OtherWindow other(x, QRect(200, 150, 400, 300), overrideRedirect);
        EXPECT_TRUE(WaitUntil([&] { return StackingPlace(x, window) > StackingPlace(x, other.id()); },
                              milliseconds(2000)))
            << "the saver stays below the other window";
        xtest::Pause(200);
        const QImage shot = x.grab(x.root()).copy(200, 150, 400, 300);
        EXPECT_LT(CountLitPixels(shot), 400 * 300 / 2) << "the white window still shows";
    }
    EXPECT_TRUE(saver.running());
}

TEST_F(WindowAbove, PreviewAndHostedShowLeaveThePointerAndKeyboardFree) {
    HostWindow host(x, 20, 20, 320, 240);
    const std::vector<std::vector<std::string>> modes{{"/p", std::to_string(host.id())},
                                                      {"--window-id", std::to_string(host.id())}};
    for (const auto& arguments : modes) {
        SCOPED_TRACE(arguments.front());
        ChildProgram program(arguments);
        ASSERT_TRUE(WaitUntil(
            [&] { return CountLitPixels(x.grab(host.id())) > 100 || !program.running(); },
            kStartUp, milliseconds(50)));
        EXPECT_TRUE(PointerIsFree(x));
        EXPECT_TRUE(KeyboardIsFree(x));
        EXPECT_TRUE(program.running());
    }
}

}  // namespace
}  // namespace tavro::testing
