// The entry-point table on a made-up context: what it takes from the version and extension
// strings, since lookups of GLX and EGL answer every name, supported or not.
#include "text3d/gl_functions.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro {
namespace {

// The fake entry points receive no context, so they read these globals. Each test has to set both
// before load() asks for the strings.
const char* g_version = "";
const char* g_extensions = "";

const GLubyte* APIENTRY FakeGetString(GLenum name) {
    const char* text = name == GL_VERSION ? g_version : name == GL_EXTENSIONS ? g_extensions : "Fake";
    return reinterpret_cast<const GLubyte*>(text);
}
// Writes a value for whatever is queried, so the caller never reads an unset integer; any count it
// asks for is zero.
void APIENTRY FakeGetIntegerv(GLenum, GLint* value) { *value = 0; }
// Only the address matters. It is handed out under names whose real signatures differ, so calling
// it through such a pointer would be undefined behaviour.
void APIENTRY AnyEntry() {}

// Answers every name, as glXGetProcAddress does, except the one left out.
GlProcLookup EveryName(std::string missing = "") {
    // The name is captured by value because the returned lookup outlives this call's parameter.
    return [missing](const char* name) -> void* {
        // Tested before the fakes, so that even glGetString can be withheld.
        if (name == missing) return nullptr;
        if (std::string(name) == "glGetString") return reinterpret_cast<void*>(&FakeGetString);
        if (std::string(name) == "glGetIntegerv") return reinterpret_cast<void*>(&FakeGetIntegerv);
        return reinterpret_cast<void*>(&AnyEntry);
    };
}

TEST(GlFunctionsTest, FeaturesFollowTheVersionAndExtensionsNotTheLookup) {
    struct Case {
        const char* version;
        const char* extensions;
        bool es, vertexArrays, framebuffers, assemblyPrograms;
    };
    // Assembly programs need both names; the row with the vertex one alone expects false.
    constexpr const char* kAssembly = "GL_ARB_vertex_program GL_ARB_fragment_program";
    // The 4.5 row gets vertex arrays and framebuffers from its version with no extension listed,
    // while 2.1 needs the ARB names. On ES the same ARB names switch nothing on.
    for (const Case& c : {
             Case{"2.1 Mesa 22.3.6", "GL_ARB_multitexture", false, false, false, false},
             Case{"2.1 Mesa 22.3.6", "GL_ARB_vertex_array_object GL_ARB_framebuffer_object", false, true, true, false},
             Case{"2.1 Mesa", "GL_ARB_vertex_array_objectX", false, false, false, false},   // a longer name only
             Case{"4.5 (Compatibility Profile) Mesa 22.3.6", "", false, true, true, false},
             Case{"2.1 Mesa 22.3.6", kAssembly, false, false, false, true},
             Case{"2.1 Mesa 22.3.6", "GL_ARB_vertex_program", false, false, false, false},   // both kinds or none
             Case{"OpenGL ES 2.0 Mesa 22.3.6", "GL_ARB_vertex_array_object", true, false, false, false},
             Case{"OpenGL ES 2.0 Mesa 22.3.6", kAssembly, true, false, false, false},
         }) {
        SCOPED_TRACE(c.version);
        g_version = c.version;
        g_extensions = c.extensions;
        // A new table for each case, so no flag or pointer carries over from the row before.
        GlFunctions gl;
        ASSERT_TRUE(gl.load(EveryName()));
        EXPECT_EQ(gl.es, c.es);
        EXPECT_EQ(gl.vertexArrays, c.vertexArrays);
        EXPECT_EQ(gl.framebuffers, c.framebuffers);
        EXPECT_EQ(gl.assemblyPrograms, c.assemblyPrograms);
        // Desktop OpenGL sets its depth range in doubles, ES in floats.
        EXPECT_EQ(gl.DepthRange != nullptr, !c.es);
        EXPECT_EQ(gl.DepthRangef != nullptr, c.es);
    }
}

TEST(GlFunctionsTest, AMissingEntryPointOrVersionRefusesTheContext) {
    g_version = "4.5 Mesa";
    g_extensions = "";
    GlFunctions gl;
    EXPECT_FALSE(gl.load(EveryName("glCreateShader")));
    // Without glGetString neither the version nor the extensions can be read, so nothing can be
    // decided about the context.
    EXPECT_FALSE(gl.load(EveryName("glGetString")));
    // An empty lookup has to be refused before it is called.
    EXPECT_FALSE(gl.load(nullptr));
    g_version = "no version here";
    EXPECT_FALSE(gl.load(EveryName()));
    // Optional entry points only switch their feature off.
    g_version = "4.5 Mesa";
    // The same table is loaded again after the refusals, so a failed load must not spoil a later
    // one. Version 4.5 offers framebuffers, yet one absent function turns that feature off and
    // leaves vertex arrays on.
    ASSERT_TRUE(gl.load(EveryName("glBlitFramebuffer")));
    EXPECT_FALSE(gl.framebuffers);
    EXPECT_TRUE(gl.vertexArrays);
    g_version = "2.1 Mesa";
    g_extensions = "GL_ARB_vertex_program GL_ARB_fragment_program";
    // Both extensions are listed here, so the absent function alone accounts for the feature being
    // off.
    ASSERT_TRUE(gl.load(EveryName("glProgramLocalParameter4fvARB")));
    EXPECT_FALSE(gl.assemblyPrograms);
}

// The telling word may stand at the start or the end of a longer name, as in the llvmpipe and
// swrast strings, so the whole name is not compared. An empty name counts as hardware.
TEST(GlFunctionsTest, SoftwareRenderersByName) {
    EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRenderer("Software Rasterizer"));
    EXPECT_TRUE(IsSoftwareRenderer("Mesa X11 swrast"));
    EXPECT_FALSE(IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23)"));
    EXPECT_FALSE(IsSoftwareRenderer(""));
}

}  // namespace
}  // namespace tavro
