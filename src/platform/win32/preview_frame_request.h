#pragma once

#include <windows.h>

#include <cstdint>

namespace tavro {

// Asks a preview picture for what it shows: a host sends WM_COPYDATA with this code (and no
// data) to the picture, wParam naming the host's window; the picture answers with WM_COPYDATA
// to that window, the same code and a PreviewFrameHeader followed by width x height pixels
// (0xAARRGGBB, rows from the top). Test hosts use it; nothing is written anywhere.
inline constexpr ULONG_PTR kPreviewFrameRequest = 0x54565046;  // "TVPF"

struct PreviewFrameHeader {
    std::int32_t width;
    std::int32_t height;
};

}  // namespace tavro
