/*
 * Tries the makers of shading programs in turn and returns the first that succeeds.
 */
#include "text3d/text_program.h"

#include "text3d/assembly_text_program.h"
#include "text3d/glsl_text_program.h"

namespace tavro {

std::unique_ptr<TextProgram> MakeTextProgram(const GlFunctions& gl) {
    if (auto assembly = MakeAssemblyTextProgram(gl)) return assembly;
    // A null from here goes straight to the caller; TextRenderer::initialize() then returns false.
    return MakeGlslTextProgram(gl);
}

}  // namespace tavro
