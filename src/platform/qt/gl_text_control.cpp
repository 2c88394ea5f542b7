/*
 * Ties the property state, the GL window that draws it and the widget container that places the
 * window into one control. A write goes to the state first, then to the container if it concerns
 * place, visibility or stacking, and ends in a scheduled repaint. The window refers to the same
 * state object, so the state has to outlive it. Qt may destroy the container and window before
 * this object, which is why both are checked before use.
 */
#include "platform/qt/gl_text_control.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"
#include "platform/qt/gl_environment.h"
#include "platform/qt/gl_text_window.h"
#include "text3d/leveled_meshes.h"
#include "text3d/text_control_state.h"
#include "text3d/text_renderer.h"

namespace tavro {
namespace {

// Four samples smooth the edges almost for free on a GPU; on a software renderer they cost about
// four times the fill work, so there only small areas (the preview) get them.
constexpr int kHardwareSamples = 4;
constexpr int kSmallAreaSamples = 4;

}  // namespace

// Keeps the GL window over the whole parent as the parent changes size.
class GlTextControl::ParentSizeWatch : public QObject {
public:
    ParentSizeWatch(QWidget* parent, GlTextControl& control) : parent_(parent), control_(control) {
        if (parent_) parent_->installEventFilter(this);
    }
    ~ParentSizeWatch() override {
        // parent_ turns null when the parent dies first, so a dead widget is not touched.
        if (parent_) parent_->removeEventFilter(this);
    }
    ParentSizeWatch(const ParentSizeWatch&) = delete;
    ParentSizeWatch& operator=(const ParentSizeWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The widget already has its new size when the resize event arrives, so coverParent reads
        // the new rectangle.
        if (watched == parent_ && event->type() == QEvent::Resize) control_.coverParent();
        // False lets the parent go on to handle the event itself.
        return false;
    }

private:
    QPointer<QWidget> parent_;
    GlTextControl& control_;
};

GlTextControl::GlTextControl(QWidget* parent, const TextControlOptions& options)
    : state_(std::make_unique<TextControlState>(options.twipsPerPixelX, options.twipsPerPixelY)) {
    const GlEnvironment& environment = ProbeGlEnvironment();
    // Construction goes on after a failure, so the widget exists and the host learns of it through
    // its property accesses.
    if (!environment.contextWorks) state_->markFailed();
    MeshSetup mesh = MakeMeshSetup(OpenFreeTypeGlyphs(LocateFont(options.font)), options.levelsOfDetail);
    // On a GPU the window itself is multisampled and ignores the small-area count. On a software
    // renderer it gets 0 samples, and the last argument decides about small areas.
    window_ = new GlTextWindow(*state_, std::move(mesh.source), mesh.unitsPerEm,
                               environment.softwareRenderer ? 0 : kHardwareSamples,
                               options.smoothSmallAreas ? kSmallAreaSamples : 0);
    // Pointer and keys over the text belong to the host window, which ends the show on them.
    window_->setFlag(Qt::WindowTransparentForInput);
    container_ = QWidget::createWindowContainer(window_, parent);
    container_->setFocusPolicy(Qt::NoFocus);
    container_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden explicitly, so that showing the parent does not show the control before Visible is
    // written.
    container_->hide();
    coverParent();
    parentWatch_ = std::make_unique<ParentSizeWatch>(parent, *this);
}

GlTextControl::~GlTextControl() {
    // The watch goes first, so no resize reaches a control half taken down. Deleting the container
    // also deletes the window, while state_ is still alive for it; if the parent has already
    // deleted them, the pointer is null and nothing happens.
    parentWatch_.reset();
    delete container_.data();
}

// The container takes the parent's whole rectangle, and the state's rectangle is passed on
// separately as the area the text is laid out in. Runs on a parent resize and on writes of
// position or size.
void GlTextControl::coverParent() {
    if (!container_ || !window_) return;
    QWidget* parent = container_->parentWidget();
    container_->setGeometry(parent ? parent->rect() : QRect());
    const PixelRect rect = state_->pixelRect();
    window_->setArea(QRect(rect.left, rect.top, rect.width, rect.height));
    window_->scheduleRepaint();
}

bool GlTextControl::read(std::string_view name, PropertyValue& value) {
    if (!container_ || !window_) state_->markFailed();
    return state_->read(name, value);
}

bool GlTextControl::write(std::string_view name, const PropertyValue& value) {
    // A failed state refuses the write below, which keeps applyContainerProperty from using a
    // container that is gone.
    if (!container_ || !window_) state_->markFailed();
    if (!state_->write(name, value)) return false;
    applyContainerProperty(name);
    window_->scheduleRepaint();
    return true;
}

// Other properties need nothing from the widget; the repaint after the write is enough for them.
void GlTextControl::applyContainerProperty(std::string_view name) {
    namespace p = property;
    if (name == p::Height || name == p::Width || name == p::Left || name == p::Top) {
        coverParent();
    } else if (name == p::Visible) {
        container_->setVisible(state_->visible());
    } else if (name == p::ZOrder) {
        // An order of 1 puts the container behind its sibling widgets, any other value in front of
        // them.
        if (state_->zOrder() == 1) {
            container_->lower();
        } else {
            container_->raise();
        }
    }
}

QWidget* GlTextControl::widget() {
    return container_;
}

bool GlTextControl::renderingFailed() const {
    return state_->failed();
}

QImage GlTextControl::grabFrame() {
    if (state_->failed() || !window_) return {};
    const PixelRect rect = state_->pixelRect();
    const bool placed = rect.width > 0 && rect.height > 0;
    const qreal ratio = window_->devicePixelRatio();
    // The area alone, as the text is measured on it.
    const int width = placed ? rect.width : container_->width();
    // Until both width and height are positive the container's size stands in. The ratio then
    // turns it into device pixels: 200 wide at 1.5 gives 300.
    const int height = placed ? rect.height : container_->height();
    return window_->grabFrame(qRound(width * ratio), qRound(height * ratio));
}

int GlTextControl::meshBuildCount() const {
    return window_ ? window_->meshBuildCount() : 0;
}

std::uint64_t GlTextControl::framesShown() const {
    return window_ ? window_->framesShown() : 0;
}

}  // namespace tavro
