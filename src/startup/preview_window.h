#pragma once

#include <functional>

#include "display/display_state.h"
#include "platform/ports/text_control.h"
#include "platform/ports/preview_picture.h"
#include "platform/ports/window_probe.h"
#include "startup/preview_state.h"

namespace tavro {

// Where the 3D text sits inside the picture, in twips; it keeps this place whatever the size of
// the host's window.
inline constexpr std::int32_t kPreviewTextLeft = 165;
inline constexpr std::int32_t kPreviewTextTop = 156;
inline constexpr std::int32_t kPreviewTextWidth = 1548;
inline constexpr std::int32_t kPreviewTextHeight = 1152;

inline constexpr int kPreviewTickMs = 100;
inline constexpr std::int32_t kPreviewTextColour = 0xFF0000;  // blue, 0x00BBGGRR
inline constexpr double kPreviewAngleStep = 5.1;
inline constexpr double kPreviewZoomStep = 0.3;
inline constexpr double kPreviewFarthest = -8.0;
inline constexpr double kPreviewNearest = -2.0;

// The hidden preview form's rules: its load step, its 100 ms tick, the host's close request to
// the picture and its unload step. The form itself (widgets, timer, event loop) lives in the
// platform layer and calls these.
class PreviewWindow {
public:
    PreviewWindow(PreviewState& state, DisplayState& display, PreviewPicture& picture,
                  WindowProbe& windows, TextControl& text, std::function<void()> unloadForm);

    // Sizes the picture to the host's client area and moves it into the host's window.
    void Load();
    // Ends the preview when the host's window is gone or the picture was closed; otherwise
    // rewrites the title and its colour and moves the text one step.
    void Tick();
    // The host asked the picture to close. True when the request was taken here and must not
    // reach the picture's own handling (which would destroy it).
    bool PictureCloseRequested();
    void Unload();

private:
    void AnimateText();
    void TurnAngle(std::string_view angle);
    bool PositionBelow(double bound);
    bool PositionAbove(double bound);

    PreviewState& state_;
    DisplayState& display_;
    PreviewPicture& picture_;
    WindowProbe& windows_;
    TextControl& text_;
    std::function<void()> unloadForm_;
};

}  // namespace tavro
