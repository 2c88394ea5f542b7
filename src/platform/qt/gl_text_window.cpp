#include "platform/qt/gl_text_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>

#include <cstring>

#include "platform/qt/gl_environment.h"
#include "text3d/text_control_state.h"

namespace tavro {
namespace {

const QEvent::Type kRepaintEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// GLX's copy of part of the back buffer, where the context is a GLX one on an X display.
SubBufferCopy FindSubBufferCopy(QOpenGLContext& context) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return {};
    // Without GLX on the server Qt makes an EGL context, whose lookup hands out an address for
    // any name at all; a GLX function called through it would crash.
    if (!context.nativeInterface<QNativeInterface::QGLXContext>()) return {};
    return SubBufferCopy::Find(x11->display());
}

}  // namespace

GlTextWindow::GlTextWindow(TextControlState& state, MeshSource meshSource, float unitsPerEm, int samples,
                           int smallAreaSamples)
    : state_(state),
      painter_(state, std::move(meshSource), unitsPerEm),
      samples_(samples),
      smallAreaSamples_(samples > 0 ? 0 : smallAreaSamples) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(ControlSurfaceFormat(samples));
}

GlTextWindow::~GlTextWindow() {
    if (context_ && painter_.started() && handle() && context_->makeCurrent(this)) {
        smoothFrame_.reset();
        painter_.stop();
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
    painter_.drop();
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
    if (!painter_.started()) {
        QOpenGLContext* context = context_.get();
        const bool loaded = gl_.load([context](const char* name) {
            return reinterpret_cast<void*>(context->getProcAddress(name));
        });
        if (!loaded || !painter_.start(gl_)) {
            fail();
            return false;
        }
        smoothFrame_.reset();
        if (ProbeGlEnvironment().softwareRenderer) subBufferCopy_ = FindSubBufferCopy(*context_);
        wholeFrameNeeded_ = true;
    }
    return true;
}

int GlTextWindow::samplesFor(const QSize& size) const {
    if (samples_ > 0) return samples_;
    return size.width() * size.height() <= kSmallAreaPixels ? smallAreaSamples_ : 0;
}

ScreenRect GlTextWindow::areaInPixels(int heightPx) const {
    if (area_.isEmpty()) return {};
    const qreal ratio = devicePixelRatio();
    const int left = qRound(area_.left() * ratio), top = qRound(area_.top() * ratio);
    const int width = qRound(area_.width() * ratio), height = qRound(area_.height() * ratio);
    return {left, heightPx - top - height, width, height};
}

void GlTextWindow::paintOnScreen() {
    if (!isExposed() || !makeCurrent()) return;
    const qreal ratio = devicePixelRatio();
    const int heightPx = qRound(height() * ratio);
    const FramePose pose = painter_.pose(qRound(width() * ratio), heightPx, areaInPixels(heightPx));
    painter_.prepare(pose);
    if (!paintSmoothed(pose) && !paintDamageOnly(pose)) {
        painter_.renderer().draw(pose);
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
    painter_.renderer().draw(pose);
    smoothFrame_->blitTo(window);
    presentWhole(pose);
    return true;
}

void GlTextWindow::presentWhole(const FramePose& pose) {
    const QSize size(pose.widthPx, pose.heightPx);
    const bool resized = shownSize_.isValid() && shownSize_ != size;
    shownCoverage_ = painter_.renderer().coverage(pose);
    shownSize_ = size;
    shownBackground_ = pose.backgroundColor;
    if (resized && subBufferCopy_.available()) {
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
    if (!subBufferCopy_.available() || wholeFrameNeeded_ || !shownCoverage_ || shownSize_ != QSize(pose.widthPx, pose.heightPx) ||
        shownBackground_ != pose.backgroundColor) {
        return false;
    }
    std::optional<ScreenTiles> coverage = painter_.renderer().coverage(pose);
    if (!coverage) return false;
    ScreenTiles damage = *coverage;
    damage.unite(*shownCoverage_);
    if (!damage.isEmpty()) {
        const std::vector<ScreenRect> areas = damage.rectangles();
        painter_.renderer().drawInto(pose, areas);
        // Clearing a rectangle is cheap, sending one to the screen is not: one copy of the
        // box around them all costs less than a copy of each.
        present(damage.bounds());
    }
    shownCoverage_ = std::move(coverage);
    return true;
}

void GlTextWindow::present(const ScreenRect& area) {
    if (subBufferCopy_.available()) {
        subBufferCopy_.copy(winId(), area);
    } else {
        context_->swapBuffers(this);
    }
}

QImage GlTextWindow::grabFrame(int widthPx, int heightPx) {
    if (!makeCurrent()) return {};
    const QSize size(std::max(widthPx, 1), std::max(heightPx, 1));
    const FramePose pose = painter_.pose(size.width(), size.height());
    painter_.prepare(pose);
    OffscreenFrame frame(gl_, size.width(), size.height(), samplesFor(size));
    if (!frame.valid()) return {};
    frame.bind();
    painter_.renderer().draw(pose);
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
