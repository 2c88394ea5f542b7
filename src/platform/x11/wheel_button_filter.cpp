/*
 * Watches the native xcb events of the Qt application and runs a callback when a press of a wheel
 * button is recognised. The constructor asks the server for XInput's opcode once and installs the
 * filter; the destructor removes it. The callback runs inside nativeEventFilter(), before Qt
 * handles the event itself.
 */
#include "platform/x11/wheel_button_filter.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

#include "platform/x11/foreign_window.h"

namespace tavro {
namespace {

constexpr std::uint32_t kFirstWheelButton = 4;
constexpr std::uint32_t kLastWheelButton = 7;
// XI_ButtonPress, and where an XInput 2 device event holds its button: the wire layout of
// XIDeviceEvent (type, extension, sequence, length, event type, device, time, detail).
constexpr std::uint16_t kXiButtonPress = 4;
constexpr std::size_t kXiDetailOffset = 12;

bool IsWheelButton(std::uint32_t button) {
    return button >= kFirstWheelButton && button <= kLastWheelButton;
}

std::uint8_t InputExtensionOpcode() {
    // Without an xcb connection at construction the opcode stays 0 for the filter's whole life,
    // and only core button presses are looked at.
    xcb_connection_t* connection = QtXcbConnection();
    if (!connection) return 0;
    constexpr char kName[] = "XInputExtension";
    // The length leaves out the terminating zero, as the protocol sends names by count: 15 bytes
    // here.
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
    const std::uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

}  // namespace

WheelButtonFilter::WheelButtonFilter(std::function<void()> onWheel)
    : onWheel_(std::move(onWheel)), inputExtension_(InputExtensionOpcode()) {
    if (auto* application = QCoreApplication::instance()) application->installNativeEventFilter(this);
}

WheelButtonFilter::~WheelButtonFilter() {
    if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
}

bool WheelButtonFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // message points to an xcb event only under this type name, so the casts below depend on the
    // check.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    bool wheel = false;
    if (type == XCB_BUTTON_PRESS) {
        wheel = IsWheelButton(reinterpret_cast<const xcb_button_press_event_t*>(event)->detail);
    } else if (type == XCB_GE_GENERIC && inputExtension_ != 0) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        // Extensions share the one generic event type and number their own events, so event type 4
        // means a button press only together with XInput's opcode.
        if (generic->extension == inputExtension_ && generic->event_type == kXiButtonPress) {
            std::uint32_t detail = 0;
            std::memcpy(&detail, reinterpret_cast<const char*>(event) + kXiDetailOffset, sizeof detail);
            wheel = IsWheelButton(detail);
        }
    }
    if (wheel && onWheel_) onWheel_();
    // Wheel presses are passed on as well: the filter observes and never swallows an event.
    return false;
}

}  // namespace tavro
