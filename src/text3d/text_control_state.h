#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ports/text_control.h"

namespace tavro {

// Where and how big the control sits in its host, in whole pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The properties of the 3D text control and their rules, free of any window or OpenGL, so that
// the rules hold the same whether or not a display is there.
//
// Kinds: PositionZ and the angles take int32 or a finite double and read back as double; the
// colours take int32 only; Text takes a string only; AutoMotion and Visible take bool only; the
// container's Height, Width, Left and Top (twips) and ZOrder take int32 or a whole, in-range
// double and read back as int32. Height and Width are never negative and ZOrder is 0 (front) or
// 1 (back). Anything else, an unknown name, or any access once the control has failed, returns
// false and changes nothing.
class TextControlState {
public:
    TextControlState(double twipsPerPixelX, double twipsPerPixelY);

    bool read(std::string_view name, PropertyValue& value) const;
    bool write(std::string_view name, const PropertyValue& value);

    // Once the drawing behind the control has failed, every access fails for good.
    void markFailed() { failed_ = true; }
    bool failed() const { return failed_; }

    // Set by every accepted write; the host repaints and clears it.
    bool dirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }

    // Counts the writes that changed Text, so that a mesh is rebuilt only for a new text.
    std::uint64_t textGeneration() const { return textGeneration_; }

    double positionZ() const { return positionZ_; }
    double angleX() const { return angleX_; }
    double angleY() const { return angleY_; }
    double angleZ() const { return angleZ_; }
    std::int32_t backgroundColor() const { return backgroundColor_; }
    std::int32_t textColor() const { return textColor_; }
    const std::string& text() const { return text_; }
    bool autoMotion() const { return autoMotion_; }
    bool visible() const { return visible_; }
    std::int32_t zOrder() const { return zOrder_; }

    // A line drawn small in the bottom left corner over the show (the frame rate, when a host
    // asks for it); empty for none. Not one of the control's properties: the host sets it.
    const std::string& cornerText() const { return cornerText_; }
    void setCornerText(std::string_view text) {
        if (cornerText_ == text) return;
        cornerText_.assign(text);
        dirty_ = true;
    }

    // The container's place converted from twips to pixels (rounded to the nearest pixel).
    PixelRect pixelRect() const;
    // Places the container in pixels, as a host does before any write of its own.
    void placeInPixels(const PixelRect& rect);

private:
    bool writeKnown(std::string_view name, const PropertyValue& value);

    double twipsPerPixelX_;
    double twipsPerPixelY_;
    bool failed_ = false;
    bool dirty_ = false;
    std::uint64_t textGeneration_ = 0;

    // The text starts in the middle of the saver's zoom range, facing the viewer.
    double positionZ_ = -5.0;
    double angleX_ = 0.0;
    double angleY_ = 0.0;
    double angleZ_ = 0.0;
    std::int32_t backgroundColor_ = 0;
    std::int32_t textColor_ = 0xFFFFFF;
    std::string text_;
    std::string cornerText_;
    bool autoMotion_ = false;
    std::int32_t heightTwips_ = 0;
    std::int32_t widthTwips_ = 0;
    std::int32_t leftTwips_ = 0;
    std::int32_t topTwips_ = 0;
    std::int32_t zOrder_ = 0;
    bool visible_ = false;
};

}  // namespace tavro
