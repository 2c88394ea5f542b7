/*
 * Shows 3D text in a child window through WGL and reads frames back as pixels. Construction builds
 * the state and painter, then the window, then the context, and a failure in either of the last
 * two marks the state as failed for good. A property write goes to the state first, then to the
 * window if it concerns place, visibility or stacking, and then invalidates the window so that
 * WM_PAINT draws it. Drawing on screen and grabbing share the painter's pose and prepare steps,
 * and both begin by making the context current, where a lost one is noticed.
 */
#include "platform/win32/wgl_text_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "text3d/gl_functions.h"
#include "text3d/leveled_meshes.h"
#include "text3d/offscreen_frame.h"
#include "text3d/text_control_state.h"
#include "text3d/text_painter.h"
#include "platform/win32/gdi_frame_copy.h"
#include "platform/win32/gdi_glyph_source.h"

namespace tavro {
namespace {

constexpr wchar_t kWindowClass[] = L"TavroTextControl";

// Four samples smooth the edges almost for free on a GPU; on a software renderer they cost about
// four times the fill work, so there only small areas (the preview) get them.
constexpr int kSamples = 4;
constexpr int kSmallAreaPixels = 320 * 240;

using SwapInterval = BOOL(WINAPI*)(int);

// wglGetProcAddress knows only what came after OpenGL 1.1 (and answers some small numbers for
// names it does not know); opengl32 exports the rest itself.
void* FindGlEntry(const char* name) {
    const PROC proc = wglGetProcAddress(name);
    const auto address = reinterpret_cast<std::intptr_t>(proc);
    if (proc && address != 1 && address != 2 && address != 3 && address != -1) return reinterpret_cast<void*>(proc);
    // Looked up once for the life of the process. GetModuleHandleW adds no reference to the
    // library, so there is nothing to free.
    static const HMODULE opengl32 = GetModuleHandleW(L"opengl32.dll");
    return opengl32 ? reinterpret_cast<void*>(GetProcAddress(opengl32, name)) : nullptr;
}

// Wine's OpenGL in a child window draws into a hidden X window that never reaches the screen
// (Wine 8 on Xvfb with Mesa), while GDI in the same window does.
bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

struct WglTextControl::Impl {
    Impl(double twipsPerPixel, MeshSetup meshes)
        : state(twipsPerPixel, twipsPerPixel), painter(state, std::move(meshes.source), meshes.unitsPerEm) {}

    // Declared before painter, whose constructor is given it: members are initialised in the order
    // of their declaration.
    TextControlState state;
    TextPainter painter;
    GlFunctions gl;
    HWND window = nullptr;
    HDC windowDc = nullptr;
    // Where the context lives: the window itself, or a hidden one when frames reach the window
    // through GDI.
    HWND contextWindow = nullptr;
    // The device context the GL context is made current on; the same as windowDc unless
    // contextWindow is a hidden window.
    HDC dc = nullptr;
    HGLRC context = nullptr;
    // Set only when frames reach the window through GDI; paint chooses its path by it.
    std::unique_ptr<GdiFrameCopy> gdiCopy;
    bool softwareRenderer = false;
    // Kept from frame to frame; paint builds a new one only when the size of the frame changes.
    std::unique_ptr<OffscreenFrame> smoothFrame;
    std::uint64_t framesShown = 0;
    std::wstring faceName;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool createWindow(HWND parent, int left, int top, int width, int height);
    bool createContext();
    bool makeCurrent();
    void fail();
    void destroy();
    int samplesFor(int width, int height) const;
    void paint();
    FramePixels grab();
    void applyContainerProperty(std::string_view name);
};

// Serves the visible window and the hidden context window alike. The hidden one is created with a
// null parameter, so self stays null for it, as it is for messages that arrive before WM_NCCREATE
// or after destroy has cleared the pointer. Each use of self is therefore checked first.
LRESULT CALLBACK WglTextControl::Impl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // This pair marks the window as valid; without it the system would go on sending WM_PAINT.
        // The frame is drawn only after EndPaint, so it is not clipped to the invalid region.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        if (self) self->paint();
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;   // every frame covers the whole window
    case WM_SHOWWINDOW:
    case WM_SIZE:
        if (self && self->gdiCopy) self->gdiCopy->invalidate();
        break;
    case WM_NCHITTEST:
        return HTTRANSPARENT;   // the pointer belongs to the host window, which ends the show on it
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The first control registers the window class and later ones find it registered. The Impl travels
// as the create parameter, which WM_NCCREATE stores in the window. Without WS_VISIBLE the window
// stays hidden until Visible is written.
bool WglTextControl::Impl::createWindow(HWND parent, int left, int top, int width, int height) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        windowClass.style = CS_OWNDC;   // one device context for the window's life, as WGL wants
        windowClass.lpfnWndProc = &Impl::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = nullptr;
        windowClass.lpszClassName = kWindowClass;
        if (!RegisterClassExW(&windowClass)) return false;
    }
    window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, left, top,
                             std::max(width, 0), std::max(height, 0), parent, nullptr, instance, this);
    return window != nullptr;
}

