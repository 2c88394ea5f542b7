// Frames per CPU-second of the 3D text control against FTGL's extruded font, side by side in one
// run: "Faithfulness" turning about X, Y and Z and swinging nearer and farther, 1280 x 720, same
// font file, same depth, same camera and transform. Process CPU time includes the software
// renderer's worker threads. Rounds alternate between the two; the ratio printed is the median
// of the rounds' ratios. Then the preview's size, 103 x 77, with and without its multisampled
// edges, which prices the smoothing, and the big area from the finest mesh alone, which prices
// the levels of detail. Run it under tests/support/run-with-xvfb.sh; set
// LP_NUM_THREADS to try llvmpipe with another number of threads (both sides share the process).
//
//   frame_bench [frames-per-round] [screenshot-folder]
//   frame_bench --ours-only [frames]    one round of ours at 1280 x 720 (the Wine comparison)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QWindow>

#include <FTGL/ftgl.h>

#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"
#include "platform/xlib/black_window.h"
#include "platform/xlib/glx_text_control.h"
#include "platform/xlib/x_connection.h"
#include "platform/xlib/x_event_loop.h"
#include "text3d/text_mesh_builder.h"
#include "text3d/text_renderer.h"
#include "saver_motion.h"

#include <X11/Xlib.h>   // after Qt's headers, which its macros would break

namespace {

using namespace tavro;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kText = "Faithfulness";
constexpr float kFtglFaceSize = 72.0f;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

QMatrix4x4 Projection() {
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const float fovY = 2.0f * std::atan(camera::kTanHalfFovX / aspect) * 180.0f / 3.14159265f;
    QMatrix4x4 projection;
    projection.perspective(fovY, aspect, camera::kNear, camera::kFar);
    return projection;
}

QMatrix4x4 ModelView(const Motion& motion) {
    QMatrix4x4 modelView;
    modelView.translate(0, 0, static_cast<float>(motion.positionZ) - camera::kEyeZ);
    modelView.rotate(static_cast<float>(motion.angleX), 1, 0, 0);
    modelView.rotate(static_cast<float>(motion.angleY), 0, 1, 0);
    modelView.rotate(static_cast<float>(motion.angleZ), 0, 0, 1);
    return modelView;
}

// Ours as the show runs it: a GLX control in a black X window, repainted by the show's loop.
struct OursDisplay {
    XConnection connection;
    XEventLoop loop{connection.display()};
};

OursDisplay& Ours() {
    static OursDisplay display;
    return display;
}

class OursRun {
public:
    OursRun(const FontRequest& font, int width, int height, const char* text, bool smoothSmallAreas = true,
            bool levelsOfDetail = true) {
        Display* display = Ours().connection.display();
        if (!display) return;
        host_ = MakeBlackWindow(display, DefaultRootWindow(display), StructureNotifyMask);
        XResizeWindow(display, host_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XMapWindow(display, host_);
        XSync(display, False);
        control_ = std::make_unique<GlxTextControl>(Ours().loop, host_,
                                                    GlxTextControlOptions{font, 15, smoothSmallAreas, levelsOfDetail});
        control_->write(property::Width, width * 15);
        control_->write(property::Height, height * 15);
        control_->write(property::Text, std::string(text));
        control_->write(property::TextColor, std::int32_t{0xFFFFFF});
        control_->write(property::Visible, true);
        Ours().loop.runUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10),
                             [this] { return control_->framesShown() > 0; });
    }
    ~OursRun() {
        control_.reset();
        if (host_) XDestroyWindow(Ours().connection.display(), host_);
    }
    OursRun(const OursRun&) = delete;
    OursRun& operator=(const OursRun&) = delete;

    bool failed() const { return !control_ || control_->renderingFailed() || control_->framesShown() == 0; }

    // One frame as the saver makes it: the property writes, then one pass of the event loop, in
    // which the control repaints (a few passes if the window system is slow to deliver it).
    void frame() {
        motion_.step();
        const auto before = control_->framesShown();
        control_->write(property::AngleX, motion_.angleX);
        control_->write(property::AngleY, motion_.angleY);
        control_->write(property::AngleZ, motion_.angleZ);
        control_->write(property::PositionZ, motion_.positionZ);
        while (control_->framesShown() == before) Ours().loop.processPending();
    }

