// The Windows 3D text control drawn by WGL into a window under Wine on Xvfb, read back pixel by
// pixel: off screen through the control's own read-back, on screen through GDI's copy of it.
// Run by text_control_wine.sh; argv[1], when given, is the folder for the pictures (BMP).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/wgl_text_control.h"

namespace tavro {
namespace {

namespace p = property;

constexpr int kTwips = 15;
std::string g_pictures;

int Red(std::uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int Green(std::uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int Blue(std::uint32_t pixel) { return pixel & 0xFF; }
bool IsLit(std::uint32_t pixel) { return std::max({Red(pixel), Green(pixel), Blue(pixel)}) > 24; }

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    bool empty() const { return count == 0; }
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
};

Ink FindInk(const FramePixels& frame) {
    Ink ink;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!IsLit(frame.at(x, y))) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// A 24-bit BMP, which the test script turns into PNG.
void SavePicture(const FramePixels& frame, const std::string& name) {
    if (g_pictures.empty() || frame.empty()) return;
    std::FILE* file = std::fopen((g_pictures + "\\" + name + ".bmp").c_str(), "wb");
    if (!file) return;
    const int rowBytes = (frame.width * 3 + 3) & ~3;
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + static_cast<DWORD>(rowBytes * frame.height);
    info.biSize = sizeof(info);
    info.biWidth = frame.width;
    info.biHeight = -frame.height;   // rows from the top
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::fwrite(&header, sizeof(header), 1, file);
    std::fwrite(&info, sizeof(info), 1, file);
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes), 0);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t pixel = frame.at(x, y);
            row[3 * x] = static_cast<unsigned char>(Blue(pixel));
            row[3 * x + 1] = static_cast<unsigned char>(Green(pixel));
            row[3 * x + 2] = static_cast<unsigned char>(Red(pixel));
        }
        std::fwrite(row.data(), row.size(), 1, file);
    }
    std::fclose(file);
}

// Dark areas that the lit text closes in on every side: the counters of the letters.
int EnclosedHoles(const FramePixels& frame) {
    std::vector<int> mark(frame.pixels.size(), 0);   // 0 unseen, 1 reached from outside, 2 hole
    std::vector<int> stack;
    const auto flood = [&](int start, int value) {
        stack.push_back(start);
        mark[start] = value;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % frame.width, y = at / frame.width;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= frame.width || n[1] >= frame.height) continue;
                const int index = n[1] * frame.width + n[0];
                if (mark[index] || IsLit(frame.pixels[index])) continue;
                mark[index] = value;
                stack.push_back(index);
            }
        }
    };
    flood(0, 1);   // the corner is background
    int holes = 0;
    for (int i = 0; i < static_cast<int>(frame.pixels.size()); ++i) {
        if (mark[i] || IsLit(frame.pixels[i])) continue;
        ++holes;
        flood(i, 2);
    }
    return holes;
}

// What the X server shows in a window's client area, through GDI's copy of the desktop.
FramePixels ScreenPixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = client.right, height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    FramePixels frame{width, height, {}};
    const auto* source = static_cast<const std::uint32_t*>(bits);
    frame.pixels.assign(source, source + static_cast<std::size_t>(width) * height);
    for (auto& pixel : frame.pixels) pixel |= 0xFF000000u;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return frame;
}

