#pragma once

#include <memory>

#include "text3d/gl_functions.h"
#include "text3d/gl_math.h"

namespace tavro {

// The text's shading on the GPU: light worked out per vertex from the frame's transform and the
// text colour, and fragments that only take the interpolated colour (text_shaders.h holds the
// lighting). Made, used and released with its context current.
class TextProgram {
public:
    virtual ~TextProgram() = default;

    // The generic vertex attributes that the mesh's positions and normals feed.
    virtual GLuint positionAttribute() const = 0;
    virtual GLuint normalAttribute() const = 0;
    // Binds the program with this frame's transform to clip space, the normals' matrix of the
    // transform to view space, and the text colour (channels 0 to 1).
    virtual void use(const Mat4& toClip, const Mat3& normalMatrix, const Vec3& colour) = 0;
    // Unbinds it: drawing is back to OpenGL's fixed pipeline.
    virtual void unbind() = 0;
    // Frees its GPU objects.
    virtual void release() = 0;
};

// Assembly programs where the context takes them, else (or where they fail to build) GLSL;
// null when the context can do neither. Mesa builds the IR of every GLSL built-in function at a
// context's first shader compile and keeps it while the context lives, some 6 MB that a
// software-rendered show would carry for the whole run; assembly programs never reach the GLSL
// compiler.
std::unique_ptr<TextProgram> MakeTextProgram(const GlFunctions& gl);

}  // namespace tavro