    QImage grab() {
        const FramePixels pixels = control_->grabFrame();
        if (pixels.empty()) return {};
        QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height; ++y) {
            std::memcpy(image.scanLine(y), &pixels.pixels[static_cast<std::size_t>(y) * pixels.width],
                        static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t));
        }
        return image;
    }
    const Motion& motion() const { return motion_; }

private:
    unsigned long host_ = 0;
    std::unique_ptr<GlxTextControl> control_;
    Motion motion_;
};

class FtglRun {
public:
    explicit FtglRun(const FontFile& font, float depthEm, float unitsPerEm)
        : font_(font.path.c_str()), unitsPerEm_(unitsPerEm) {
        window_.setSurfaceType(QSurface::OpenGLSurface);
        QSurfaceFormat format;
        format.setDepthBufferSize(24);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setSwapInterval(1);
        window_.setFormat(format);
        window_.resize(kWidth, kHeight);
        window_.show();
        context_.setFormat(format);
        // FTGL makes each glyph's display list when it first meets the glyph, even when only
        // measuring, so its context must be current from the start.
        ok_ = context_.create() && context_.makeCurrent(&window_) && !font_.Error() &&
              font_.FaceSize(static_cast<unsigned>(kFtglFaceSize));
        if (!ok_) return;
        font_.Depth(depthEm * kFtglFaceSize);
        font_.UseDisplayList(true);
        const FTBBox box = font_.BBox(kText);
        centre_ = QVector3D((box.Lower().Xf() + box.Upper().Xf()) / 2, (box.Lower().Yf() + box.Upper().Yf()) / 2,
                            (box.Lower().Zf() + box.Upper().Zf()) / 2);
        if (const GLubyte* name = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(name);
        for (int i = 0; i < 50 && !window_.isExposed(); ++i) QApplication::processEvents();
    }

    bool failed() const { return !ok_ || !window_.isExposed(); }
    // Both sides draw in this process with the same OpenGL, so the peer's context names it.
    const std::string& renderer() const { return renderer_; }

    void frame() {
        motion_.step();
        QApplication::processEvents();
        context_.makeCurrent(&window_);
        draw();
        context_.swapBuffers(&window_);
    }

    QImage grab() {
        context_.makeCurrent(&window_);
        QOpenGLFramebufferObject framebuffer(kWidth, kHeight, QOpenGLFramebufferObject::Depth);
        framebuffer.bind();
        draw();
        QImage image = framebuffer.toImage();
        framebuffer.release();
        return image;
    }

private:
    // Fixed-function lighting with the light at the viewer, the same colour and highlight idea.
    void draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(Projection().constData());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat toLight[] = {-0.2017f, 0.2824f, 0.9379f, 0.0f};
        const GLfloat ambient[] = {0.25f, 0.25f, 0.25f, 1.0f};
        const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, toLight);
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, white);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, ambient);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 48.0f);
        QMatrix4x4 modelView = ModelView(motion_);
        modelView.scale(unitsPerEm_ / kFtglFaceSize);
        modelView.translate(-centre_);
        glLoadMatrixf(modelView.constData());
        font_.Render(kText);
    }

    QWindow window_;
    QOpenGLContext context_;
    FTExtrudeFont font_;
    float unitsPerEm_;
    QVector3D centre_;
    Motion motion_;
    std::string renderer_;
    bool ok_ = false;
};

