#pragma once

#include "platform/ports/password_service.h"
#include "platform/ports/registry_layer.h"
#include "platform/ports/screen_saver_flags.h"
#include "platform/ports/show_services.h"

namespace tavro {

// What the full-screen saver window needs besides its show's services: the system's password,
// screen-saver flag and registry, lent by the composition root.
struct SaverServices {
    ShowServices show;
    PasswordService& passwords;
    ScreenSaverFlags& flags;
    RegistryLayer& registry;
};

}  // namespace tavro
