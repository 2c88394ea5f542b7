#pragma once

#include <string>

#include "text3d/font_request.h"

namespace tavro {

// The font file a request resolves to, with fallbacks; empty path when none is found.
struct FontFile {
    std::string path;
    int faceIndex = 0;
};
FontFile LocateFont(const FontRequest& request);

// A face that has `character`, preferring the weight asked for; empty path when fontconfig
// knows none. Used for the characters the chosen face lacks.
FontFile LocateFontForCharacter(char32_t character, bool bold);

}  // namespace tavro
