#include "platform/xlib/glx_text_control.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"
#include "platform/glx/sub_buffer_copy.h"
#include "platform/posix/freed_heap.h"
#include "text3d/gl_functions.h"
#include "text3d/leveled_meshes.h"
#include "text3d/offscreen_frame.h"
#include "text3d/screen_tiles.h"
#include "text3d/text_control_state.h"
#include "text3d/corner_label.h"
#include "text3d/text_painter.h"
#include "platform/xlib/x_event_loop.h"

namespace tavro {
namespace {

// Four samples smooth the edges almost for free on a GPU; on a software renderer they cost about
// four times the fill work, so there only small areas (the preview) get them.
constexpr int kSamples = 4;
constexpr int kSmallAreaPixels = 320 * 240;

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned);

void* GlxEntry(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool HasExtension(Display* display, const char* name) {
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    return extensions && std::strstr(extensions, name);
}

// One swap per display refresh: the saver's own loop sets the pace, never a busy GPU.
void SwapEveryRefresh(Display* display, GLXDrawable drawable) {
    if (HasExtension(display, "GLX_EXT_swap_control")) {
        if (const auto set = reinterpret_cast<SwapIntervalExt>(GlxEntry("glXSwapIntervalEXT"))) set(display, drawable, 1);
    } else if (HasExtension(display, "GLX_MESA_swap_control")) {
        if (const auto set = reinterpret_cast<SwapIntervalMesa>(GlxEntry("glXSwapIntervalMESA"))) set(1);
    }
}

}  // namespace

struct GlxTextControl::Impl {
    Impl(XEventLoop& eventLoop, Window parentWindow, const GlxTextControlOptions& options)
        : loop(eventLoop),
          display(eventLoop.display()),
          parent(parentWindow),
          smoothSmallAreas(options.smoothSmallAreas),
          state(options.twipsPerPixel, options.twipsPerPixel) {}

    XEventLoop& loop;
    Display* display;
    Window parent;
    bool smoothSmallAreas;
    TextControlState state;
    // Made once the face is open: create() waits for it after loading the GL driver.
    std::optional<TextPainter> painter;
    GlFunctions gl;
    Window window = None;
    Colormap colormap = None;
    GLXContext context = nullptr;
    int handlerId = 0;
    int width = 0;
    int height = 0;
    bool exposed = false;
    bool repaintPosted = false;
    bool softwareRenderer = false;
    bool lost = false;
    std::unique_ptr<OffscreenFrame> smoothFrame;

    // On a software renderer a frame redraws and sends to the screen only the pixels that the
    // text covers now or covered last time; the rest of the picture stays as it is.
    SubBufferCopy subBufferCopy;
    bool wholeFrameNeeded = true;
    std::optional<ScreenTiles> shownCoverage;
    int shownWidth = -1;
    int shownHeight = -1;
    std::int32_t shownBackground = 0;
    std::uint64_t framesShown = 0;
    // A repaint still posted when the control goes must find it gone rather than run on it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    bool create(std::future<MeshSetup> meshes);
    bool createContext();
    bool makeCurrent();
    void fail();
    void destroy();
    void onEvent(XEvent& event);
    void coverParent(int parentWidth, int parentHeight);
    void scheduleRepaint();
    void applyContainerProperty(std::string_view name);
    int samplesFor(int w, int h) const;
    ScreenRect areaInPixels() const;
    void paintOnScreen();
    bool paintSmoothed(const FramePose& pose);
    bool paintDamageOnly(const FramePose& pose);
    void presentWhole(const FramePose& pose);
    void present(const ScreenRect& area);
    FramePixels grab();
};

bool GlxTextControl::Impl::create(std::future<MeshSetup> meshes) {
    const bool made = createContext();
    MeshSetup setup = meshes.get();
    painter.emplace(state, std::move(setup.source), setup.unitsPerEm);
    if (!made || !gl.load(&GlxEntry) || !painter->start(gl)) return false;
    softwareRenderer = IsSoftwareRenderer(gl.rendererName());
    if (softwareRenderer) subBufferCopy = SubBufferCopy::Find(display);
    SwapEveryRefresh(display, window);
    return true;
}

bool GlxTextControl::Impl::createContext() {
    if (!display) return false;
    int errorBase = 0;
    int eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) return false;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) return false;
    XWindowAttributes parentAttributes{};
    if (!XGetWindowAttributes(display, parent, &parentAttributes)) {
        XFree(visual);
        return false;
    }
    width = std::max(parentAttributes.width, 1);
    height = std::max(parentAttributes.height, 1);
    colormap = XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
    XSetWindowAttributes set{};
    set.colormap = colormap;
    set.border_pixel = 0;
    set.background_pixmap = None;   // every frame covers the whole window
    set.event_mask = ExposureMask | StructureNotifyMask;
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                           visual->depth, InputOutput, visual->visual,
                           CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &set);
    context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    return window && context && glXMakeCurrent(display, window, context);
}

