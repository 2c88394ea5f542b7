#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

namespace tavro {

// Turns of the mouse wheel as the X server reports them, buttons 4 to 7 (up, down, left,
// right), in core and in XInput 2 events. Qt makes wheel events only of devices that report
// scrolling as valuators; a wheel turned through XTEST (a VNC viewer, xdotool) arrives as
// buttons alone, which Qt drops. Installed on the application while it lives.
class WheelButtonFilter final : public QAbstractNativeEventFilter {
public:
    explicit WheelButtonFilter(std::function<void()> onWheel);
    ~WheelButtonFilter() override;
    WheelButtonFilter(const WheelButtonFilter&) = delete;
    WheelButtonFilter& operator=(const WheelButtonFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onWheel_;
    std::uint8_t inputExtension_ = 0;  // XInput's major opcode; 0 when the server has none
};

}  // namespace tavro
