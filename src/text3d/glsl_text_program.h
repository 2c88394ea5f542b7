#pragma once

#include <memory>

#include "text3d/text_program.h"

namespace tavro {

// The text's shading as a GLSL program: desktop OpenGL 2.1 and OpenGL ES 2 both take it.
std::unique_ptr<TextProgram> MakeGlslTextProgram(const GlFunctions& gl);

}  // namespace tavro