bool GlxTextControl::Impl::makeCurrent() {
    if (state.failed() || lost || !context) return false;
    if (glXGetCurrentContext() == context) return true;
    if (!glXMakeCurrent(display, window, context)) {
        fail();
        return false;
    }
    return true;
}

void GlxTextControl::Impl::fail() {
    state.markFailed();
    smoothFrame.reset();
    painter->drop();
}

void GlxTextControl::Impl::destroy() {
    if (handlerId) loop.removeEventHandler(handlerId);
    if (!display || lost) return;
    if (context && window && glXMakeCurrent(display, window, context)) {
        smoothFrame.reset();
        painter->stop();
    }
    if (context) {
        glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, context);
    }
    if (window) XDestroyWindow(display, window);
    if (colormap) XFreeColormap(display, colormap);
    XFlush(display);
}

void GlxTextControl::Impl::onEvent(XEvent& event) {
    if (event.xany.window == window) {
        if (event.type == Expose) {
            exposed = true;
            wholeFrameNeeded = true;
            if (event.xexpose.count == 0) scheduleRepaint();
        } else if (event.type == UnmapNotify) {
            exposed = false;
        }
    } else if (event.xany.window == parent && event.type == ConfigureNotify) {
        coverParent(event.xconfigure.width, event.xconfigure.height);
    }
}

void GlxTextControl::Impl::coverParent(int parentWidth, int parentHeight) {
    if (lost || !window || (parentWidth == width && parentHeight == height)) return;
    width = std::max(parentWidth, 1);
    height = std::max(parentHeight, 1);
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    scheduleRepaint();
}

void GlxTextControl::Impl::scheduleRepaint() {
    if (repaintPosted) return;
    repaintPosted = true;
    loop.post([this, alive = std::weak_ptr<bool>(alive)] {
        if (alive.expired()) return;
        repaintPosted = false;
        paintOnScreen();
    });
}

void GlxTextControl::Impl::applyContainerProperty(std::string_view name) {
    namespace p = property;
    if (lost || !window) return;
    if (name == p::Visible) {
        if (state.visible()) {
            XMapWindow(display, window);
        } else {
            XUnmapWindow(display, window);
            exposed = false;
        }
    } else if (name == p::ZOrder) {
        if (state.zOrder() == 1) {
            XLowerWindow(display, window);
        } else {
            XRaiseWindow(display, window);
        }
    }
}

int GlxTextControl::Impl::samplesFor(int w, int h) const {
    if (!gl.framebuffers) return 0;
    if (!softwareRenderer) return kSamples;
    return smoothSmallAreas && w * h <= kSmallAreaPixels ? kSamples : 0;
}

ScreenRect GlxTextControl::Impl::areaInPixels() const {
    const PixelRect rect = state.pixelRect();
    if (rect.width <= 0 || rect.height <= 0) return {};
    return {rect.left, height - rect.top - rect.height, rect.width, rect.height};
}

void GlxTextControl::Impl::paintOnScreen() {
    if (!exposed || !state.visible() || !makeCurrent()) return;
    const FramePose pose = painter->pose(width, height, areaInPixels());
    const bool built = painter->prepare(pose);
    if (!paintSmoothed(pose) && !paintDamageOnly(pose)) {
        painter->renderer().draw(pose);
        presentWhole(pose);
    }
    ++framesShown;
    state.clearDirty();
    // Building meshes frees most of what it allocates (outlines, triangulations, the copies
    // just uploaded), and so does the driver compiling its code for a first frame; a show keeps
    // one text for many seconds, so the freed pages go back instead of staying for the run.
    if (built) ReturnFreedHeap();
}

// Drawn whole into a multisampled framebuffer and copied to the window's back buffer, which
// resolves the samples.
bool GlxTextControl::Impl::paintSmoothed(const FramePose& pose) {
    const int samples = samplesFor(pose.widthPx, pose.heightPx);
    if (samples == 0) return false;
    if (!smoothFrame || smoothFrame->width() != pose.widthPx || smoothFrame->height() != pose.heightPx) {
        smoothFrame = std::make_unique<OffscreenFrame>(gl, pose.widthPx, pose.heightPx, samples);
    }
    if (!smoothFrame->valid()) {
        smoothFrame.reset();
        smoothSmallAreas = false;   // this context cannot; draw plainly from now on
        if (!softwareRenderer) gl.framebuffers = false;
        return false;
    }
    smoothFrame->bind();
    painter->renderer().draw(pose);
    smoothFrame->blitTo(0);
    presentWhole(pose);
    return true;
}

