// A stand-in for the Display control panel's monitor picture: a window that starts the saver's
// preview in itself and reports what it sees, for the preview tests under Wine.
//
//   preview_host.exe SCR ACTION REPORT FRAME
//
// Starts "SCR /p HWND" with this window, waits for the preview's picture to appear inside it,
// lets it run for a second, asks it for its frame (written to FRAME as a binary PPM), then does
// ACTION: "destroy" destroys the window, "close" sends WM_CLOSE to the picture, "none" does
// nothing. It then waits up to five seconds for the preview to end. Every finding goes to
// REPORT as one "name value..." line.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/preview_frame_request.h"

namespace {

FILE* report = nullptr;
std::wstring framePath;
bool frameReceived = false;

void Report(const char* format, int a = 0, int b = 0) {
    std::fprintf(report, format, a, b);
    std::fputc('\n', report);
    std::fflush(report);
}

void WriteFrame(const COPYDATASTRUCT& data) {
    tavro::PreviewFrameHeader header{};
    if (data.cbData < sizeof header) return;
    std::memcpy(&header, data.lpData, sizeof header);
    const auto* pixels = static_cast<const unsigned char*>(data.lpData) + sizeof header;
    const std::size_t count = static_cast<std::size_t>(header.width) * header.height;
    if (data.cbData < sizeof header + count * 4) return;
    FILE* file = _wfopen(framePath.c_str(), L"wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", header.width, header.height);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, pixels + i * 4, 4);
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
    frameReceived = true;
    Report("frame %d %d", header.width, header.height);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data && data->dwData == tavro::kPreviewFrameRequest) WriteFrame(*data);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG message{};
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    }
}

// Waits for the process while handling this window's messages; the time it took, or -1.
int WaitForEnd(HANDLE process, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
            return static_cast<int>(GetTickCount() - start);
        }
        PumpFor(5);
    }
    return -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) return 2;
    const std::wstring scr = argv[1];
    const std::wstring action = argv[2];
    report = _wfopen(argv[3], L"w");
    framePath = argv[4];
    if (!report) return 2;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"TavroTestPreviewHost";
    RegisterClassW(&windowClass);
    RECT frame{0, 0, 200, 150};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host = CreateWindowExW(0, windowClass.lpszClassName, L"Preview host",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    PumpFor(100);

    std::wstring commandLine = L"\"" + scr + L"\" /p " +
                               std::to_wstring(static_cast<long>(reinterpret_cast<LONG_PTR>(host)));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        Report("start-failed %d", static_cast<int>(GetLastError()));
        return 1;
    }

    const DWORD start = GetTickCount();
    HWND picture = nullptr;
    while (!picture && GetTickCount() - start < 10000) {
        PumpFor(10);
        picture = GetWindow(host, GW_CHILD);
    }
    if (!picture) {
        Report("no-child");
    } else {
        Report("child-after %d", static_cast<int>(GetTickCount() - start));
        PumpFor(1000);
        RECT client{};
        GetClientRect(picture, &client);
        Report("child-size %d %d", client.right, client.bottom);
        Report("child-alive %d", IsWindow(picture) ? 1 : 0);
        COPYDATASTRUCT request{tavro::kPreviewFrameRequest, 0, nullptr};
        SendMessageW(picture, WM_COPYDATA, reinterpret_cast<WPARAM>(host),
                     reinterpret_cast<LPARAM>(&request));
        if (!frameReceived) Report("no-frame");
    }

    if (action == L"destroy") {
        DestroyWindow(host);
    } else if (action == L"close" && picture) {
        SendMessageW(picture, WM_CLOSE, 0, 0);
        Report("picture-kept %d", IsWindow(picture) ? 1 : 0);
        Report("picture-left-host %d", GetParent(picture) != host ? 1 : 0);
    }
    const int ended = WaitForEnd(process.hProcess, 5000);
    if (ended < 0) {
        Report("still-running");
        TerminateProcess(process.hProcess, 1);
    } else {
        Report("ended-after %d", ended);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::fclose(report);
    return 0;
}
