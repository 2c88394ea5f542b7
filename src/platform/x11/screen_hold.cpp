/*
 * Grabs the pointer for one X window and keeps that window on top of the stack, through requests
 * on the xcb connection it is given. hold() makes the first raise and grab; after that Qt's event
 * loop drives the rest, with retry_ repeating tryGrab() until a grab succeeds, and watch_ and
 * visibility events leading to raise(). window_ is the shared switch: while it is XCB_WINDOW_NONE,
 * tryGrab(), raiseIfCovered() and the event filter do nothing.
 */
#include "platform/x11/screen_hold.h"

#include <QCoreApplication>

#include <cstdlib>

namespace tavro {
namespace {

constexpr int kRetryMs = 100;
constexpr int kWatchMs = 1000;
constexpr std::uint32_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

}  // namespace

ScreenHold::ScreenHold(xcb_connection_t* connection) : connection_(connection) {
    retry_.setInterval(kRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, [this] { tryGrab(); });
    watch_.setInterval(kWatchMs);
    QObject::connect(&watch_, &QTimer::timeout, [this] { raiseIfCovered(); });
}

ScreenHold::~ScreenHold() { release(); }

void ScreenHold::hold(xcb_window_t window) {
    // window_ is set only past this check, so the methods that test window_ need no test of
    // connection_.
    if (!connection_ || window == XCB_WINDOW_NONE) return;
    window_ = window;
    // Told when anything covers part of the window; Qt's own event mask is kept.
    auto* attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window_), nullptr);
    if (attributes) {
        // The request replaces this client's whole mask for the window, so the bits already
        // selected are joined in; without them Qt would lose its own events there.
        const std::uint32_t mask[] = {attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE};
        xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, mask);
        std::free(attributes);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    raise();
    tryGrab();
    if (!grabbed_) retry_.start();
    watch_.start();
}

void ScreenHold::release() {
    retry_.stop();
    watch_.stop();
    // The application object may already be gone when the destructor gets here.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (grabbed_ && connection_) {
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    grabbed_ = false;
    window_ = XCB_WINDOW_NONE;
}

// Every pointer event goes to the saver's window, wherever the pointer is (owner events off),
// and the pointer keeps the window's own (hidden) cursor.
void ScreenHold::tryGrab() {
    if (window_ == XCB_WINDOW_NONE || grabbed_) return;
    auto* reply = xcb_grab_pointer_reply(
        connection_,
        xcb_grab_pointer(connection_, 0, window_, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr);
    // A missing reply counts as a failed grab, like any status but success.
    grabbed_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (grabbed_) retry_.stop();
}

void ScreenHold::raise() {
    const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_flush(connection_);
}

// Raised again when a window other than our own stands above it among the root's children
// (under a window manager, above the frame that holds it).
void ScreenHold::raiseIfCovered() {
    if (window_ == XCB_WINDOW_NONE) return;
    xcb_window_t topLevel = window_;
    xcb_window_t root = XCB_WINDOW_NONE;
    // Climbs to the ancestor that is a direct child of the root, since only those are stacked
    // against other programs' windows. With window 30 in frame 20 under root 1, the first pass
    // moves to 20, and the second finds parent 1 and stops with topLevel at 20.
    for (xcb_window_t current = window_;;) {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr);
        if (!tree) return;
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE) break;
        topLevel = current = parent;
    }
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr);
    if (!tree) return;
    const int count = xcb_query_tree_children_length(tree);
    // The server lists children from bottom to top, so the last one is the topmost: with 5, 20, 9
    // and topLevel 20, the window is raised.
    const bool onTop = count > 0 && xcb_query_tree_children(tree)[count - 1] == topLevel;
    std::free(tree);
    if (!onTop) raise();
}

bool ScreenHold::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (window_ == XCB_WINDOW_NONE || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event made by SendEvent, so it is masked off before the type is
    // compared.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
    if (visibility->window == window_ && visibility->state != XCB_VISIBILITY_UNOBSCURED) raise();
    return false;
}

}  // namespace tavro