template <typename Run>
double FramesPerCpuSecond(Run& run, int frames) {
    for (int i = 0; i < 10; ++i) run.frame();   // warm the caches and the shader compiler
    const double start = CpuSeconds();
    for (int i = 0; i < frames; ++i) run.frame();
    return frames / (CpuSeconds() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--ours-only") {
        OursRun ours({"Arial Black", true}, kWidth, kHeight, kText);
        if (ours.failed()) {
            std::fprintf(stderr, "frame_bench: OpenGL set-up failed\n");
            return 1;
        }
        const double rate = FramesPerCpuSecond(ours, argc > 2 ? std::max(10, std::atoi(argv[2])) : 300);
        std::printf("ours: %.1f frames per CPU-second\n", rate);
        return 0;
    }
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const std::string screenshots = argc > 2 ? argv[2] : (std::getenv("TAVRO_SCREENSHOT_DIR") ? std::getenv("TAVRO_SCREENSHOT_DIR") : "");

    const FontFile font = LocateFont({"Arial Black", true});
    TextMeshBuilder builder(OpenFreeTypeGlyphs(font));
    if (font.path.empty() || !builder.ok()) {
        std::fprintf(stderr, "frame_bench: no font for Arial Black\n");
        return 1;
    }
    const TextMesh mesh = builder.build(kText);
    const float depthEm = mesh.maxZ - mesh.minZ;
    const float unitsPerEm = camera::ScaleForWidestText(mesh.maxX - mesh.minX);

    OursRun ours({"Arial Black", true}, kWidth, kHeight, kText);
    FtglRun ftgl(font, depthEm, unitsPerEm);
    if (ours.failed() || ftgl.failed()) {
        std::fprintf(stderr, "frame_bench: OpenGL set-up failed (ours %d, FTGL %d)\n", ours.failed(), ftgl.failed());
        return 1;
    }

    // Alternate rounds so that neither side profits from a quieter moment of the machine.
    constexpr int kRounds = 5;
    std::vector<double> oursRates, ftglRates, ratios;
    for (int round = 0; round < kRounds; ++round) {
        oursRates.push_back(FramesPerCpuSecond(ours, frames));
        ftglRates.push_back(FramesPerCpuSecond(ftgl, frames));
        ratios.push_back(oursRates.back() / ftglRates.back());
    }

    // What the levels of detail save: the same frames from the finest mesh alone.
    OursRun finest({"Arial Black", true}, kWidth, kHeight, kText, true, false);
    std::vector<double> finestRates;
    for (int round = 0; round < kRounds && !finest.failed(); ++round) {
        finestRates.push_back(FramesPerCpuSecond(finest, frames));
    }

    // The preview's size and face; the plain run draws the same frames without multisampling.
    OursRun smoothPreview({"Arial", false}, 103, 77, "Orvanel", true);
    OursRun plainPreview({"Arial", false}, 103, 77, "Orvanel", false);
    std::vector<double> smoothRates, plainRates;
    if (!smoothPreview.failed() && !plainPreview.failed()) {
        for (int round = 0; round < kRounds; ++round) {
            smoothRates.push_back(FramesPerCpuSecond(smoothPreview, frames));
            plainRates.push_back(FramesPerCpuSecond(plainPreview, frames));
        }
    }

    if (!screenshots.empty()) {
        ours.grab().save(QString::fromStdString(screenshots + "/bench_ours.png"));
        ftgl.grab().save(QString::fromStdString(screenshots + "/bench_ftgl.png"));
        smoothPreview.grab().save(QString::fromStdString(screenshots + "/bench_preview_smooth.png"));
        plainPreview.grab().save(QString::fromStdString(screenshots + "/bench_preview_plain.png"));
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer: %s (LP_NUM_THREADS %s)\n", ftgl.renderer().c_str(),
                threads ? threads : "unset: llvmpipe's own choice");
    std::printf("font: %s, finest mesh %zu triangles, depth %.3f em\n", font.path.c_str(), mesh.indices.size() / 3,
                depthEm);
    std::printf("ours: %.1f frames per CPU-second (median of %d rounds)\n", Median(oursRates), kRounds);
    std::printf("FTGL: %.1f frames per CPU-second (median of %d rounds)\n", Median(ftglRates), kRounds);
    std::printf("ratio (ours / FTGL): %.2f (median of the rounds' ratios; lowest %.2f, highest %.2f)\n",
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    if (!finestRates.empty()) {
        std::printf("ours from the finest mesh only: %.1f frames per CPU-second "
                    "(%.0f %% fewer than with levels of detail)\n",
                    Median(finestRates), 100 * (1 - Median(finestRates) / Median(oursRates)));
    }
    if (!smoothRates.empty()) {
        std::printf("preview 103 x 77: %.1f frames per CPU-second smoothed, %.1f plain (smoothing costs %.0f %%)\n",
                    Median(smoothRates), Median(plainRates), 100 * (Median(plainRates) / Median(smoothRates) - 1));
    }
    return 0;
}
