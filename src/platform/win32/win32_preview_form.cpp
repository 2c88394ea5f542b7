/*
 * Runs the preview: a hidden popup form holds a black picture window, and the 3D text control is a
 * child of that picture. run() starts the timer, lets the PreviewWindow rules load and pumps
 * messages until unload() posts the quit. Through the two ports implemented here the rules can
 * place the picture, move it into the host's window or back, and probe that window. PictureProc
 * finds its object through the picture's user data, passes close requests to the rules and answers
 * frame requests.
 */
#include "platform/win32/win32_preview_form.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/win32/twips.h"
#include "platform/win32/window_handle.h"

namespace tavro {

namespace {

constexpr wchar_t kFormClass[] = L"TavroPreviewForm";
constexpr wchar_t kPictureClass[] = L"TavroPreviewPicture";

// Registers both classes once per process. They differ only in name and window procedure: the form
// gets default handling, the picture PictureProc.
void RegisterClasses(WNDPROC pictureProc) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW form{};
    form.lpfnWndProc = &DefWindowProcW;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    form.lpszClassName = kFormClass;
    RegisterClassW(&form);
    WNDCLASSW picture = form;
    picture.lpfnWndProc = pictureProc;
    picture.lpszClassName = kPictureClass;
    RegisterClassW(&picture);
    registered = true;
}

// Rounds to the nearest pixel: at 15 twips per pixel, 1000 twips are 66.67 and become 67.
int Pixels(std::int32_t twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

}  // namespace

Win32PreviewForm::Win32PreviewForm(PreviewState& state) : state_(state) {
    RegisterClasses(&Win32PreviewForm::PictureProc);
    // Never shown, never in the task bar.
    form_ = CreateWindowExW(WS_EX_TOOLWINDOW, kFormClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    picture_ = CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               0, 0, form_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Set only after creation, so the messages sent while the window is being made find no object
    // and get default handling.
    SetWindowLongPtrW(picture_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const double twipsPerPixel = TwipsPerPixelX();
    text_ = std::make_unique<WglTextControl>(
        picture_, Pixels(kPreviewTextLeft, twipsPerPixel), Pixels(kPreviewTextTop, twipsPerPixel),
        Pixels(kPreviewTextWidth, twipsPerPixel), Pixels(kPreviewTextHeight, twipsPerPixel),
        kPreviewFont, twipsPerPixel);
    text_->write(property::Left, kPreviewTextLeft);
    text_->write(property::Top, kPreviewTextTop);
    text_->write(property::Width, kPreviewTextWidth);
    text_->write(property::Height, kPreviewTextHeight);
    text_->write(property::Visible, true);
    rules_ = std::make_unique<PreviewWindow>(state_, display_, *this, *this, *text_,
                                             [this] { unload(); });
    tmrPreview_.onTick([this] { rules_->Tick(); });
}

Win32PreviewForm::~Win32PreviewForm() {
    tmrPreview_.setEnabled(false);
    text_.reset();
    if (picture_ && IsWindow(picture_)) {
        // With the user data cleared, PictureProc no longer reaches this half-destroyed object
        // during DestroyWindow.
        SetWindowLongPtrW(picture_, GWLP_USERDATA, 0);
        DestroyWindow(picture_);
    }
    if (form_ && IsWindow(form_)) DestroyWindow(form_);
}

void Win32PreviewForm::run() {
    if (form_ == nullptr || picture_ == nullptr) return;
    tmrPreview_.setEnabled(true);
    rules_->Load();
    // Load() may already have led to unload(); then the loop is skipped.
    if (!unloaded_) pump_.runUntilQuit();
}

void Win32PreviewForm::unload() {
    if (unloaded_) return;
    // Set before the rules run, so an unload() they trigger returns at once and only one quit is
    // posted.
    unloaded_ = true;
    tmrPreview_.setEnabled(false);
    rules_->Unload();
    PostQuitMessage(0);
}

std::int16_t Win32PreviewForm::twipsPerPixelX() {
    return static_cast<std::int16_t>(std::lround(TwipsPerPixelX()));
}

std::int16_t Win32PreviewForm::twipsPerPixelY() {
    return static_cast<std::int16_t>(std::lround(TwipsPerPixelY()));
}

void Win32PreviewForm::place(std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height) {
    const double x = TwipsPerPixelX();
    const double y = TwipsPerPixelY();
    MoveWindow(picture_, Pixels(left, x), Pixels(top, y), Pixels(width, x), Pixels(height, y),
               TRUE);
}

// Moves the picture, and the text control inside it, into the host; a handle that names no window
// leaves it where it is.
void Win32PreviewForm::embedInto(std::int32_t hostWindow) {
    const HWND host = HandleOfWindow(hostWindow);
    if (host == nullptr || !IsWindow(host)) return;
    SetParent(picture_, host);
}

void Win32PreviewForm::returnToForm() { SetParent(picture_, form_); }

void Win32PreviewForm::interceptCloseRequests(bool intercept) { intercept_ = intercept; }

bool Win32PreviewForm::isWindow(std::int32_t window) {
    return window != 0 && IsWindow(HandleOfWindow(window)) != FALSE;
}

bool Win32PreviewForm::getClientRect(std::int32_t window, PixelRect& rect) {
    RECT area{};
    if (window == 0 || !GetClientRect(HandleOfWindow(window), &area)) return false;
    rect = PixelRect{area.left, area.top, area.right, area.bottom};
    return true;
}

void Win32PreviewForm::sendFrame(HWND host) {
    if (!IsWindow(host)) return;
    const FramePixels frame = text_->grabFrame();
    // The message is the header followed by four bytes per pixel: 5000 pixels add 20000 bytes.
    // SendMessageW returns only after the host has handled it, so the local buffer lives long
    // enough.
    std::vector<unsigned char> message(sizeof(PreviewFrameHeader) + frame.pixels.size() * 4);
    const PreviewFrameHeader header{frame.width, frame.height};
    std::memcpy(message.data(), &header, sizeof header);
    if (!frame.pixels.empty()) {
        std::memcpy(message.data() + sizeof header, frame.pixels.data(), frame.pixels.size() * 4);
    }
    COPYDATASTRUCT data{kPreviewFrameRequest, static_cast<DWORD>(message.size()), message.data()};
    SendMessageW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(picture_),
                 reinterpret_cast<LPARAM>(&data));
}

LRESULT CALLBACK Win32PreviewForm::PictureProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    auto* self = reinterpret_cast<Win32PreviewForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        // A false answer from the rules lets the close go on to DefWindowProcW, which destroys the
        // picture.
        if (message == WM_CLOSE && self->intercept_ && self->rules_->PictureCloseRequested()) {
            return 0;  // taken back into the form, not destroyed
        }
        // wParam names the asking window, and the frame goes back to it before this call returns.
        if (message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (data != nullptr && data->dwData == kPreviewFrameRequest) {
                self->sendFrame(reinterpret_cast<HWND>(wParam));
                return TRUE;
            }
        }
        // An embedded picture is destroyed along with its host; clearing the handle keeps the
        // destructor off it.
        if (message == WM_DESTROY) self->picture_ = nullptr;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tavro
