// The cheapest frame there is on this renderer: a window as large as the show's, with the same
// kind of OpenGL surface (double-buffered, 24-bit depth), where each frame only clears a
// rectangle and sends it to the screen, the way the show sends its damaged area (a partial
// present where Mesa's software renderers offer one, else a buffer swap). Frames come at a
// fixed rate, so that what a frame costs can be set against the show's at the same rate.
//
//   present_floor WIDTH HEIGHT AREA_WIDTH AREA_HEIGHT FRAMES_PER_SECOND
//
// It runs until it is ended by a signal.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: present_floor WIDTH HEIGHT AREA_WIDTH AREA_HEIGHT FRAMES_PER_SECOND\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const int areaWidth = std::atoi(argv[3]), areaHeight = std::atoi(argv[4]);
    const double framesPerSecond = std::atof(argv[5]);
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0 || framesPerSecond <= 0) return 2;
    std::signal(SIGTERM, [](int) { stopRequested = 1; });

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "present_floor: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
    if (!visual) {
        std::fprintf(stderr, "present_floor: no double-buffered visual\n");
        return 1;
    }
    XSetWindowAttributes windowAttributes{};
    windowAttributes.override_redirect = True;
    windowAttributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
    windowAttributes.background_pixel = BlackPixel(display, screen);
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, visual->depth,
                                        InputOutput, visual->visual,
                                        CWOverrideRedirect | CWColormap | CWBackPixel, &windowAttributes);
    XMapRaised(display, window);
    XSync(display, False);
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    if (!context || !glXMakeCurrent(display, window, context)) {
        std::fprintf(stderr, "present_floor: no OpenGL context\n");
        return 1;
    }
    const char* extensions = glXQueryExtensionsString(display, screen);
    CopySubBuffer copySubBuffer = nullptr;
    if (extensions && std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) {
        copySubBuffer = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }

    const int left = (width - areaWidth) / 2, bottom = (height - areaHeight) / 2;
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, areaWidth, areaHeight);
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (copySubBuffer) {
            copySubBuffer(display, window, left, bottom, areaWidth, areaHeight);
        } else {
            glXSwapBuffers(display, window);
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XFree(visual);
    XCloseDisplay(display);
    return 0;
}
