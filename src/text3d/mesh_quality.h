#pragma once

#include <cmath>

namespace tavro {

// How finely a text's solid is built, in em units (the font's em is 1.0).
struct MeshQuality {
    // Largest distance between a curve and its flattened chords. An em drawn ~2800 pixels high
    // (glyphs ~2000 pixels tall, the nearest swing of the high zoom on a 1080-line screen)
    // then stays within about a quarter pixel of the true outline.
    double curveTolerance = 1.0e-4;
    // Wall normals are shared across a turn up to this angle (a flattened curve stays smooth)
    // and split above it (a corner stays sharp).
    double cornerAngleDegrees = 35.0;
    double depth = 0.2;
    // For glyphs small on screen: the flattened outline drops the points it can do without
    // and stay within this distance of them (0 keeps them all), and the caps are made of
    // compact triangles instead of the slivers of a sweep; a software renderer pays for a
    // triangle by the blocks of the screen that its box crosses.
    double outlineTolerance = 0;
    bool compactCaps = false;
};

// Levels of detail. Level 0 is the finest mesh above; each further level allows four times the
// curve tolerance, which halves the chords of every curve. A text far away or in a small area
// is drawn from a coarser level, as long as its flattened curves stay within
// kDetailMaxDeviationPixels of the true outline on screen, so that no facet ever shows.
namespace detail_levels {
inline constexpr int kCount = 5;
inline constexpr double kToleranceStep = 4.0;
inline constexpr double kMaxDeviationPixels = 0.3;

inline MeshQuality QualityOf(int level) {
    MeshQuality quality;
    quality.curveTolerance *= std::pow(kToleranceStep, level);
    return quality;
}

// The coarsest level whose tolerance still looks smooth where one em spans `pixelsPerEm`.
inline int ForPixelsPerEm(double pixelsPerEm) {
    const MeshQuality finest;
    int level = 0;
    double tolerance = finest.curveTolerance * kToleranceStep;
    while (level + 1 < kCount && tolerance * pixelsPerEm <= kMaxDeviationPixels) {
        ++level;
        tolerance *= kToleranceStep;
    }
    return level;
}
}  // namespace detail_levels

}  // namespace tavro
