#pragma once

#include "platform/ports/resolution_changer.h"

namespace tavro {

// A changer for a screen that is not ours: it reports the X screen's size and changes nothing.
class FixedResolution final : public ResolutionChanger {
public:
    std::optional<std::int32_t> currentWidth() override;
    std::optional<std::int32_t> currentHeight() override;
    bool changeResolution(std::int32_t, std::int32_t) override { return true; }
};

}  // namespace tavro
