// Preloaded into a program that draws with OpenGL, counts the frames it sends to the screen:
// every glXSwapBuffers, eglSwapBuffers and glXCopySubBufferMESA (the partial present of Mesa's
// software renderers, looked up through glXGetProcAddress). The figures are kept in the file
// named by PRESENT_COUNT_FILE, mapped shared, so that another process can read them at any
// moment, also after the program was ended by a signal: four 8-byte words (the count of every
// present, of the partial ones, the pixels that the partial ones sent, and one kept free), then
// the moments of the last 8192 presents in nanoseconds of CLOCK_MONOTONIC, present n (counted
// from 1) at entry (n - 1) % 8192. Nothing else about the program changes.
//
//   PRESENT_COUNT_FILE=/tmp/count LD_PRELOAD=libpresent_counter.so program ...
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using GenericFunction = void (*)();
using GetProcAddress = GenericFunction (*)(const unsigned char*);
using GlxSwap = void (*)(void*, unsigned long);
using EglSwap = unsigned (*)(void*, void*);
using EglGetProcAddress = GenericFunction (*)(const char*);
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

enum Word { kPresents, kPartialPresents, kPartialPixels, kFree, kTimes };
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

CopySubBuffer realCopySubBuffer = nullptr;

void CountedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width, int height) {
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
    CountOne();
    if (real) real(display, drawable);
}

unsigned eglSwapBuffers(void* display, void* surface) {
    static const auto real = Next<EglSwap>("eglSwapBuffers");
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