// Each step needs the one before it: device context, pixel format, GL context, entry points,
// painter. When one fails, what was already made stays in the members, and destroy releases it.
bool WglTextControl::Impl::createContext() {
    windowDc = GetDC(window);
    if (!windowDc) return false;
    const bool copyThroughGdi = RunningUnderWine();
    // The hidden window uses the class that createWindow registered, so createWindow must have run
    // before this.
    contextWindow = copyThroughGdi ? CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                                     GetModuleHandleW(nullptr), nullptr)
                                   : window;
    if (!contextWindow) return false;
    dc = contextWindow == window ? windowDc : GetDC(contextWindow);
    if (!dc) return false;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(dc, &format);
    // The pixel format has to be set before the context is created, and a window accepts it only
    // once.
    if (chosen == 0 || !SetPixelFormat(dc, chosen, &format)) return false;
    context = wglCreateContext(dc);
    if (!context || !wglMakeCurrent(dc, context)) return false;
    // Entry points are looked up only now because wglGetProcAddress needs a current context; the
    // painter starts after them because it uses them.
    if (!gl.load(&FindGlEntry) || !painter.start(gl)) return false;
    softwareRenderer = IsSoftwareRenderer(gl.rendererName());
    if (copyThroughGdi) {
        // The GDI path requires framebuffer objects, and there is no other path to the screen
        // here, so the control fails without them.
        if (!gl.framebuffers) return false;
        gdiCopy = std::make_unique<GdiFrameCopy>(gl, windowDc);
    }
    // One swap per display refresh: the saver's own loop sets the pace, never a busy GPU.
    if (const auto swapInterval = reinterpret_cast<SwapInterval>(FindGlEntry("wglSwapIntervalEXT")))
        swapInterval(1);
    return true;
}

// Both paint and grab pass through here before any GL call. Once the state has failed it answers
// false at once and does not try the context again.
bool WglTextControl::Impl::makeCurrent() {
    if (state.failed() || !context) return false;
    // A lost context (a reset of the GPU, a vanished window) cannot be brought back here.
    if (!IsWindow(window) || !IsWindow(contextWindow) || !wglMakeCurrent(dc, context)) {
        fail();
        return false;
    }
    return true;
}

// May run without a usable context, even when none was ever made, so it calls painter.drop, while
// destroy calls painter.stop with the context current. Nothing here clears the failed mark again.
void WglTextControl::Impl::fail() {
    state.markFailed();
    smoothFrame.reset();
    gdiCopy.reset();
    painter.drop();
}

