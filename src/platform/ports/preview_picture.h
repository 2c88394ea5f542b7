#pragma once

#include <cstdint>

namespace tavro {

// The preview's picture box: a black, borderless window of the hidden preview form, which the
// preview moves into the host's window. Positions and sizes are in twips.
class PreviewPicture {
public:
    virtual ~PreviewPicture() = default;
    // Twips per pixel of the picture's screen.
    virtual std::int16_t twipsPerPixelX() = 0;
    virtual std::int16_t twipsPerPixelY() = 0;
    virtual void place(std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height) = 0;
    // Makes the picture a child of the host's window. Failures are silent: the picture then
    // stays where it is.
    virtual void embedInto(std::int32_t hostWindow) = 0;
    // Takes the picture back into the hidden form, out of the host's sight, without destroying it.
    virtual void returnToForm() = 0;
    // While on, the host's close requests to the picture reach the preview instead of the
    // picture's own handling.
    virtual void interceptCloseRequests(bool intercept) = 0;
};

}  // namespace tavro
