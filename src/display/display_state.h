/*
 * Holds the values that the display engine's set-up, frame motion and timer ticks share between
 * calls.
 */
#pragma once

#include <cstdint>
#include <string>

namespace tavro {

// The saver display's runtime record. Zero until set-up fills it.
struct DisplayState {
    bool setupFailed = false;
    // Equals baseDelayMs, or the slow-down pause inside the chosen window.
    std::int16_t frameDelayMs = 0;
    std::int32_t savedWidth = 0;
    std::int32_t savedHeight = 0;
    bool resolutionChanged = false;
    double zoomStep = 0.0;
    std::string messageText;
    std::int32_t textColour = 0;
    bool colourWithMessage = false;
    std::int16_t messageCount = 0;
    std::int16_t messageIndex = 0;
    bool randomColour = false;
    // Cleared once Blue has been shown first; stays set while Blue is disabled.
    bool firstColourPending = false;
    std::int16_t colourIndex = 0;
    bool rotateX = false;
    bool rotateY = false;
    bool rotateZ = false;
    double rotationStep = 0.0;
    double zoomMin = 0.0;
    double zoomMax = 0.0;
    double zoomOutStep = 0.0;
    std::uint32_t colourStartMs = 0;
    std::uint32_t textStartMs = 0;
    std::int16_t baseDelayMs = 0;
    float sizeFraction = 0.0f;
};

}  // namespace tavro
