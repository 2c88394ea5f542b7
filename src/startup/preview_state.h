#pragma once

#include <cstdint>

namespace tavro {

// The preview's record: the host's window from the command line, and the picture's state.
struct PreviewState {
    std::int32_t previewParent = 0;
    bool firstTick = false;
    bool previewActive = false;
    bool pictureHooked = false;  // the picture's close request is being intercepted
};

}  // namespace tavro