// The order matters: GL objects go while their context is current, then the context is released
// from the thread and deleted, then the device contexts, and the control's own window last.
void WglTextControl::Impl::destroy() {
    if (context && dc && wglMakeCurrent(dc, context)) {
        smoothFrame.reset();
        gdiCopy.reset();
        painter.stop();
    }
    if (context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    // If the context lives in the control's own window, dc equals windowDc and is released just
    // once, below.
    if (contextWindow && contextWindow != window) {
        if (dc) ReleaseDC(contextWindow, dc);
        DestroyWindow(contextWindow);
    }
    if (windowDc) ReleaseDC(window, windowDc);
    // The window may be gone already, since destroying a parent destroys its children. The pointer
    // is cleared first so that messages sent during DestroyWindow find no Impl.
    if (window && IsWindow(window)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

int WglTextControl::Impl::samplesFor(int width, int height) const {
    if (!softwareRenderer) return kSamples;
    // A 320 x 240 area has 76800 pixels and still gets four samples; 640 x 480 has 307200 and gets
    // none.
    return width * height <= kSmallAreaPixels ? kSamples : 0;
}

// Shows one frame at the size of the client area by one of three ways: the GDI copy, a
// multisampled framebuffer copied to the back buffer, or the back buffer directly. A hidden window
// or a failed control returns early, with the state still dirty and no frame counted.
void WglTextControl::Impl::paint() {
    if (!IsWindowVisible(window) || !makeCurrent()) return;
    RECT client{};
    GetClientRect(window, &client);
    const FramePose pose = painter.pose(client.right - client.left, client.bottom - client.top);
    painter.prepare(pose);
    const int samples = samplesFor(pose.widthPx, pose.heightPx);
    if (gdiCopy) {
        if (!gdiCopy->show(painter.renderer(), pose, samples)) {
            fail();
            return;
        }
        ++framesShown;
        state.clearDirty();
        return;
    }
    bool drawn = false;
    if (samples > 0 && gl.framebuffers) {
        // Drawn whole into a multisampled framebuffer and copied to the back buffer, which
        // resolves the samples.
        if (!smoothFrame || smoothFrame->width() != pose.widthPx || smoothFrame->height() != pose.heightPx)
            smoothFrame = std::make_unique<OffscreenFrame>(gl, pose.widthPx, pose.heightPx, samples);
        // An invalid framebuffer does not fail the control: drawn stays false and the frame goes
        // straight to the back buffer, without these samples.
        if (smoothFrame->valid()) {
            smoothFrame->bind();
            painter.renderer().draw(pose);
            smoothFrame->blitTo(0);
            drawn = true;
        }
    }
    if (!drawn) painter.renderer().draw(pose);
    SwapBuffers(dc);
    ++framesShown;
    state.clearDirty();
}

// Works for a hidden window too, and neither swaps, counts a frame nor clears the dirty mark, so a
// pending repaint still takes place.
FramePixels WglTextControl::Impl::grab() {
    if (!makeCurrent()) return {};
    const PixelRect rect = state.pixelRect();
    RECT client{};
    GetClientRect(window, &client);
    // Each side falls back on its own: a state of 0 x 200 in a client area of 300 x 180 gives 300
    // x 200.
    const int width = rect.width > 0 ? rect.width : client.right - client.left;
    const int height = rect.height > 0 ? rect.height : client.bottom - client.top;
    const FramePose pose = painter.pose(width, height);
    painter.prepare(pose);
    if (gl.framebuffers) {
        OffscreenFrame frame(gl, pose.widthPx, pose.heightPx, samplesFor(pose.widthPx, pose.heightPx));
        if (frame.valid()) {
            frame.bind();
            painter.renderer().draw(pose);
            FramePixels pixels = frame.read();
            frame.release();
            return pixels;
        }
    }
    // Without framebuffer objects: the back buffer, before any swap shows it.
    painter.renderer().draw(pose);
    glReadBuffer(GL_BACK);
    return ReadPixels(gl, pose.widthPx, pose.heightPx);
}

// Runs after the state has accepted the write, so the pixel rectangle read back already holds the
// new value. A change of one side sends all four again. Other properties need no change to the
// window.
void WglTextControl::Impl::applyContainerProperty(std::string_view name) {
    namespace p = property;
    if (name == p::Height || name == p::Width || name == p::Left || name == p::Top) {
        const PixelRect rect = state.pixelRect();
        SetWindowPos(window, nullptr, rect.left, rect.top, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (name == p::Visible) {
        // SW_SHOWNA shows the window without activating it, so the host keeps the focus.
        ShowWindow(window, state.visible() ? SW_SHOWNA : SW_HIDE);
    } else if (name == p::ZOrder) {
        // A ZOrder of 1 sends the control behind its siblings; any other value brings it to the
        // front.
        SetWindowPos(window, state.zOrder() == 1 ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

WglTextControl::WglTextControl(HWND parent, int left, int top, int width, int height, const FontRequest& font,
                               double twipsPerPixel) {
    std::wstring face;
    auto glyphs = OpenGdiGlyphs(font, &face);
    impl_ = std::make_unique<Impl>(twipsPerPixel, MakeMeshSetup(std::move(glyphs), true));
    impl_->faceName = face;
    impl_->state.placeInPixels({left, top, std::max(width, 0), std::max(height, 0)});
    // The context is tried only if the window exists. A failure does not stop the construction:
    // the object remains, with its state marked as failed.
    if (!impl_->createWindow(parent, left, top, width, height) || !impl_->createContext()) impl_->fail();
    impl_->state.clearDirty();
}

WglTextControl::~WglTextControl() {
    impl_->destroy();
}

// The window can vanish together with its parent between two calls, so each access checks for it
// and marks the failure before the state answers.
bool WglTextControl::read(std::string_view name, PropertyValue& value) {
    if (!IsWindow(impl_->window)) impl_->fail();
    return impl_->state.read(name, value);
}

// A refused write leaves the window untouched. Several accepted writes before the next WM_PAINT
// lead to one frame, because the system merges the invalid areas.
bool WglTextControl::write(std::string_view name, const PropertyValue& value) {
    if (!IsWindow(impl_->window)) impl_->fail();
    if (!impl_->state.write(name, value)) return false;
    impl_->applyContainerProperty(name);
    InvalidateRect(impl_->window, nullptr, FALSE);
    return true;
}

HWND WglTextControl::window() const { return impl_->window; }
bool WglTextControl::renderingFailed() const { return impl_->state.failed(); }
void WglTextControl::paint() { impl_->paint(); }
FramePixels WglTextControl::grabFrame() { return impl_->grab(); }
std::uint64_t WglTextControl::framesShown() const { return impl_->framesShown; }
int WglTextControl::meshBuildCount() const { return impl_->painter.meshBuildCount(); }
std::wstring WglTextControl::faceName() const { return impl_->faceName; }

}  // namespace tavro
