/*
 * Looks for a window title by walking the X window tree, on a connection opened for the one call
 * and closed on return. X11WindowWithTitleExists() goes through the server's screens and lets
 * TitleSearch descend from each root, stopping at the first match. Replies are owned by Reply and
 * error objects are freed where they arrive, so a window that fails to answer just counts as no
 * match.
 */
#include "platform/x11/x11_window_search.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tavro {

namespace {

// Frames of window managers nest the client window one or two levels down.
constexpr int kSearchDepth = 3;

// xcb allocates replies with malloc(), so they must go back through free() and not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionCloser {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

class TitleSearch {
public:
    // The title is kept as a view, so the caller's text must outlive the search.
    TitleSearch(xcb_connection_t* connection, std::string_view title)
        : connection_(connection), title_(title) {
        netWmName_ = atom("_NET_WM_NAME");
        utf8String_ = atom("UTF8_STRING");
    }

    bool foundUnder(xcb_window_t root) { return anyChildMatches(root, kSearchDepth); }

private:
    xcb_atom_t atom(const char* name) {
        // The 1 asks for the atom only if it exists already. A name no client has used gives
        // XCB_ATOM_NONE, and hasTitle() then answers false without asking the server.
        const auto cookie = xcb_intern_atom(connection_, 1, static_cast<uint16_t>(std::strlen(name)), name);
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Errors come back as error objects of their own; a window that is gone reads as no title.
    bool hasTitle(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return false;
        // The length counts units of four bytes, so at most the first 4096 bytes of a title are
        // read and compared.
        const auto cookie = xcb_get_property(connection_, 0, window, property, type, 0, 1024);
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, &error));
        std::free(error);
        if (!reply || reply->format != 8) return false;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        // The value carries no terminating zero, so its length must come from the reply.
        return std::string_view(value, length) == title_;
    }

    bool matches(xcb_window_t window) {
        // The UTF-8 title is tried first, then the older WM_NAME in both encodings, because the
        // server returns a value only when the type asked for is the one stored.
        return hasTitle(window, netWmName_, utf8String_) ||
               hasTitle(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) ||
               hasTitle(window, XCB_ATOM_WM_NAME, utf8String_);
    }

    std::vector<xcb_window_t> children(xcb_window_t window) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), &error));
        std::free(error);
        if (!reply) return {};
        const auto* first = xcb_query_tree_children(reply.get());
        return {first, first + xcb_query_tree_children_length(reply.get())};
    }

    // Depth-first, with depth counting the levels left: from the root with 3 it tests children,
    // grandchildren and great-grandchildren, and the call with 0 ends the descent.
    bool anyChildMatches(xcb_window_t parent, int depth) {
        if (depth == 0) return false;
        for (const auto child : children(parent)) {
            if (matches(child) || anyChildMatches(child, depth - 1)) return true;
        }
        return false;
    }

    xcb_connection_t* connection_;
    std::string_view title_;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t utf8String_ = XCB_ATOM_NONE;
};

}  // namespace

std::optional<bool> X11WindowWithTitleExists(std::string_view title, const char* displayName) {
    std::unique_ptr<xcb_connection_t, ConnectionCloser> connection(
        xcb_connect(displayName, nullptr));
    // A failed xcb_connect() still returns an object, which has to be disconnected too; the smart
    // pointer does that on this path.
    if (!connection || xcb_connection_has_error(connection.get())) return std::nullopt;
    TitleSearch search(connection.get(), title);
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (; screens.rem; xcb_screen_next(&screens)) {
        if (search.foundUnder(screens.data->root)) return true;
    }
    return false;
}

}  // namespace tavro