void PumpFor(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// A black top-level window like the saver's, holding one control that covers it.
class ControlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 360;

    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = L"TavroTextControlCheck";
        RegisterClassW(&windowClass);
        host_ = CreateWindowExW(0, L"TavroTextControlCheck", L"text control check", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                kWidth, kHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(host_, nullptr);
        PumpFor(100);
    }
    void TearDown() override {
        control_.reset();
        if (host_) DestroyWindow(host_);
    }

    WglTextControl& makeControl(const FontRequest& font, int width = kWidth, int height = kHeight) {
        control_ = std::make_unique<WglTextControl>(host_, 0, 0, width, height, font, kTwips);
        return *control_;
    }

    // Set-up as the display engine does it, then frames until one is on the screen.
    void show(const std::string& text, std::int32_t colour, double angleY = 0) {
        WglTextControl& control = *control_;
        EXPECT_TRUE(control.write(p::Text, text));
        EXPECT_TRUE(control.write(p::TextColor, colour));
        EXPECT_TRUE(control.write(p::BackgroundColor, std::int32_t{0}));
        EXPECT_TRUE(control.write(p::AutoMotion, false));
        EXPECT_TRUE(control.write(p::AngleY, angleY));
        EXPECT_TRUE(control.write(p::PositionZ, -4.0));
        EXPECT_TRUE(control.write(p::Visible, true));
        waitForFrame(control.framesShown());
        PumpFor(200);   // let the X server show the swap
    }

    // Pumps until a frame after `shown` is on the screen; a loaded machine may take seconds for
    // the first one (shaders, meshes).
    void waitForFrame(std::uint64_t shown) {
        for (int i = 0; i < 2000 && control_->framesShown() == shown; ++i) PumpFor(5);
        EXPECT_GT(control_->framesShown(), shown) << "WM_PAINT never drew";
    }

    HWND host_ = nullptr;
    std::unique_ptr<WglTextControl> control_;
};

TEST_F(ControlTest, LitTextCentredOnBlackOnScreenAndOffScreen) {
    WglTextControl& control = makeControl(kSaverFont);
    ASSERT_FALSE(control.renderingFailed());
    std::printf("saver face: %ls\n", control.faceName().c_str());
    show("Faithfulness", 0xFFFFFF);
    const FramePixels frame = control.grabFrame();
    SavePicture(frame, "wine_text_faithfulness");
    // What reached the screen is what the control draws, the same box give or take a pixel.
    const FramePixels screen = ScreenPixels(host_);
    SavePicture(screen, "wine_text_faithfulness_screen");
    const Ink onScreen = FindInk(screen), offScreen = FindInk(frame);
    ASSERT_FALSE(onScreen.empty()) << "nothing reached the screen";
    EXPECT_NEAR(onScreen.left, offScreen.left, 2);
    EXPECT_NEAR(onScreen.right, offScreen.right, 2);
    EXPECT_NEAR(onScreen.top, offScreen.top, 2);
    EXPECT_NEAR(onScreen.bottom, offScreen.bottom, 2);
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    const Ink ink = FindInk(frame);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.centreX(), kWidth / 2.0, kWidth * 0.02);
    EXPECT_NEAR(ink.centreY(), kHeight / 2.0, kHeight * 0.04);
    // The widest message spans most of the width at PositionZ -4, and stays clear of the edges.
    EXPECT_GT(ink.right - ink.left, kWidth * 0.6);
    EXPECT_GT(ink.left, 0);
    EXPECT_LT(ink.right, kWidth - 1);
    // Lit, not flat: the caps facing the viewer reach near white, the walls are darker.
    int brightest = 0, walls = 0;
    for (std::uint32_t pixel : frame.pixels) {
        brightest = std::max(brightest, Red(pixel));
        if (Red(pixel) > 60 && Red(pixel) < 180) ++walls;
    }
    EXPECT_GT(brightest, 200);
    EXPECT_GT(walls, 200);
    EXPECT_EQ(frame.at(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(frame.at(kWidth - 1, kHeight - 1) & 0xFFFFFF, 0u);
}

// Frames after the first redraw and send only what the text covers now or covered before; after
// many of them the screen still shows exactly what a whole redraw gives.
TEST_F(ControlTest, KeptFramesMatchAWholeRedraw) {
    WglTextControl& control = makeControl(kSaverFont);
    show("Goodness", 0x00FF00);
    double angle = 0, z = -4;
    for (int frame = 0; frame < 40; ++frame) {
        angle += 5.1;
        z -= 0.3;
        const std::uint64_t before = control.framesShown();
        ASSERT_TRUE(control.write(p::AngleX, angle));
        ASSERT_TRUE(control.write(p::AngleZ, angle));
        ASSERT_TRUE(control.write(p::PositionZ, z));
        waitForFrame(before);
    }
    PumpFor(200);
    const FramePixels screen = ScreenPixels(host_);
    const FramePixels whole = control.grabFrame();
    SavePicture(screen, "wine_text_kept_frames_screen");
    ASSERT_EQ(screen.pixels.size(), whole.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
        const std::uint32_t a = screen.pixels[i], b = whole.pixels[i];
        if (std::abs(Red(a) - Red(b)) > 48 || std::abs(Green(a) - Green(b)) > 48 || std::abs(Blue(a) - Blue(b)) > 48)
            ++differing;
    }
    EXPECT_FALSE(FindInk(whole).empty());
    EXPECT_LT(differing, 40) << "old frames left behind on screen";
}

// Blue is 0xFF0000 (0x00BBGGRR): every lit pixel of a blue text is blue, and the counters of
// "O", "8" and "B" stay open.
TEST_F(ControlTest, BlueIsBlueAndCountersAreHoles) {
    makeControl(kSaverFont);
    show("O8B", 0xFF0000);
    const FramePixels frame = control_->grabFrame();
    SavePicture(frame, "wine_text_blue_o8b");
    const Ink ink = FindInk(frame);
    ASSERT_FALSE(ink.empty());
    int notBlue = 0;
    for (std::uint32_t pixel : frame.pixels) {
        if (IsLit(pixel) && !(Blue(pixel) > Red(pixel) && Blue(pixel) > Green(pixel))) ++notBlue;
    }
    EXPECT_EQ(notBlue, 0);
    // One counter in the O, two in the 8 and two in the B: no more (a filled-in crossing would
    // split one), no fewer (a filled counter).
    EXPECT_EQ(EnclosedHoles(frame), 5);
}

// The preview's face at the preview's size: smoothed edges, still centred.
TEST_F(ControlTest, PreviewSizeWithThePreviewFont) {
    WglTextControl& control = makeControl(kPreviewFont, 152, 112);
    std::printf("preview face: %ls\n", control.faceName().c_str());
    show("Orvanel", 0x00FFFF, 20);   // yellow
    const FramePixels frame = control.grabFrame();
    SavePicture(frame, "wine_text_preview_yellow");
    ASSERT_EQ(frame.width, 152);
    const Ink ink = FindInk(frame);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.centreX(), 76, 5);
    EXPECT_NEAR(ink.centreY(), 56, 6);
    int partial = 0;   // edge pixels between black and the text's own shades
    for (std::uint32_t pixel : frame.pixels) {
        if (Blue(pixel) > 24) ++partial;   // yellow has no blue but where the highlight tints it
        if (Red(pixel) > 0 && Red(pixel) < 40) ++partial;
    }
    EXPECT_GT(partial, 0);
}

