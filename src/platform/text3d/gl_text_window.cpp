#include "platform/text3d/gl_text_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>

#include <cstring>

#include "platform/text3d/gl_environment.h"
#include "platform/text3d/text_control_state.h"

namespace tavro {
namespace {

const QEvent::Type kRepaintEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// GLX's copy of part of the back buffer to the window (GLX_MESA_copy_sub_buffer), which Mesa's
// software renderers offer. The back buffer is never swapped then, so it keeps the last frame.
struct SubBufferCopy {
    void* display = nullptr;
    void (*copy)(void*, unsigned long, int, int, int, int) = nullptr;
};

SubBufferCopy FindSubBufferCopy(QOpenGLContext& context) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return {};
    // Without GLX on the server Qt makes an EGL context, whose lookup hands out an address for
    // any name at all; a GLX function called through it would crash.
    if (!context.nativeInterface<QNativeInterface::QGLXContext>()) return {};
    using QueryExtensions = const char* (*)(void*, int);
    const auto query = reinterpret_cast<QueryExtensions>(context.getProcAddress("glXQueryExtensionsString"));
    const char* extensions = query ? query(x11->display(), 0) : nullptr;
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return {};
    const auto copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
        context.getProcAddress("glXCopySubBufferMESA"));
    return copy ? SubBufferCopy{x11->display(), copy} : SubBufferCopy{};
}

}  // namespace

GlTextWindow::GlTextWindow(TextControlState& state, MeshSource meshSource, float unitsPerEm, int samples,
                           int smallAreaSamples)
    : state_(state),
      meshSource_(std::move(meshSource)),
      unitsPerEm_(unitsPerEm),
      samples_(samples),
      smallAreaSamples_(samples > 0 ? 0 : smallAreaSamples) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(ControlSurfaceFormat(samples));
}

GlTextWindow::~GlTextWindow() {
    if (context_ && renderer_ && handle() && context_->makeCurrent(this)) {
        smoothFrame_.reset();
        renderer_->release();
        context_->doneCurrent();
    }
}

void GlTextWindow::scheduleRepaint() {
    if (repaintPosted_) return;
    repaintPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(kRepaintEvent));
}

bool GlTextWindow::event(QEvent* event) {
    if (event->type() == kRepaintEvent) {
        repaintPosted_ = false;
        paintOnScreen();
        return true;
    }
    return QWindow::event(event);
}

void GlTextWindow::exposeEvent(QExposeEvent*) {
    wholeFrameNeeded_ = true;
    if (isExposed()) paintOnScreen();
}

void GlTextWindow::fail() {
    state_.markFailed();
    smoothFrame_.reset();
    renderer_.reset();
}

bool GlTextWindow::makeCurrent() {
    if (state_.failed()) return false;
    if (!handle()) create();
    if (!context_) {
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(requestedFormat());
        if (!context_->create()) {
            fail();
            return false;
        }
    }
    // A lost context (a reset of the GPU, a vanished display) cannot be brought back here.
    if (!context_->makeCurrent(this) || !context_->isValid()) {
        fail();
        return false;
    }
    if (!renderer_) {
        QOpenGLContext* context = context_.get();
        const bool loaded = gl_.load([context](const char* name) {
            return reinterpret_cast<void*>(context->getProcAddress(name));
        });
        renderer_ = std::make_unique<TextRenderer>();
        if (!loaded || !renderer_->initialize(gl_)) {
            fail();
            return false;
        }
        renderer_->setScale(unitsPerEm_);
        meshGeneration_ = ~std::uint64_t{0};
        smoothFrame_.reset();
        if (ProbeGlEnvironment().softwareRenderer) {
            const SubBufferCopy copy = FindSubBufferCopy(*context_);
            copySubBuffer_ = copy.copy;
            display_ = copy.display;
        }
        wholeFrameNeeded_ = true;
    }
    return true;
}

void GlTextWindow::ensureMesh(const FramePose& pose) {
    if (meshGeneration_ != state_.textGeneration()) {
        meshGeneration_ = state_.textGeneration();
        renderer_->clearMeshes();
        if (state_.text().empty()) return;
        // The coarsest level is quick to build and gives the text's size, from which the
        // level that this frame needs follows.
        constexpr int kCoarsest = detail_levels::kCount - 1;
        renderer_->upload(kCoarsest, meshSource_(state_.text(), kCoarsest));
        ++meshBuildCount_;
    }
    if (state_.text().empty()) return;
    const int level = renderer_->levelFor(pose);
    if (!renderer_->hasMesh(level)) renderer_->upload(level, meshSource_(state_.text(), level));
}

