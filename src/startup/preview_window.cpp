/*
 * Animates a 3D title inside a host's preview window through the ports it is given. Load comes
 * before the ticks, since it sets previewActive, without which a tick unloads the form. Each tick
 * turns the text by reading an angle and writing it back increased, and moves it between two
 * depths by a step kept in the shared DisplayState. A close request only clears previewActive,
 * which leaves the unloading to the next tick.
 */
#include "startup/preview_window.h"

#include <optional>
#include <utility>

#include "display/theme.h"

namespace tavro {
namespace {

std::optional<double> ReadNumber(TextControl& text, std::string_view name) {
    PropertyValue value;
    if (!text.read(name, value)) return std::nullopt;
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* whole = std::get_if<std::int32_t>(&value)) return *whole;
    return std::nullopt;  // a text or a flag cannot be moved
}

}  // namespace

PreviewWindow::PreviewWindow(PreviewState& state, DisplayState& display, PreviewPicture& picture,
                             WindowProbe& windows, TextControl& text,
                             std::function<void()> unloadForm)
    : state_(state),
      display_(display),
      picture_(picture),
      windows_(windows),
      text_(text),
      unloadForm_(std::move(unloadForm)) {}

void PreviewWindow::Load() {
    const std::int32_t twipsX = picture_.twipsPerPixelX();
    const std::int32_t twipsY = picture_.twipsPerPixelY();
    picture_.interceptCloseRequests(true);
    state_.pictureHooked = true;

    PixelRect client;  // stays all zeros when the host's window cannot be asked
    windows_.getClientRect(state_.previewParent, client);
    // Pixels become twips here: a client area of 152 by 112 at 15 twips a pixel gives 2280 by
    // 1680.
    picture_.place(0, 0, (client.right - client.left) * twipsX,
                   (client.bottom - client.top) * twipsY);
    picture_.embedInto(state_.previewParent);
    state_.previewActive = true;
}

void PreviewWindow::Tick() {
    if (!windows_.isWindow(state_.previewParent) || !state_.previewActive) {
        unloadForm_();
        return;
    }
    if (state_.firstTick) {
        // The motion starts toward the far bound, whatever step the shared state held before.
        display_.zoomStep = -kPreviewZoomStep;
        state_.firstTick = false;
    }
    AnimateText();
}

// Every step stands alone: a property that cannot be read or written skips that step only.
void PreviewWindow::AnimateText() {
    text_.write(property::Text, std::string(TitleText()));
    text_.write(property::TextColor, kPreviewTextColour);
    TurnAngle(property::AngleX);
    TurnAngle(property::AngleY);
    TurnAngle(property::AngleZ);
    // At -8.1 the step becomes 0.3 and the text moves to -7.8. Between the bounds neither test
    // holds, so the step keeps its direction until the position passes -2.
    if (PositionBelow(kPreviewFarthest)) display_.zoomStep = kPreviewZoomStep;
    // When the position cannot be read, this later test wins and the step ends at -0.3.
    if (PositionAbove(kPreviewNearest)) display_.zoomStep = -kPreviewZoomStep;
    if (const auto position = ReadNumber(text_, property::PositionZ)) {
        text_.write(property::PositionZ, *position + display_.zoomStep);
    }
}

void PreviewWindow::TurnAngle(std::string_view angle) {
    if (const auto degrees = ReadNumber(text_, angle)) {
        text_.write(angle, *degrees + kPreviewAngleStep);
    }
}

// A position that cannot be read passes both tests, so the step is set all the same.
bool PreviewWindow::PositionBelow(double bound) {
    const auto position = ReadNumber(text_, property::PositionZ);
    return !position || *position < bound;
}

bool PreviewWindow::PositionAbove(double bound) {
    const auto position = ReadNumber(text_, property::PositionZ);
    return !position || *position > bound;
}

bool PreviewWindow::PictureCloseRequested() {
    if (!state_.pictureHooked) return false;
    picture_.returnToForm();
    state_.previewActive = false;
    return true;
}

void PreviewWindow::Unload() {
    // Makes a second call, or one without a Load, do nothing.
    if (!state_.pictureHooked) return;
    picture_.interceptCloseRequests(false);
    state_.pictureHooked = false;
}

}  // namespace tavro
