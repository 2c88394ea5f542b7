// Frames per CPU-second of the Windows text control, for the Windows build under Wine against
// the Linux build on the same machine (bench/win32/run-wine-bench.sh runs both, side by side):
// "Faithfulness" turning about X, Y and Z and swinging nearer and farther, 1280 x 720, each frame
// the property writes and one pass of the message pump, as the saver makes it.
//
//   wine_frame_bench [frames]
//
// The program only draws and tells the wall time: the CPU time is measured from outside, the
// script's difference of a short and a long run, since Wine's process times leave out the
// software renderer's threads, which Wine did not make.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win32/wgl_text_control.h"
#include "saver_motion.h"

namespace {

using namespace tavro;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTwips = 15;

void PumpOnce() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"TavroFrameBench";
    RegisterClassW(&windowClass);
    HWND host = CreateWindowExW(0, L"TavroFrameBench", L"frame bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                kWidth, kHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
    WglTextControl control(host, 0, 0, kWidth, kHeight, kSaverFont, kTwips);
    control.write(property::Text, std::string("Faithfulness"));
    control.write(property::TextColor, std::int32_t{0xFFFFFF});
    control.write(property::BackgroundColor, std::int32_t{0});
    control.write(property::Visible, true);
    for (int i = 0; i < 500 && control.framesShown() == 0; ++i) {
        PumpOnce();
        Sleep(1);
    }
    if (control.renderingFailed() || control.framesShown() == 0) {
        std::fprintf(stderr, "wine_frame_bench: OpenGL set-up failed\n");
        return 1;
    }
    Motion motion;
    const auto frame = [&] {
        motion.step();
        const std::uint64_t before = control.framesShown();
        control.write(property::AngleX, motion.angleX);
        control.write(property::AngleY, motion.angleY);
        control.write(property::AngleZ, motion.angleZ);
        control.write(property::PositionZ, motion.positionZ);
        while (control.framesShown() == before && !control.renderingFailed()) PumpOnce();
    };
    for (int i = 0; i < 10; ++i) frame();   // warm the caches and the shader compiler
    const DWORD start = GetTickCount();
    for (int i = 0; i < frames; ++i) frame();
    std::printf("face: %ls\n", control.faceName().c_str());
    std::printf("frames: %d in %lu ms\n", frames, static_cast<unsigned long>(GetTickCount() - start));
    DestroyWindow(host);
    return 0;
}
