#include "platform/x11/x_display_check.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace tavro {

bool UseXcbPlatform() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reachable) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    return reachable;
}

}  // namespace tavro
