#pragma once

#include <string>

#include <QSurfaceFormat>

namespace tavro {

// How the machine's OpenGL looks, asked once per process before any control window exists.
struct GlEnvironment {
    bool contextWorks = false;
    bool softwareRenderer = false;   // Mesa llvmpipe, softpipe or swrast
    std::string renderer;
};
const GlEnvironment& ProbeGlEnvironment();

// The format of the control's windows: depth, `samples` per pixel, one swap per refresh.
QSurfaceFormat ControlSurfaceFormat(int samples);

}  // namespace tavro
