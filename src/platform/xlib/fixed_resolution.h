#pragma once

#include "platform/ports/resolution_changer.h"

struct _XDisplay;

namespace tavro {

// A changer for a screen that is not ours: it reports the X screen's size and changes nothing.
class FixedResolution final : public ResolutionChanger {
public:
    explicit FixedResolution(_XDisplay* display) : display_(display) {}
    std::optional<std::int32_t> currentWidth() override;
    std::optional<std::int32_t> currentHeight() override;
    bool changeResolution(std::int32_t, std::int32_t) override { return true; }

private:
    _XDisplay* display_;
};

}  // namespace tavro
