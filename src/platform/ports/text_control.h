#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tavro {

// A property value of the 3D text control. Colours are 0x00BBGGRR in an int32, angles and
// PositionZ are doubles in degrees and scene units, the container's Height, Width, Left and Top
// are twips (int32), Text is UTF-8 with '\r' between lines.
using PropertyValue = std::variant<bool, std::int32_t, double, std::string>;

namespace property {
inline constexpr std::string_view PositionZ = "PositionZ";
inline constexpr std::string_view AngleX = "AngleX";
inline constexpr std::string_view AngleY = "AngleY";
inline constexpr std::string_view AngleZ = "AngleZ";
inline constexpr std::string_view BackgroundColor = "BackgroundColor";
inline constexpr std::string_view TextColor = "TextColor";
inline constexpr std::string_view Text = "Text";
inline constexpr std::string_view AutoMotion = "AutoMotion";
// The container's properties of the control.
inline constexpr std::string_view Height = "Height";
inline constexpr std::string_view Width = "Width";
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Top = "Top";
inline constexpr std::string_view ZOrder = "ZOrder";
inline constexpr std::string_view Visible = "Visible";
}  // namespace property

// The 3D text control, driven by named properties. Every access can fail (unknown name, a value
// of the wrong kind, a lost rendering context); a failed access returns false and changes nothing.
// A read returns the last value written. Numeric writes accept int32 or double; reads of a
// numeric property give the kind the property holds (double for PositionZ and the angles, int32
// for colours, geometry and ZOrder).
class TextControl {
public:
    virtual ~TextControl() = default;
    virtual bool read(std::string_view name, PropertyValue& value) = 0;
    virtual bool write(std::string_view name, const PropertyValue& value) = 0;
};

}  // namespace tavro
