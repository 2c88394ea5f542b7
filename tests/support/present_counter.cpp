// Preloaded into a program that draws with OpenGL, counts the frames it sends to the screen:
// every glXSwapBuffers, eglSwapBuffers and glXCopySubBufferMESA (the partial present of Mesa's
// software renderers, looked up through glXGetProcAddress). The figures are kept in the file
// named by PRESENT_COUNT_FILE, mapped shared, so that another process can read them at any
// moment, also after the program was ended by a signal: four 8-byte words (the count of every
// present, of the partial ones, the pixels that the partial ones sent, and one kept free), then
// the moments of the last 8192 presents in nanoseconds of CLOCK_MONOTONIC, present n (counted
// from 1) at entry (n - 1) % 8192. Nothing else about the program changes.
//
// With PRESENT_PICTURE_CHECK=1, the fourth word is the number of the first present whose frame
// shows anything but its background (0 until one does): a program's first present may be a
// blank frame while it still waits for its text. Until then, each present first reads the frame
// back from the buffer it presents, in one read.
//
//   PRESENT_COUNT_FILE=/tmp/count LD_PRELOAD=libpresent_counter.so program ...
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using GenericFunction = void (*)();
using GetProcAddress = GenericFunction (*)(const unsigned char*);
using GlxSwap = void (*)(void*, unsigned long);
using EglSwap = unsigned (*)(void*, void*);
using EglGetProcAddress = GenericFunction (*)(const char*);
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

enum Word { kPresents, kPartialPresents, kPartialPixels, kFirstPicture, kTimes };
constexpr std::uint64_t kTimesKept = 8192;

std::atomic<std::uint64_t>* Counter() {
    static std::atomic<std::uint64_t>* counter = [] () -> std::atomic<std::uint64_t>* {
        const char* path = std::getenv("PRESENT_COUNT_FILE");
        if (!path) return nullptr;
        const int fd = open(path, O_RDWR | O_CREAT, 0600);
        if (fd < 0) return nullptr;
        constexpr std::size_t kBytes = (kTimes + kTimesKept) * sizeof(std::uint64_t);
        if (ftruncate(fd, kBytes) != 0) {
            close(fd);
            return nullptr;
        }
        void* mapped = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return mapped == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(mapped);
    }();
    return counter;
}

// Presents come from one thread; the moment is written before the count that makes it visible.
void CountOne() {
    auto* counter = Counter();
    if (!counter) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t n = counter[kPresents].load(std::memory_order_relaxed);
    counter[kTimes + n % kTimesKept].store(static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
                                               static_cast<std::uint64_t>(now.tv_nsec),
                                           std::memory_order_relaxed);
    counter[kPresents].store(n + 1, std::memory_order_release);
}

