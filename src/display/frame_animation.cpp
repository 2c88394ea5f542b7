#include <cmath>

#include "display/display_engine.h"

namespace tavro {

// Runs up to sixty times a second for hours: no allocation here, and the accesses stay in
// this order (a read and a write per active angle, three reads and a write of the position).
void DisplayEngine::AnimateFrame() {
    const auto fail = [this] { state_.setupFailed = true; };
    if (state_.rotateX && !advanceAngle(property::AngleX)) return fail();
    if (state_.rotateY && !advanceAngle(property::AngleY)) return fail();
    if (state_.rotateZ && !advanceAngle(property::AngleZ)) return fail();

    // Both bounds are strict and tested before the step, so the text goes one step past a
    // bound before it turns.
    double position = 0.0;
    if (!readNumber(property::PositionZ, position)) return fail();
    if (position < state_.zoomMin) state_.zoomStep = std::abs(state_.zoomOutStep);
    if (!readNumber(property::PositionZ, position)) return fail();
    if (position > state_.zoomMax) state_.zoomStep = state_.zoomOutStep;
    if (!readNumber(property::PositionZ, position)) return fail();
    if (!control_.write(property::PositionZ, PropertyValue{position + state_.zoomStep})) return fail();
}

// The angles are never reduced modulo 360: a double keeps 5.1-degree steps exact enough for
// months of frames.
bool DisplayEngine::advanceAngle(std::string_view angle) {
    double degrees = 0.0;
    if (!readNumber(angle, degrees)) return false;
    return control_.write(angle, PropertyValue{degrees + state_.rotationStep});
}

}  // namespace tavro
