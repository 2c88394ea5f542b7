#include "platform/text3d/gl_text_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <cstring>

#include "platform/text3d/text_control_state.h"

namespace tavro {
namespace {

const QEvent::Type kRepaintEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

QSurfaceFormat ControlFormat(int samples) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::DefaultRenderableType);
    format.setDepthBufferSize(24);
    format.setSamples(samples);
    // One swap per display refresh: the saver's own loop sets the pace, never a busy GPU.
    format.setSwapInterval(1);
    format.setOption(QSurfaceFormat::ResetNotification);
    return format;
}

bool IsSoftwareRenderer(const QString& renderer) {
    return renderer.contains(QLatin1String("llvmpipe"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("softpipe"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("swrast"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("software"), Qt::CaseInsensitive);
}

GlEnvironment Probe() {
    GlEnvironment environment;
    QOpenGLContext context;
    context.setFormat(ControlFormat(0));
    if (!context.create()) return environment;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return environment;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    environment.renderer = name ? name : "";
    environment.contextWorks = true;
    environment.softwareRenderer = IsSoftwareRenderer(QString::fromStdString(environment.renderer));
    context.doneCurrent();
    return environment;
}

// GLX's copy of part of the back buffer to the window (GLX_MESA_copy_sub_buffer), which Mesa's
// software renderers offer. The back buffer is never swapped then, so it keeps the last frame.
struct SubBufferCopy {
    void* display = nullptr;
    void (*copy)(void*, unsigned long, int, int, int, int) = nullptr;
};

SubBufferCopy FindSubBufferCopy(QOpenGLContext& context) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return {};
    using QueryExtensions = const char* (*)(void*, int);
    const auto query = reinterpret_cast<QueryExtensions>(context.getProcAddress("glXQueryExtensionsString"));
    const char* extensions = query ? query(x11->display(), 0) : nullptr;
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return {};
    const auto copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
        context.getProcAddress("glXCopySubBufferMESA"));
    return copy ? SubBufferCopy{x11->display(), copy} : SubBufferCopy{};
}

}  // namespace

const GlEnvironment& ProbeGlEnvironment() {
    static const GlEnvironment environment = Probe();
    return environment;
}

GlTextWindow::GlTextWindow(TextControlState& state, MeshSource meshSource, float unitsPerEm, int samples)
    : state_(state), meshSource_(std::move(meshSource)), unitsPerEm_(unitsPerEm), samples_(samples) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(ControlFormat(samples));
}

GlTextWindow::~GlTextWindow() {
    if (context_ && renderer_ && handle() && context_->makeCurrent(this)) {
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
        renderer_ = std::make_unique<TextRenderer>();
        if (!renderer_->initialize()) {
            fail();
            return false;
        }
        renderer_->setScale(unitsPerEm_);
        meshGeneration_ = ~std::uint64_t{0};
        if (ProbeGlEnvironment().softwareRenderer) {
            const SubBufferCopy copy = FindSubBufferCopy(*context_);
            copySubBuffer_ = copy.copy;
            display_ = copy.display;
        }
        wholeFrameNeeded_ = true;
    }
    return true;
}

void GlTextWindow::ensureMesh() {
    if (meshGeneration_ == state_.textGeneration()) return;
    meshGeneration_ = state_.textGeneration();
    if (state_.text().empty()) {
        renderer_->upload(TextMesh{});
        return;
    }
    renderer_->upload(meshSource_(state_.text()));
    ++meshBuildCount_;
}

FramePose GlTextWindow::poseFor(int widthPx, int heightPx) const {
    return {state_.positionZ(), state_.angleX(),      state_.angleY(),      state_.angleZ(),
            state_.textColor(), state_.backgroundColor(), std::max(widthPx, 1), std::max(heightPx, 1)};
}

void GlTextWindow::paintOnScreen() {
    if (!isExposed() || !makeCurrent()) return;
    ensureMesh();
    const qreal ratio = devicePixelRatio();
    const FramePose pose = poseFor(qRound(width() * ratio), qRound(height() * ratio));
    if (!paintDamageOnly(pose)) {
        const QSize size(pose.widthPx, pose.heightPx);
        const bool resized = shownSize_.isValid() && shownSize_ != size;
        renderer_->draw(pose);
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
            present(QRect(0, 0, pose.widthPx, pose.heightPx));
            wholeFrameNeeded_ = false;
        }
    }
    ++framesShown_;
    state_.clearDirty();
}

bool GlTextWindow::paintDamageOnly(const FramePose& pose) {
    if (!copySubBuffer_ || wholeFrameNeeded_ || !shownCoverage_ || shownSize_ != QSize(pose.widthPx, pose.heightPx) ||
        shownBackground_ != pose.backgroundColor) {
        return false;
    }
    const std::optional<QRect> coverage = renderer_->coverage(pose);
    if (!coverage) return false;
    const QRect damage = coverage->united(*shownCoverage_);
    if (!damage.isEmpty()) {
        renderer_->draw(pose, damage);
        present(damage);
    }
    shownCoverage_ = coverage;
    return true;
}

void GlTextWindow::present(const QRect& area) {
    if (copySubBuffer_) {
        copySubBuffer_(display_, winId(), area.x(), area.y(), area.width(), area.height());
    } else {
        context_->swapBuffers(this);
    }
}

QImage GlTextWindow::grabFrame(int widthPx, int heightPx) {
    if (!makeCurrent()) return {};
    ensureMesh();
    const QSize size(std::max(widthPx, 1), std::max(heightPx, 1));
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
    fboFormat.setSamples(samples_);
    QOpenGLFramebufferObject framebuffer(size, fboFormat);
    if (!framebuffer.isValid() || !framebuffer.bind()) return {};
    renderer_->draw(poseFor(size.width(), size.height()));
    QImage image = framebuffer.toImage();
    framebuffer.release();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace tavro
