/*
 * Compiles the text's two shaders, links them and wraps the result as a TextProgram. The caller
 * gets a program only when both shaders compile, the link succeeds and both vertex attributes are
 * found; a failure on the way deletes the GL objects made so far and ends in null. The wrapper
 * looks its uniforms up once, and use() binds the program before setting them, since uniform calls
 * act on the program in use. It keeps a reference to the GlFunctions table, which must outlive it.
 */
#include "text3d/glsl_text_program.h"

#include <string>

#include "text3d/text_shaders.h"

namespace tavro {
namespace {

// The shaders spell precision the way OpenGL ES wants it; desktop OpenGL has no such words
// and ES may lack high precision in fragment shaders.
std::string WithPrecision(const char* source, bool es, GLenum type) {
    // These lines go in front of the source, so the source must not bring a #version line: GLSL
    // wants that before any other directive.
    if (!es) return std::string("#define lowp\n#define mediump\n#define highp\n") + source;
    if (type == GL_FRAGMENT_SHADER) {
        // GLSL ES defines this macro only where fragment shaders support highp; elsewhere highp
        // turns into mediump and the shader can still compile.
        return std::string("#ifndef GL_FRAGMENT_PRECISION_HIGH\n#define highp mediump\n#endif\n") +
               source;
    }
    return source;
}

GLuint CompileShader(const GlFunctions& gl, GLenum type, const char* source) {
    const std::string text = WithPrecision(source, gl.es, type);
    const GLuint shader = gl.CreateShader(type);
    if (shader == 0) return 0;
    const char* sources[] = {text.c_str()};
    gl.ShaderSource(shader, 1, sources, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = CompileShader(gl, GL_VERTEX_SHADER, vertexSource);
    // A failed vertex shader skips the fragment one, and the zeros fall through to the clean-up
    // below, which deletes whichever shader was made.
    const GLuint fragment = vertex ? CompileShader(gl, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    GLuint program = vertex && fragment ? gl.CreateProgram() : 0;
    if (program) {
        gl.AttachShader(program, vertex);
        gl.AttachShader(program, fragment);
        gl.LinkProgram(program);
        GLint linked = GL_FALSE;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            gl.DeleteProgram(program);
            program = 0;
        }
    }
    // Attached shaders live on with the program; deleting them now frees them with it.
    if (vertex) gl.DeleteShader(vertex);
    if (fragment) gl.DeleteShader(fragment);
    return program;
}

class GlslTextProgram : public TextProgram {
public:
    GlslTextProgram(const GlFunctions& gl, GLuint program, GLint position, GLint normal)
        : gl_(gl),
          program_(program),
          position_(position),
          normal_(normal) {
        // A name that is not an active uniform gives -1, and GL silently ignores values sent to
        // location -1.
        modelViewProjection_ = gl.GetUniformLocation(program, "modelViewProjection");
        normalMatrix_ = gl.GetUniformLocation(program, "normalMatrix");
        colour_ = gl.GetUniformLocation(program, "baseColour");
    }

    GLuint positionAttribute() const override { return static_cast<GLuint>(position_); }
    GLuint normalAttribute() const override { return static_cast<GLuint>(normal_); }

    void use(const Mat4& toClip, const Mat3& normalMatrix, const Vec3& colour) override {
        gl_.UseProgram(program_);
        // GL_FALSE means no transpose, so both matrices must be stored column by column; OpenGL ES
        // 2 accepts no other value here.
        gl_.UniformMatrix4fv(modelViewProjection_, 1, GL_FALSE, toClip.data());
        gl_.UniformMatrix3fv(normalMatrix_, 1, GL_FALSE, normalMatrix.m.data());
        gl_.Uniform3f(colour_, colour.x, colour.y, colour.z);
    }

    void unbind() override { gl_.UseProgram(0); }

    void release() override {
        // This class deletes the program only here, so call it while the context is current.
        // Zeroing the name makes a second call do nothing.
        if (program_) gl_.DeleteProgram(program_);
        program_ = 0;
    }

private:
    const GlFunctions& gl_;
    GLuint program_;
    GLint position_, normal_;
    GLint modelViewProjection_ = -1, normalMatrix_ = -1, colour_ = -1;
};

}  // namespace

std::unique_ptr<TextProgram> MakeGlslTextProgram(const GlFunctions& gl) {
    const GLuint program = LinkProgram(gl, shaders::kTextVertex, shaders::kTextFragment);
    if (program == 0) return nullptr;
    const GLint position = gl.GetAttribLocation(program, "position");
    const GLint normal = gl.GetAttribLocation(program, "normal");
    // A missing attribute is -1, which the accessors' cast to GLuint would turn into a huge index.
    if (position < 0 || normal < 0) {
        gl.DeleteProgram(program);
        return nullptr;
    }
    return std::make_unique<GlslTextProgram>(gl, program, position, normal);
}

}  // namespace tavro