FramePose GlTextWindow::poseFor(int widthPx, int heightPx) const {
    return {state_.positionZ(), state_.angleX(),      state_.angleY(),      state_.angleZ(),
            state_.textColor(), state_.backgroundColor(), std::max(widthPx, 1), std::max(heightPx, 1)};
}

int GlTextWindow::samplesFor(const QSize& size) const {
    if (samples_ > 0) return samples_;
    return size.width() * size.height() <= kSmallAreaPixels ? smallAreaSamples_ : 0;
}

void GlTextWindow::paintOnScreen() {
    if (!isExposed() || !makeCurrent()) return;
    const qreal ratio = devicePixelRatio();
    const FramePose pose = poseFor(qRound(width() * ratio), qRound(height() * ratio));
    ensureMesh(pose);
    if (!paintSmoothed(pose) && !paintDamageOnly(pose)) {
        renderer_->draw(pose);
        presentWhole(pose);
    }
    ++framesShown_;
    state_.clearDirty();
}

// A small area is drawn whole into a multisampled framebuffer and copied to the window's back
// buffer, which resolves the samples: smooth edges for a few thousand pixels' more work.
bool GlTextWindow::paintSmoothed(const FramePose& pose) {
    if (samples_ > 0) return false;
    const QSize size(pose.widthPx, pose.heightPx);
    const int samples = samplesFor(size);
    if (samples == 0 || !gl_.framebuffers) return false;
    if (!smoothFrame_ || smoothFrame_->width() != size.width() || smoothFrame_->height() != size.height()) {
        smoothFrame_ = std::make_unique<OffscreenFrame>(gl_, size.width(), size.height(), samples);
    }
    if (!smoothFrame_->valid()) {
        smoothFrame_.reset();
        smallAreaSamples_ = 0;   // this context cannot; draw plainly from now on
        return false;
    }
    const GLuint window = context_->defaultFramebufferObject();
    smoothFrame_->bind();
    renderer_->draw(pose);
    smoothFrame_->blitTo(window);
    presentWhole(pose);
    return true;
}

void GlTextWindow::presentWhole(const FramePose& pose) {
    const QSize size(pose.widthPx, pose.heightPx);
    const bool resized = shownSize_.isValid() && shownSize_ != size;
    shownCoverage_ = renderer_->coverage(pose);
    shownSize_ = size;
    shownBackground_ = pose.backgroundColor;
    if (resized && copySubBuffer_) {
        // A software renderer learns a window's new size only at a buffer swap; copying
        // part of the buffer would go on drawing at the old size. After the swap the back
        // buffer holds nothing we know, so the next frame is drawn whole again.
        context_->swapBuffers(this);
        wholeFrameNeeded_ = true;
    } else {
        present({0, 0, size.width(), size.height()});
        wholeFrameNeeded_ = false;
    }
}

bool GlTextWindow::paintDamageOnly(const FramePose& pose) {
    if (!copySubBuffer_ || wholeFrameNeeded_ || !shownCoverage_ || shownSize_ != QSize(pose.widthPx, pose.heightPx) ||
        shownBackground_ != pose.backgroundColor) {
        return false;
    }
    std::optional<ScreenTiles> coverage = renderer_->coverage(pose);
    if (!coverage) return false;
    ScreenTiles damage = *coverage;
    damage.unite(*shownCoverage_);
    if (!damage.isEmpty()) {
        const std::vector<ScreenRect> areas = damage.rectangles();
        renderer_->drawInto(pose, areas);
        // Clearing a rectangle is cheap, sending one to the screen is not: one copy of the
        // box around them all costs less than a copy of each.
        present(damage.bounds());
    }
    shownCoverage_ = std::move(coverage);
    return true;
}

void GlTextWindow::present(const ScreenRect& area) {
    if (copySubBuffer_) {
        copySubBuffer_(display_, winId(), area.x, area.y, area.width, area.height);
    } else {
        context_->swapBuffers(this);
    }
}

QImage GlTextWindow::grabFrame(int widthPx, int heightPx) {
    if (!makeCurrent()) return {};
    const QSize size(std::max(widthPx, 1), std::max(heightPx, 1));
    const FramePose pose = poseFor(size.width(), size.height());
    ensureMesh(pose);
    OffscreenFrame frame(gl_, size.width(), size.height(), samplesFor(size));
    if (!frame.valid()) return {};
    frame.bind();
    renderer_->draw(pose);
    const FramePixels pixels = frame.read();
    frame.release(context_->defaultFramebufferObject());
    if (pixels.empty()) return {};
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(image.scanLine(y), &pixels.pixels[static_cast<std::size_t>(y) * pixels.width],
                    static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t));
    }
    return image;
}

}  // namespace tavro
