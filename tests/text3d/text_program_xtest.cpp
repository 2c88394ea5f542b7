// The two forms of the text's shading, GLSL and ARB assembly, on a real context: the same poses
// and colours must give the same picture, pixel for pixel, since a context takes whichever it
// can. A lit sphere shows every part of the lighting at once: the diffuse falloff, the
// highlight, the darker finish of faces turned sideways, and the unlit back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "text3d/assembly_text_program.h"
#include "text3d/glsl_text_program.h"
#include "text3d/offscreen_frame.h"
#include "text3d/text_renderer.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace tavro {
namespace {

constexpr int kSize = 256;

// A unit sphere whose normals are its points, wound counter-clockwise seen from outside.
TextMesh Sphere() {
    constexpr int kRings = 48, kSegments = 96;
    constexpr double kPi = 3.14159265358979323846;
    TextMesh mesh;
    for (int ring = 0; ring <= kRings; ++ring) {
        const double latitude = kPi * ring / kRings - kPi / 2;
        for (int segment = 0; segment <= kSegments; ++segment) {
            const double longitude = 2 * kPi * segment / kSegments;
            const float x = static_cast<float>(std::cos(latitude) * std::cos(longitude));
            const float y = static_cast<float>(std::sin(latitude));
            const float z = static_cast<float>(std::cos(latitude) * std::sin(longitude));
            mesh.vertices.insert(mesh.vertices.end(), {x, y, z, x, y, z});
        }
    }
    const auto at = [](int ring, int segment) {
        return static_cast<std::uint32_t>(ring * (kSegments + 1) + segment);
    };
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            // Longitude turns from +x towards +z, clockwise seen from +y: these run
            // counter-clockwise outside.
            mesh.indices.insert(mesh.indices.end(), {at(ring, segment), at(ring + 1, segment),
                                                     at(ring + 1, segment + 1)});
            mesh.indices.insert(mesh.indices.end(), {at(ring, segment), at(ring + 1, segment + 1),
                                                     at(ring, segment + 1)});
        }
    }
    mesh.minX = mesh.minY = mesh.minZ = -1;
    mesh.maxX = mesh.maxY = mesh.maxZ = 1;
    return mesh;
}

// A GLX context current on a small unmapped window of a private server.
class GlxContext {
public:
    GlxContext() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return;
        int attributes[] = {
            GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
            8,        GLX_DEPTH_SIZE,   24,           None};
        XVisualInfo* visual = glXChooseVisual(display_, DefaultScreen(display_), attributes);
        if (!visual) return;
        XSetWindowAttributes set{};
        set.colormap = colormap_ = XCreateColormap(display_, RootWindow(display_, visual->screen),
                                                   visual->visual, AllocNone);
        window_ = XCreateWindow(display_, RootWindow(display_, visual->screen), 0, 0, kSize, kSize,
                                0, visual->depth, InputOutput, visual->visual, CWColormap, &set);
        context_ = glXCreateContext(display_, visual, nullptr, True);
        XFree(visual);
        current_ = context_ && glXMakeCurrent(display_, window_, context_);
    }
    ~GlxContext() {
        if (!display_) return;
        if (context_) {
            glXMakeCurrent(display_, None, nullptr);
            glXDestroyContext(display_, context_);
        }
        if (window_) XDestroyWindow(display_, window_);
        if (colormap_) XFreeColormap(display_, colormap_);
        XCloseDisplay(display_);
    }
    bool current() const { return current_; }
    static void* Entry(const char* name) {
        return reinterpret_cast<void*>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    Colormap colormap_ = 0;
    GLXContext context_ = nullptr;
    bool current_ = false;
};

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

struct Difference {
    int pixels = 0;   // differing in any channel
    int largest = 0;  // step of the largest channel difference
    int lit = 0;      // pixels of either picture that are not the black background
};

Difference Compare(const FramePixels& a, const FramePixels& b) {
    Difference difference;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        int largest = 0;
        for (int shift : {0, 8, 16})
            largest = std::max(largest,
                               std::abs(Channel(a.pixels[i], shift) - Channel(b.pixels[i], shift)));
        if (largest > 0) ++difference.pixels;
        difference.largest = std::max(difference.largest, largest);
        if ((a.pixels[i] & 0xFFFFFF) != 0 || (b.pixels[i] & 0xFFFFFF) != 0) ++difference.lit;
    }
    return difference;
}

class TextProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.current());
        ASSERT_TRUE(gl_.load(&GlxContext::Entry));
    }

    FramePixels Picture(std::unique_ptr<TextProgram> program, const FramePose& pose) {
        TextRenderer renderer;
        if (!program || !renderer.initialize(gl_, std::move(program))) return {};
        renderer.setScale(2.0f);
        const TextMesh sphere = Sphere();
        renderer.upload(0, sphere);
        OffscreenFrame frame(gl_, kSize, kSize, 0);
        if (!frame.valid()) return {};
        frame.bind();
        renderer.draw(pose);
        FramePixels pixels = frame.read();
        frame.release(0);
        renderer.release();
        return pixels;
    }

    GlxContext context_;
    GlFunctions gl_;
};

TEST_F(TextProgramTest, MesaTakesTheAssemblyProgramsThatSpareItsGlslCompiler) {
    ASSERT_TRUE(gl_.assemblyPrograms);
    EXPECT_NE(MakeAssemblyTextProgram(gl_), nullptr);
    GlFunctions withoutAssembly = gl_;
    withoutAssembly.assemblyPrograms = false;
    EXPECT_EQ(MakeAssemblyTextProgram(withoutAssembly), nullptr);
}

TEST_F(TextProgramTest, AssemblyAndGlslDrawTheSamePicture) {
    struct Case {
        std::int32_t colour;  // 0x00BBGGRR
        double angleX, angleY, angleZ, positionZ;
    };
    for (const Case& c : {Case{0xFFFFFF, 0, 0, 0, -4}, Case{0x0000FF, 30, 45, 60, -4},
                          Case{0x3080C0, 200, 10, 300, -8}, Case{0x00FF00, -70, 120, 15, 0},
                          Case{0x808080, 90, 0, 0, -12}}) {
        SCOPED_TRACE(c.colour);
        FramePose pose;
        pose.angleX = c.angleX;
        pose.angleY = c.angleY;
        pose.angleZ = c.angleZ;
        pose.positionZ = c.positionZ;
        pose.textColor = c.colour;
        pose.widthPx = pose.heightPx = kSize;
        const FramePixels glsl = Picture(MakeGlslTextProgram(gl_), pose);
        const FramePixels assembly = Picture(MakeAssemblyTextProgram(gl_), pose);
        ASSERT_FALSE(glsl.empty());
        ASSERT_FALSE(assembly.empty());
        const Difference difference = Compare(glsl, assembly);
        EXPECT_GT(difference.lit, kSize * kSize / 20);
        EXPECT_EQ(difference.pixels, 0) << "largest step " << difference.largest;
    }
}

}  // namespace
}  // namespace tavro
