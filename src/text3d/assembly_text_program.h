#pragma once

#include <memory>

#include "text3d/text_program.h"

namespace tavro {

// The text's shading as ARB vertex and fragment programs; null when the context lacks them or
// refuses the programs.
std::unique_ptr<TextProgram> MakeAssemblyTextProgram(const GlFunctions& gl);

}  // namespace tavro
