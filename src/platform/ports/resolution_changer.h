#pragma once

#include <cstdint>
#include <optional>

namespace tavro {

// Reads and changes the screen resolution in pixels.
class ResolutionChanger {
public:
    virtual ~ResolutionChanger() = default;
    // nullopt when the changer cannot be asked (a failure of the control).
    virtual std::optional<std::int32_t> currentWidth() = 0;
    virtual std::optional<std::int32_t> currentHeight() = 0;
    // False only when the changer itself failed. A server that cannot change its size is not
    // a failure: the screen simply keeps its size and the show runs at it.
    virtual bool changeResolution(std::int32_t width, std::int32_t height) = 0;
};

}  // namespace tavro
