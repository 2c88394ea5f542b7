/*
 * Fills a table of OpenGL function pointers from a caller's lookup and answers questions about the
 * context behind it. load reads the version first, then fetches the functions that drawing
 * requires, then the optional groups, each of which sets a flag when complete. The other methods
 * call through the filled table, so load has to succeed, with the context current, before
 * depthRange is used. hasExtension and rendererName check for a missing glGetString and then
 * answer false or an empty name.
 */
#include "text3d/gl_functions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace tavro {
namespace {

// Writes the slot even when the lookup fails, so a missing function leaves null there as well as
// giving false.
template <typename Pointer>
bool Find(const GlProcLookup& lookup, Pointer& slot, const char* name) {
    slot = reinterpret_cast<Pointer>(lookup(name));
    return slot != nullptr;
}

// "4.5 (Compatibility Profile) Mesa 22.3.6", "OpenGL ES 3.2 Mesa 22.3.6".
bool ParseVersion(const char* text, bool& es, int& major, int& minor) {
    if (!text) return false;
    constexpr const char* kEsPrefix = "OpenGL ES";
    es = std::strncmp(text, kEsPrefix, std::strlen(kEsPrefix)) == 0;
    // Skipping to the first digit lets both forms share one scan: "OpenGL ES 3.2 Mesa" is read
    // from "3.2" and gives 3 and 2. Text without a digit leaves an empty string, for which sscanf
    // does not return 2.
    const char* digits = text;
    while (*digits && !std::isdigit(static_cast<unsigned char>(*digits))) ++digits;
    return std::sscanf(digits, "%d.%d", &major, &minor) == 2;
}

}  // namespace