// Placement through the container's twips properties, and reads of what was written.
TEST_F(ControlTest, TwipsPlaceTheWindowAndReadsGiveWhatWasWritten) {
    WglTextControl& control = makeControl(kSaverFont, 10, 10);
    ASSERT_TRUE(control.write(p::Left, 20 * kTwips));
    ASSERT_TRUE(control.write(p::Top, 30 * kTwips));
    ASSERT_TRUE(control.write(p::Width, 300 * kTwips));
    ASSERT_TRUE(control.write(p::Height, 200 * kTwips));
    RECT rect{};
    GetWindowRect(control.window(), &rect);
    MapWindowPoints(HWND_DESKTOP, host_, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    PropertyValue value;
    ASSERT_TRUE(control.read(p::Width, value));
    EXPECT_EQ(std::get<std::int32_t>(value), 300 * kTwips);
    EXPECT_FALSE(IsWindowVisible(control.window()));
    ASSERT_TRUE(control.write(p::Visible, true));
    EXPECT_TRUE(IsWindowVisible(control.window()));
    EXPECT_FALSE(control.write(p::Text, 5));   // the wrong kind changes nothing
}

// Without a window to live in there is no context: every access fails, nothing crashes.
TEST_F(ControlTest, NoParentWindowFailsEveryAccess) {
    WglTextControl control(reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x7FFF0)), 0, 0, 100, 100, kSaverFont);
    EXPECT_TRUE(control.renderingFailed());
    PropertyValue value;
    EXPECT_FALSE(control.read(p::Text, value));
    EXPECT_FALSE(control.write(p::Text, std::string("Joy")));
    EXPECT_TRUE(control.grabFrame().empty());
}

}  // namespace
}  // namespace tavro

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) tavro::g_pictures = argv[1];
    return RUN_ALL_TESTS();
}
