#pragma once

#include <string>

namespace tavro {

// A font by family and weight, e.g. {"Arial Black", true} for the saver, {"Arial", false} for
// the preview. Each platform's font lookup turns it into a face it has, with fallbacks.
struct FontRequest {
    std::string family;
    bool bold = false;
};

}  // namespace tavro
