/*
 * Draws the text's shading with a pair of ARB assembly programs behind the TextProgram interface.
 * The factory loads both programs and gives back an object only when the context accepts them.
 * After that, use() binds the pair and sets its parameters before drawing, unbind() switches both
 * stages off again, and release() deletes the programs.
 */
#include "text3d/assembly_text_program.h"

#include <array>
#include <cstring>

#include "text3d/text_shaders.h"

namespace tavro {
namespace {

constexpr GLuint kPositionAttribute = 0;  // attribute 0 is the one that makes the vertex
constexpr GLuint kNormalAttribute = 1;
// Each parameter holds four floats, so the clip matrix takes 0 to 3, the normal matrix 4 to 6 and
// the colour 7. The shader texts must use the same numbers.
constexpr GLuint kToClipParameter = 0;
constexpr GLuint kNormalMatrixParameter = 4;
constexpr GLuint kColourParameter = 7;

// The bound keeps a context that reports errors without end, such as a lost one, from hanging the
// loop.
void ClearErrors(const GlFunctions& gl) {
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {}
}

// Expects an empty error queue, since an older error would count as a failed load. An error
// position of -1 means that the text was accepted. The program is unbound again either way.
bool Load(const GlFunctions& gl, GLenum target, GLuint program, const char* text) {
    gl.BindProgramARB(target, program);
    gl.ProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB,
                        static_cast<GLsizei>(std::strlen(text)), text);
    GLint errorAt = -1;
    gl.GetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    const bool loaded = gl.GetError() == GL_NO_ERROR && errorAt == -1;
    gl.BindProgramARB(target, 0);
    return loaded;
}

// Keeps a reference to the function table, which must outlive the object. There is no deleting
// destructor, so release() has to be called while the context is current.
class AssemblyTextProgram : public TextProgram {
public:
    AssemblyTextProgram(const GlFunctions& gl, std::array<GLuint, 2> programs)
        : gl_(gl),
          programs_(programs) {}

    GLuint positionAttribute() const override { return kPositionAttribute; }
    GLuint normalAttribute() const override { return kNormalAttribute; }

    void use(const Mat4& toClip, const Mat3& normalMatrix, const Vec3& colour) override {
        // Local parameters belong to the bound program, so binding comes before setting them.
        gl_.BindProgramARB(GL_VERTEX_PROGRAM_ARB, programs_[0]);
        for (GLuint column = 0; column < 4; ++column) {
            gl_.ProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, kToClipParameter + column,
                                            toClip.data() + 4 * column);
        }
        for (GLuint column = 0; column < 3; ++column) {
            // The three floats of a column are padded to the four a parameter takes: column 1
            // reads floats 3 to 5 and fills parameter 5.
            const float* from = normalMatrix.m.data() + 3 * column;
            const float values[4] = {from[0], from[1], from[2], 0.0f};
            gl_.ProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, kNormalMatrixParameter + column,
                                            values);
        }
        const float rgb[4] = {colour.x, colour.y, colour.z, 1.0f};
        gl_.ProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, kColourParameter, rgb);
        gl_.Enable(GL_VERTEX_PROGRAM_ARB);
        gl_.BindProgramARB(GL_FRAGMENT_PROGRAM_ARB, programs_[1]);
        gl_.Enable(GL_FRAGMENT_PROGRAM_ARB);
    }

    void unbind() override {
        gl_.Disable(GL_VERTEX_PROGRAM_ARB);
        gl_.Disable(GL_FRAGMENT_PROGRAM_ARB);
        gl_.BindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
        gl_.BindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
    }

    void release() override {
        if (programs_[0] || programs_[1]) gl_.DeleteProgramsARB(2, programs_.data());
        // Zeroed names make a second release() do nothing.
        programs_ = {};
    }

private:
    const GlFunctions& gl_;
    std::array<GLuint, 2> programs_;  // vertex, fragment
};

}  // namespace

std::unique_ptr<TextProgram> MakeAssemblyTextProgram(const GlFunctions& gl) {
    if (!gl.assemblyPrograms) return nullptr;
    ClearErrors(gl);
    std::array<GLuint, 2> programs{};
    gl.GenProgramsARB(2, programs.data());
    if (programs[0] == 0 || programs[1] == 0 ||
        !Load(gl, GL_VERTEX_PROGRAM_ARB, programs[0], shaders::kTextVertexAssembly) ||
        !Load(gl, GL_FRAGMENT_PROGRAM_ARB, programs[1], shaders::kTextFragmentAssembly)) {
        // Names that are zero are ignored by the delete call, so one path serves all failures.
        // Clearing the errors afterwards keeps a refused program from showing up in the caller's
        // own checks.
        gl.DeleteProgramsARB(2, programs.data());
        ClearErrors(gl);
        return nullptr;
    }
    return std::make_unique<AssemblyTextProgram>(gl, programs);
}

}  // namespace tavro