void GlxTextControl::Impl::presentWhole(const FramePose& pose) {
    DrawCornerText(gl, state, pose.heightPx);
    const bool resized = shownWidth != pose.widthPx || shownHeight != pose.heightPx;
    shownCoverage = painter->renderer().coverage(pose);
    shownWidth = pose.widthPx;
    shownHeight = pose.heightPx;
    shownBackground = pose.backgroundColor;
    if (resized && subBufferCopy.available()) {
        // A software renderer learns a window's size only at a buffer swap (the first frame's
        // too); copying part of the buffer before would draw nothing, or at the old size. After
        // the swap the back buffer holds nothing we know, so the next frame is drawn whole again.
        glXSwapBuffers(display, window);
        wholeFrameNeeded = true;
    } else {
        present({0, 0, pose.widthPx, pose.heightPx});
        wholeFrameNeeded = false;
    }
}

bool GlxTextControl::Impl::paintDamageOnly(const FramePose& pose) {
    if (!subBufferCopy.available() || wholeFrameNeeded || !shownCoverage || shownWidth != pose.widthPx ||
        shownHeight != pose.heightPx || shownBackground != pose.backgroundColor) {
        return false;
    }
    std::optional<ScreenTiles> coverage = painter->renderer().coverage(pose);
    if (!coverage) return false;
    ScreenTiles damage = *coverage;
    damage.unite(*shownCoverage);
    if (!damage.isEmpty()) {
        painter->renderer().drawInto(pose, damage.rectangles());
        // Clearing a rectangle is cheap, sending one to the screen is not: one copy of the box
        // around them all costs less than a copy of each.
        present(damage.bounds());
    }
    // Drawn over whatever the text left there, and sent on its own: the box is small.
    const ScreenRect label = DrawCornerText(gl, state, pose.heightPx);
    if (!label.isEmpty()) present(label);
    shownCoverage = std::move(coverage);
    return true;
}

void GlxTextControl::Impl::present(const ScreenRect& area) {
    if (subBufferCopy.available()) {
        subBufferCopy.copy(window, area);
    } else {
        glXSwapBuffers(display, window);
    }
}

FramePixels GlxTextControl::Impl::grab() {
    if (!makeCurrent()) return {};
    const PixelRect rect = state.pixelRect();
    const int w = std::max(rect.width > 0 ? rect.width : width, 1);
    const int h = std::max(rect.height > 0 ? rect.height : height, 1);
    const FramePose pose = painter->pose(w, h);
    painter->prepare(pose);
    OffscreenFrame frame(gl, w, h, samplesFor(w, h));
    if (!frame.valid()) return {};
    frame.bind();
    painter->renderer().draw(pose);
    FramePixels pixels = frame.read();
    frame.release(0);
    return pixels;
}

GlxTextControl::GlxTextControl(XEventLoop& loop, unsigned long parent, const GlxTextControlOptions& options) {
    // The face is looked up and opened (fontconfig, FreeType) on a thread of its own while this
    // one loads the GL driver, the longest step of a start; neither needs the other.
    std::future<MeshSetup> meshes =
        std::async(std::launch::async, [font = options.font, levels = options.levelsOfDetail] {
            return MakeMeshSetup(OpenFreeTypeGlyphs(LocateFont(font)), levels);
        });
    impl_ = std::make_unique<Impl>(loop, parent, options);
    if (!impl_->create(std::move(meshes))) impl_->fail();
    impl_->handlerId = loop.addEventHandler([impl = impl_.get()](XEvent& event) { impl->onEvent(event); });
}

GlxTextControl::~GlxTextControl() { impl_->destroy(); }

bool GlxTextControl::read(std::string_view name, PropertyValue& value) {
    if (impl_->lost) impl_->fail();
    return impl_->state.read(name, value);
}

bool GlxTextControl::write(std::string_view name, const PropertyValue& value) {
    if (impl_->lost) impl_->fail();
    if (!impl_->state.write(name, value)) return false;
    impl_->applyContainerProperty(name);
    impl_->scheduleRepaint();
    return true;
}

unsigned long GlxTextControl::window() const { return impl_->window; }
void GlxTextControl::setCornerText(std::string_view text) {
    impl_->state.setCornerText(text);
    if (impl_->state.dirty()) impl_->scheduleRepaint();
}

bool GlxTextControl::renderingFailed() const { return impl_->state.failed(); }
void GlxTextControl::parentLost() {
    impl_->lost = true;
    impl_->fail();
}
FramePixels GlxTextControl::grabFrame() { return impl_->grab(); }
int GlxTextControl::meshBuildCount() const { return impl_->painter->meshBuildCount(); }
std::uint64_t GlxTextControl::framesShown() const { return impl_->framesShown; }

}  // namespace tavro
