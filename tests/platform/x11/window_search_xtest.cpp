// The single-instance search on a real X server, with windows made by hand: a top-level
// window, and a client window inside a frame as window managers make them.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/x11/x11_window_search.h"

namespace tavro {
namespace {

// Puts hand-made windows on the X server and checks what the title search reports about them. The
// helper class holds its own connection, and the search gets nothing from it but the title, so a
// window counts only once its requests have reached the server. A test therefore makes a window,
// then names it, which also sends the creation, and only then searches. Windows left over at the
// end of a test go when the connection closes.
class Windows {
public:
    Windows() : connection_(xcb_connect(nullptr, nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~Windows() { xcb_disconnect(connection_); }

    xcb_window_t make(xcb_window_t parent) {
        const xcb_window_t window = xcb_generate_id(connection_);
        // A parent of 0 stands for the root, which gives a top-level window.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent ? parent : screen_->root,
                          0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          0, nullptr);
        xcb_map_window(connection_, window);
        return window;
    }
    void name(xcb_window_t window, const std::string& title, bool utf8) {
        const xcb_atom_t property = utf8 ? atom("_NET_WM_NAME") : xcb_atom_t{XCB_ATOM_WM_NAME};
        const xcb_atom_t type = utf8 ? atom("UTF8_STRING") : xcb_atom_t{XCB_ATOM_STRING};
        // Format 8 makes the length a count of bytes, without a terminating zero: 19 for kCaption.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            static_cast<uint32_t>(title.size()), title.data());
        xcb_flush(connection_);
    }
    void destroy(xcb_window_t window) {
        xcb_destroy_window(connection_, window);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
};

constexpr const char* kCaption = "Calderin Tavro Main";

TEST(WindowSearch, FindsTheExactTitleOnlyAndSearchesInsideFrames) {
    Windows windows;
    // An empty optional does not equal false, so a search without an answer fails here too.
    EXPECT_EQ(X11WindowWithTitleExists(kCaption), false);

    const auto nearMiss = windows.make(0);
    windows.name(nearMiss, "Calderin Tavro Main 2", false);
    EXPECT_EQ(X11WindowWithTitleExists(kCaption), false) << "only the exact title counts";

    const auto frame = windows.make(0);
    const auto client = windows.make(frame);
    windows.name(client, kCaption, true);
    EXPECT_EQ(X11WindowWithTitleExists(kCaption), true) << "client inside a frame, UTF-8 name";
    // The server destroys the client along with its frame, while the near miss stays mapped.
    windows.destroy(frame);
    EXPECT_EQ(X11WindowWithTitleExists(kCaption), false);

    const auto topLevel = windows.make(0);
    windows.name(topLevel, kCaption, false);
    EXPECT_EQ(X11WindowWithTitleExists(kCaption), true) << "top-level, WM_NAME";
}

TEST(WindowSearch, WithoutADisplayThereIsNoAnswer) {
    EXPECT_FALSE(X11WindowWithTitleExists(kCaption, ":4999").has_value());
}

}  // namespace
}  // namespace tavro
