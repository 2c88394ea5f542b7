/*
 * Acts as a screen that keeps its own width and height: a successful change updates them, so later
 * reads return the new size. The test can make reads and changes fail separately.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ports/resolution_changer.h"

namespace tavro::testing {

// A screen whose size in pixels changes when asked; it records every change and can fail.
class FakeResolutionChanger : public ResolutionChanger {
public:
    FakeResolutionChanger(std::int32_t startWidth = 1280, std::int32_t startHeight = 720)
        : width(startWidth), height(startHeight) {}

    std::optional<std::int32_t> currentWidth() override {
        if (failReads) return std::nullopt;
        return width;
    }
    std::optional<std::int32_t> currentHeight() override {
        if (failReads) return std::nullopt;
        return height;
    }
    bool changeResolution(std::int32_t newWidth, std::int32_t newHeight) override {
        // Recorded before the failure check, so a refused change is listed too while the size
        // stays as it was.
        changes.emplace_back(newWidth, newHeight);
        if (failChanges) return false;
        width = newWidth;
        height = newHeight;
        return true;
    }

    std::int32_t width;
    std::int32_t height;
    bool failReads = false;
    bool failChanges = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
};

}  // namespace tavro::testing
