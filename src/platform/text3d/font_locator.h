#pragma once

#include "platform/text3d/text_mesh_builder.h"

namespace tavro {

// A face that has `character`, preferring the weight asked for; empty path when fontconfig
// knows none. Used for the characters the chosen face lacks.
FontFile LocateFontForCharacter(char32_t character, bool bold);

}  // namespace tavro
