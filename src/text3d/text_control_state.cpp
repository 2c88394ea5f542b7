/*
 * Holds a control's properties behind string names and checks the kind and range of each value
 * before storing it. A write goes through a name lookup to a small store helper, which touches the
 * field only once the value has passed; an accepted write then marks the state dirty. Reads hand
 * the fields back through the same names. Position and size are kept in twips and converted to or
 * from pixels with a separate scale for each axis, fixed at construction.
 */
#include "text3d/text_control_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tavro {
namespace {

// Widens an int32, which a double holds exactly, and turns away infinities, NaN and every other
// kind, so the pose fields stay finite.
std::optional<double> AsReal(const PropertyValue& value) {
    if (const auto* whole = std::get_if<std::int32_t>(&value)) return *whole;
    if (const auto* real = std::get_if<double>(&value); real && std::isfinite(*real)) return *real;
    return std::nullopt;
}

// A double counts as a whole number only when it is one and fits, so that a twips value is never
// silently cut.
std::optional<std::int32_t> AsWhole(const PropertyValue& value) {
    if (const auto* whole = std::get_if<std::int32_t>(&value)) return *whole;
    const auto* real = std::get_if<double>(&value);
    if (!real || !std::isfinite(*real) || std::trunc(*real) != *real) return std::nullopt;
    // The range is checked before the cast, because converting a double that does not fit an int32
    // is undefined behaviour. Both limits are exact as doubles, so the comparison itself loses
    // nothing.
    if (*real < std::numeric_limits<std::int32_t>::min() ||
        *real > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*real);
}

bool StoreReal(const PropertyValue& value, double& field) {
    const auto real = AsReal(value);
    if (!real) return false;
    field = *real;
    return true;
}

bool StoreColour(const PropertyValue& value, std::int32_t& field) {
    const auto* colour = std::get_if<std::int32_t>(&value);
    if (!colour) return false;
    field = *colour;
    return true;
}

bool StoreBool(const PropertyValue& value, bool& field) {
    const auto* flag = std::get_if<bool>(&value);
    if (!flag) return false;
    field = *flag;
    return true;
}

// Zero passes even where negatives are barred, so a control may have no width or height.
bool StoreTwips(const PropertyValue& value, std::int32_t& field, bool allowNegative) {
    const auto whole = AsWhole(value);
    if (!whole || (!allowNegative && *whole < 0)) return false;
    field = *whole;
    return true;
}

int TwipsToPixels(std::int32_t twips, double twipsPerPixel) {
    // Halves round away from zero. At 15 twips per pixel, 22 twips give 1 pixel, 23 give 2 and -23
    // give -2.
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

// The host's twips per pixel; a nonsense value falls back to the common 96 dots per inch.
double SaneTwipsPerPixel(double twipsPerPixel) {
    return std::isfinite(twipsPerPixel) && twipsPerPixel > 0 ? twipsPerPixel : 15.0;
}

}  // namespace

TextControlState::TextControlState(double twipsPerPixelX, double twipsPerPixelY)
    : twipsPerPixelX_(SaneTwipsPerPixel(twipsPerPixelX)),
      twipsPerPixelY_(SaneTwipsPerPixel(twipsPerPixelY)) {}

bool TextControlState::read(std::string_view name, PropertyValue& value) const {
    if (failed_) return false;
    namespace p = property;
    // The field's own type picks the kind the caller gets back: double for position and angles,
    // int32 for colours and twips, bool for the flags. An unknown name leaves the caller's value
    // as it was.
    if (name == p::PositionZ) value = positionZ_;
    else if (name == p::AngleX) value = angleX_;
    else if (name == p::AngleY) value = angleY_;
    else if (name == p::AngleZ) value = angleZ_;
    else if (name == p::BackgroundColor) value = backgroundColor_;
    else if (name == p::TextColor) value = textColor_;
    else if (name == p::Text) value = text_;
    else if (name == p::AutoMotion) value = autoMotion_;
    else if (name == p::Height) value = heightTwips_;
    else if (name == p::Width) value = widthTwips_;
    else if (name == p::Left) value = leftTwips_;
    else if (name == p::Top) value = topTwips_;
    else if (name == p::ZOrder) value = zOrder_;
    else if (name == p::Visible) value = visible_;
    else return false;
    return true;
}

bool TextControlState::write(std::string_view name, const PropertyValue& value) {
    // The failure test comes first, so a failed control stores nothing. A refused value leaves the
    // dirty flag alone, while an accepted one sets it even if it equals the old value.
    if (failed_ || !writeKnown(name, value)) return false;
    dirty_ = true;
    return true;
}

bool TextControlState::writeKnown(std::string_view name, const PropertyValue& value) {
    namespace p = property;
    if (name == p::PositionZ) return StoreReal(value, positionZ_);
    if (name == p::AngleX) return StoreReal(value, angleX_);
    if (name == p::AngleY) return StoreReal(value, angleY_);
    if (name == p::AngleZ) return StoreReal(value, angleZ_);
    if (name == p::BackgroundColor) return StoreColour(value, backgroundColor_);
    if (name == p::TextColor) return StoreColour(value, textColor_);
    if (name == p::AutoMotion) return StoreBool(value, autoMotion_);
    if (name == p::Visible) return StoreBool(value, visible_);
    if (name == p::Height) return StoreTwips(value, heightTwips_, false);
    if (name == p::Width) return StoreTwips(value, widthTwips_, false);
    if (name == p::Left) return StoreTwips(value, leftTwips_, true);
    if (name == p::Top) return StoreTwips(value, topTwips_, true);
    if (name == p::ZOrder) {
        // A double such as 1.0 is accepted here and stored as int32 1; 0.5 and 2 are refused.
        const auto order = AsWhole(value);
        if (!order || (*order != 0 && *order != 1)) return false;
        zOrder_ = *order;
        return true;
    }
    if (name == p::Text) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) return false;
        // Writing the same text again still succeeds, but the generation stays put, so meshes
        // keyed on it remain valid.
        if (*text != text_) {
            text_ = *text;
            ++textGeneration_;
        }
        return true;
    }
    return false;
}

// Sets the fields directly, past the checks of write, so it neither marks the state dirty nor
// heeds a failure. Negative sizes become zero to keep the rule that width and height are never
// negative; left and top may be negative.
void TextControlState::placeInPixels(const PixelRect& rect) {
    const auto toTwips = [](int pixels, double twipsPerPixel) {
        return static_cast<std::int32_t>(std::lround(pixels * twipsPerPixel));
    };
    leftTwips_ = toTwips(rect.left, twipsPerPixelX_);
    topTwips_ = toTwips(rect.top, twipsPerPixelY_);
    widthTwips_ = toTwips(std::max(rect.width, 0), twipsPerPixelX_);
    heightTwips_ = toTwips(std::max(rect.height, 0), twipsPerPixelY_);
}

PixelRect TextControlState::pixelRect() const {
    return {TwipsToPixels(leftTwips_, twipsPerPixelX_), TwipsToPixels(topTwips_, twipsPerPixelY_),
            TwipsToPixels(widthTwips_, twipsPerPixelX_), TwipsToPixels(heightTwips_, twipsPerPixelY_)};
}

}  // namespace tavro