void CountPartial(int width, int height) {
    CountOne();
    if (auto* counter = Counter()) {
        counter[kPartialPresents].fetch_add(1, std::memory_order_relaxed);
        const auto pixels = static_cast<std::uint64_t>(width > 0 ? width : 0) * static_cast<std::uint64_t>(height > 0 ? height : 0);
        counter[kPartialPixels].fetch_add(pixels, std::memory_order_relaxed);
    }
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The few OpenGL calls of the picture check, from whichever OpenGL library the program loaded.
struct GlCalls {
    using GetIntegerv = void (*)(unsigned, int*);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    using SetUnsigned = void (*)(unsigned);
    using PixelStorei = void (*)(unsigned, int);
    using BindTarget = void (*)(unsigned, unsigned);
    GetIntegerv getIntegerv = reinterpret_cast<GetIntegerv>(dlsym(RTLD_DEFAULT, "glGetIntegerv"));
    ReadPixels readPixels = reinterpret_cast<ReadPixels>(dlsym(RTLD_DEFAULT, "glReadPixels"));
    SetUnsigned readBuffer = reinterpret_cast<SetUnsigned>(dlsym(RTLD_DEFAULT, "glReadBuffer"));
    PixelStorei pixelStorei = reinterpret_cast<PixelStorei>(dlsym(RTLD_DEFAULT, "glPixelStorei"));
    BindTarget bindFramebuffer = reinterpret_cast<BindTarget>(dlsym(RTLD_DEFAULT, "glBindFramebuffer"));
    BindTarget bindBuffer = reinterpret_cast<BindTarget>(dlsym(RTLD_DEFAULT, "glBindBuffer"));
    bool usable() const { return getIntegerv && readPixels && readBuffer && pixelStorei; }
};

constexpr unsigned kViewport = 0x0BA2, kReadBufferState = 0x0C02, kBack = 0x0405, kPackAlignment = 0x0D05,
                   kReadFramebuffer = 0x8CA8, kReadFramebufferBinding = 0x8CAA, kPixelPackBuffer = 0x88EB,
                   kPixelPackBufferBinding = 0x88ED, kRgba = 0x1908, kUnsignedByte = 0x1401;

// Whether the frame in the back buffer of the current context shows anything but its
// background: a pixel that differs from the frame's first. One read of the whole frame (each read
// makes the software renderer finish and copy out); the state it needs is put back after it.
bool ShowsAPicture() {
    static const GlCalls gl;
    if (!gl.usable()) return false;
    int viewport[4] = {}, readBuffer = 0, alignment = 4, framebuffer = 0, packBuffer = 0;
    gl.getIntegerv(kViewport, viewport);
    gl.getIntegerv(kReadBufferState, &readBuffer);
    gl.getIntegerv(kPackAlignment, &alignment);
    if (gl.bindFramebuffer) gl.getIntegerv(kReadFramebufferBinding, &framebuffer);
    if (gl.bindBuffer) gl.getIntegerv(kPixelPackBufferBinding, &packBuffer);
    const int width = viewport[0] + viewport[2], height = viewport[1] + viewport[3];
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    if (framebuffer && gl.bindFramebuffer) gl.bindFramebuffer(kReadFramebuffer, 0);
    if (packBuffer && gl.bindBuffer) gl.bindBuffer(kPixelPackBuffer, 0);
    gl.readBuffer(kBack);
    gl.pixelStorei(kPackAlignment, 4);
    static std::vector<std::uint32_t> pixels;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    gl.readPixels(0, 0, width, height, kRgba, kUnsignedByte, pixels.data());
    const bool picture = std::any_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p != pixels[0]; });
    gl.pixelStorei(kPackAlignment, alignment);
    gl.readBuffer(static_cast<unsigned>(readBuffer));
    if (packBuffer && gl.bindBuffer) gl.bindBuffer(kPixelPackBuffer, static_cast<unsigned>(packBuffer));
    if (framebuffer && gl.bindFramebuffer) gl.bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(framebuffer));
    return picture;
}

// Before a present is counted: notes it as the first with a picture when it is one.
void CheckPicture() {
    static const bool wanted = [] {
        const char* check = std::getenv("PRESENT_PICTURE_CHECK");
        return check && std::strcmp(check, "1") == 0;
    }();
    auto* counter = Counter();
    if (!wanted || !counter || counter[kFirstPicture].load(std::memory_order_relaxed) != 0) return;
    if (!ShowsAPicture()) return;
    counter[kFirstPicture].store(counter[kPresents].load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

CopySubBuffer realCopySubBuffer = nullptr;

void CountedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width, int height) {
    CheckPicture();
    CountPartial(width, height);
    if (realCopySubBuffer) realCopySubBuffer(display, drawable, x, y, width, height);
}

GenericFunction Wrapped(const char* name, GenericFunction real) {
    if (real && std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        realCopySubBuffer = reinterpret_cast<CopySubBuffer>(real);
        return reinterpret_cast<GenericFunction>(&CountedCopySubBuffer);
    }
    if (real && std::strcmp(name, "glXSwapBuffers") == 0) return reinterpret_cast<GenericFunction>(dlsym(RTLD_DEFAULT, "glXSwapBuffers"));
    if (real && std::strcmp(name, "eglSwapBuffers") == 0) return reinterpret_cast<GenericFunction>(dlsym(RTLD_DEFAULT, "eglSwapBuffers"));
    return real;
}

}  // namespace

extern "C" {

void glXSwapBuffers(void* display, unsigned long drawable) {
    static const auto real = Next<GlxSwap>("glXSwapBuffers");
    CheckPicture();
    CountOne();
    if (real) real(display, drawable);
}

unsigned eglSwapBuffers(void* display, void* surface) {
    static const auto real = Next<EglSwap>("eglSwapBuffers");
    CheckPicture();
    CountOne();
    return real ? real(display, surface) : 0;
}

GenericFunction glXGetProcAddressARB(const unsigned char* name) {
    static const auto real = Next<GetProcAddress>("glXGetProcAddressARB");
    return Wrapped(reinterpret_cast<const char*>(name), real ? real(name) : nullptr);
}

GenericFunction glXGetProcAddress(const unsigned char* name) {
    static const auto real = Next<GetProcAddress>("glXGetProcAddress");
    return Wrapped(reinterpret_cast<const char*>(name), real ? real(name) : nullptr);
}

GenericFunction eglGetProcAddress(const char* name) {
    static const auto real = Next<EglGetProcAddress>("eglGetProcAddress");
    return Wrapped(name, real ? real(name) : nullptr);
}

}  // extern "C"
