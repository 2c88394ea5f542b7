/*
 * Checks the X display before any Qt application is needed, over short xcb connections of its own,
 * and words the messages for a display that will not do. UseXcbPlatform() tests whether the server
 * answers and either sets Qt's platform or prints NoXServerLine(). TooFewColoursLine() looks at
 * the default screen's depth and root visual.
 */
#include "platform/x11/x_display_check.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "startup/shown_value.h"

namespace tavro {

std::string NoXServerLine(const char* display) {
    const std::string needs = "tavro: needs an X server (XWayland on Wayland desktops)";
    // An unset and an empty DISPLAY get the same message.
    if (display == nullptr || *display == '\0') return needs + ", and DISPLAY names none";
    return needs + ", and none answers on DISPLAY " + ShownValue(display);
}

std::string TooFewColoursLine() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::string line;
    // With no server the line stays empty, just as for a display that fits, so an empty result
    // does not prove that a server answers.
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        bool trueColour = false;
        for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
             xcb_depth_next(&depths)) {
            // The root visual is listed under the root's own depth, so other depths need no look.
            if (depths.data->depth != screen->root_depth) continue;
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == screen->root_visual) {
                    trueColour = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR;
                }
            }
        }
        // Either shortfall is enough: an 8-bit palette screen reads "8-bit palette colour", while
        // an 8-bit true-colour one reads "8-bit colour".
        if (screen->root_depth < 15 || !trueColour) {
            line = "tavro: the settings dialog needs a true-colour display of 15 bits or more, and "
                   "this one has " + std::to_string(screen->root_depth) + "-bit " +
                   (trueColour ? "colour" : "palette colour");
        }
    }
    // Needed after a failed connect as well, since the error object is also released this way.
    xcb_disconnect(connection);
    return line;
}

bool UseXcbPlatform() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reachable) {
        // Read by Qt when the dialog's module starts it.
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        std::fprintf(stderr, "%s\n", NoXServerLine(std::getenv("DISPLAY")).c_str());
        std::fflush(stderr);
    }
    return reachable;
}

}  // namespace tavro
