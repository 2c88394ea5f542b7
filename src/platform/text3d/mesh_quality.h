#pragma once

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
};

}  // namespace tavro
