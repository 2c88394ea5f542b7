#pragma once

namespace tavro {

// The caption of the full-screen saver window; a second start finds a running saver by it.
inline constexpr const char* kSaverWindowCaption = "Calderin Tavro Main";

}  // namespace tavro
