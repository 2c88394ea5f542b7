/*
 * Interns the two atoms that mark a close request, then sits in Qt's native event stream from
 * construction to destruction. Each event is tested against the watched window and those atoms,
 * and a match is put to the handler, whose answer decides whether Qt still sees the event.
 */
#include "platform/x11/close_request_filter.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tavro {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    // Off X11 the connection is null and both atoms become none, so the filter matches nothing.
    if (!connection) return XCB_ATOM_NONE;
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        &error);
    std::free(error);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

CloseRequestFilter::CloseRequestFilter(xcb_connection_t* connection,
                                       std::function<bool()> handler)
    : handler_(std::move(handler)),
      protocols_(InternAtom(connection, "WM_PROTOCOLS")),
      deleteWindow_(InternAtom(connection, "WM_DELETE_WINDOW")) {
    // The application object must exist before a filter is built.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestFilter::~CloseRequestFilter() {
    if (auto* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
}

bool CloseRequestFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr*) {
    if (watched_ == XCB_WINDOW_NONE || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 0xA1 & 0x7f gives 33, a client message.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    const bool closeRequest = client->window == watched_ && client->format == 32 &&
                              client->type == protocols_ && protocols_ != XCB_ATOM_NONE &&
                              client->data.data32[0] == deleteWindow_;
    // Without a handler the request goes on to Qt.
    return closeRequest && handler_ && handler_();
}

}  // namespace tavro
