#pragma once

#include <functional>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace tavro {

// Finds one OpenGL entry point of the current context by name; null when it has none. The
// window layer supplies it (glXGetProcAddress, eglGetProcAddress, wglGetProcAddress with
// opengl32's own exports for the OpenGL 1.1 names, or its toolkit's lookup).
using GlProcLookup = std::function<void*(const char* name)>;

// The OpenGL entry points that the text renderer calls, filled once per context. Every other
// part of the control reaches OpenGL through this table, so that no platform header or
// toolkit comes between the renderer and the context.
//
// The OpenGL 1.x entry points take their types from the prototypes of GL/gl.h (never called
// directly: opengl32 and libGL export only what their own version knows).
struct GlFunctions {
    bool es = false;             // OpenGL ES rather than desktop OpenGL
    int majorVersion = 0;
    int minorVersion = 0;
    bool vertexArrays = false;   // vertex array objects are there (OpenGL 3, ES 3, or the extension)
    bool framebuffers = false;   // framebuffer objects with blits and multisampled storage
    bool assemblyPrograms = false;   // ARB vertex and fragment programs (desktop OpenGL only)

    decltype(&::glGetString) GetString = nullptr;
    PFNGLGETSTRINGIPROC GetStringi = nullptr;   // optional before OpenGL 3
    decltype(&::glGetIntegerv) GetIntegerv = nullptr;
    decltype(&::glGetError) GetError = nullptr;
    decltype(&::glViewport) Viewport = nullptr;
    decltype(&::glEnable) Enable = nullptr;
    decltype(&::glDisable) Disable = nullptr;
    decltype(&::glClearColor) ClearColor = nullptr;
    decltype(&::glClear) Clear = nullptr;
    decltype(&::glScissor) Scissor = nullptr;
    decltype(&::glDepthFunc) DepthFunc = nullptr;
    decltype(&::glCullFace) CullFace = nullptr;
    decltype(&::glFrontFace) FrontFace = nullptr;
    decltype(&::glDrawElements) DrawElements = nullptr;
    decltype(&::glReadPixels) ReadPixels = nullptr;
    decltype(&::glPixelStorei) PixelStorei = nullptr;
    decltype(&::glFinish) Finish = nullptr;
    decltype(&::glDepthRange) DepthRange = nullptr;     // desktop
    PFNGLDEPTHRANGEFPROC DepthRangef = nullptr;   // ES

    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLGETATTRIBLOCATIONPROC GetAttribLocation = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
    PFNGLUNIFORMMATRIX3FVPROC UniformMatrix3fv = nullptr;
    PFNGLUNIFORM3FPROC Uniform3f = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;

    PFNGLGENPROGRAMSARBPROC GenProgramsARB = nullptr;
    PFNGLBINDPROGRAMARBPROC BindProgramARB = nullptr;
    PFNGLPROGRAMSTRINGARBPROC ProgramStringARB = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FVARBPROC ProgramLocalParameter4fvARB = nullptr;
    PFNGLDELETEPROGRAMSARBPROC DeleteProgramsARB = nullptr;

    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;

    PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
    PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;

    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;

    // Fills the table from the context current on this thread. False when the context is
    // missing an entry point that drawing needs (those of vertex arrays, framebuffers and
    // assembly programs are optional and only clear their flags).
    bool load(const GlProcLookup& lookup);
    bool hasExtension(const char* name) const;
    std::string rendererName() const;

    // Sets the depth range the way this kind of OpenGL spells it.
    void depthRange(float nearValue, float farValue) const;
};

// Whether a renderer name (GL_RENDERER) belongs to a software rasteriser such as Mesa's
// llvmpipe, where every pixel drawn costs CPU time.
bool IsSoftwareRenderer(const std::string& rendererName);

}  // namespace tavro