bool GlFunctions::load(const GlProcLookup& lookup) {
    *this = GlFunctions{};
    // glGetString comes first because the version it reports decides which later lookups apply.
    // After a false return the table may be partly filled, so callers must go by the result and
    // not by single pointers.
    if (!lookup || !Find(lookup, GetString, "glGetString")) return false;
    if (!ParseVersion(reinterpret_cast<const char*>(GetString(GL_VERSION)), es, majorVersion, minorVersion)) {
        return false;
    }
    // The &= does not short-circuit, so the required lookups below all run even after one has
    // failed.
    bool ok = true;
    ok &= Find(lookup, GetIntegerv, "glGetIntegerv");
    ok &= Find(lookup, GetError, "glGetError");
    ok &= Find(lookup, Viewport, "glViewport");
    ok &= Find(lookup, Enable, "glEnable");
    ok &= Find(lookup, Disable, "glDisable");
    ok &= Find(lookup, ClearColor, "glClearColor");
    ok &= Find(lookup, Clear, "glClear");
    ok &= Find(lookup, Scissor, "glScissor");
    ok &= Find(lookup, DepthFunc, "glDepthFunc");
    ok &= Find(lookup, CullFace, "glCullFace");
    ok &= Find(lookup, FrontFace, "glFrontFace");
    ok &= Find(lookup, DrawElements, "glDrawElements");
    ok &= Find(lookup, ReadPixels, "glReadPixels");
    ok &= Find(lookup, PixelStorei, "glPixelStorei");
    ok &= Find(lookup, Finish, "glFinish");
    // Just one of these two slots is filled; depthRange chooses between them by the same flag.
    ok &= es ? Find(lookup, DepthRangef, "glDepthRangef") : Find(lookup, DepthRange, "glDepthRange");

    ok &= Find(lookup, CreateShader, "glCreateShader");
    ok &= Find(lookup, ShaderSource, "glShaderSource");
    ok &= Find(lookup, CompileShader, "glCompileShader");
    ok &= Find(lookup, GetShaderiv, "glGetShaderiv");
    ok &= Find(lookup, DeleteShader, "glDeleteShader");
    ok &= Find(lookup, CreateProgram, "glCreateProgram");
    ok &= Find(lookup, AttachShader, "glAttachShader");
    ok &= Find(lookup, LinkProgram, "glLinkProgram");
    ok &= Find(lookup, GetProgramiv, "glGetProgramiv");
    ok &= Find(lookup, DeleteProgram, "glDeleteProgram");
    ok &= Find(lookup, UseProgram, "glUseProgram");
    ok &= Find(lookup, GetAttribLocation, "glGetAttribLocation");
    ok &= Find(lookup, GetUniformLocation, "glGetUniformLocation");
    ok &= Find(lookup, UniformMatrix4fv, "glUniformMatrix4fv");
    ok &= Find(lookup, UniformMatrix3fv, "glUniformMatrix3fv");
    ok &= Find(lookup, Uniform3f, "glUniform3f");
    ok &= Find(lookup, EnableVertexAttribArray, "glEnableVertexAttribArray");
    ok &= Find(lookup, VertexAttribPointer, "glVertexAttribPointer");

    ok &= Find(lookup, GenBuffers, "glGenBuffers");
    ok &= Find(lookup, BindBuffer, "glBindBuffer");
    ok &= Find(lookup, BufferData, "glBufferData");
    ok &= Find(lookup, DeleteBuffers, "glDeleteBuffers");
    if (!ok) return false;

    // Lookups of GLX and EGL hand out an address for any name, so whether a feature is there
    // is read from the version and the extensions, never from a non-null pointer alone.
    if (majorVersion >= 3) Find(lookup, GetStringi, "glGetStringi");
    // GetStringi has to be looked up before this point, because hasExtension picks its query by
    // that pointer. ES 2 gets neither this group nor the next. Each && chain stops at the first
    // function it can't find, so earlier pointers may be set while the flag is false: test the
    // flag before using the group.
    if (majorVersion >= 3 || (!es && hasExtension("GL_ARB_vertex_array_object"))) {
        vertexArrays = Find(lookup, GenVertexArrays, "glGenVertexArrays") &&
                       Find(lookup, BindVertexArray, "glBindVertexArray") &&
                       Find(lookup, DeleteVertexArrays, "glDeleteVertexArrays");
    }
    if (majorVersion >= 3 || (!es && hasExtension("GL_ARB_framebuffer_object"))) {
        framebuffers = Find(lookup, GenFramebuffers, "glGenFramebuffers") &&
                       Find(lookup, BindFramebuffer, "glBindFramebuffer") &&
                       Find(lookup, DeleteFramebuffers, "glDeleteFramebuffers") &&
                       Find(lookup, FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                       Find(lookup, CheckFramebufferStatus, "glCheckFramebufferStatus") &&
                       Find(lookup, BlitFramebuffer, "glBlitFramebuffer") &&
                       Find(lookup, GenRenderbuffers, "glGenRenderbuffers") &&
                       Find(lookup, BindRenderbuffer, "glBindRenderbuffer") &&
                       Find(lookup, DeleteRenderbuffers, "glDeleteRenderbuffers") &&
                       Find(lookup, RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    }
    // No version number stands in for these two extensions, so both must be listed, whatever the
    // version.
    if (!es && hasExtension("GL_ARB_vertex_program") && hasExtension("GL_ARB_fragment_program")) {
        assemblyPrograms = Find(lookup, GenProgramsARB, "glGenProgramsARB") &&
                           Find(lookup, BindProgramARB, "glBindProgramARB") &&
                           Find(lookup, ProgramStringARB, "glProgramStringARB") &&
                           Find(lookup, ProgramLocalParameter4fvARB, "glProgramLocalParameter4fvARB") &&
                           Find(lookup, DeleteProgramsARB, "glDeleteProgramsARB");
    }
    return true;
}

bool GlFunctions::hasExtension(const char* name) const {
    if (!GetString) return false;
    // load fetches GetStringi from version 3 on, where a core profile no longer answers
    // glGetString(GL_EXTENSIONS). The count starts at 0, so a query that writes nothing ends in
    // false.
    if (GetStringi && GetIntegerv) {
        GLint count = 0;
        GetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const auto* extension = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (extension && std::strcmp(extension, name) == 0) return true;
        }
        return false;
    }
    const auto* all = reinterpret_cast<const char*>(GetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::size_t length = std::strlen(name);
    // A hit counts only as a whole word, because one extension's name can begin another's:
    // "GL_EXT_texture" is also found inside "GL_EXT_texture3D", where the '3' after it rejects the
    // hit and the search resumes one character on.
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == all || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

std::string GlFunctions::rendererName() const {
    const auto* name = GetString ? reinterpret_cast<const char*>(GetString(GL_RENDERER)) : nullptr;
    // Building a std::string from a null pointer is undefined, hence the empty name.
    return name ? name : "";
}

void GlFunctions::depthRange(float nearValue, float farValue) const {
    if (es) {
        DepthRangef(nearValue, farValue);
    } else {
        DepthRange(nearValue, farValue);
    }
}

bool IsSoftwareRenderer(const std::string& rendererName) {
    std::string lower(rendererName);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // These words must stay in lower case, as they are compared with the lowered copy. They match
    // anywhere in the name, so "Software Rasterizer" counts; an empty name does not.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tavro
