/*
 * Finds GLX's partial copy and keeps its address with the display it was found for; without it,
 * copying does nothing.
 */
#include "platform/glx/sub_buffer_copy.h"

#include <GL/glx.h>

#include <cstring>

namespace tavro {

SubBufferCopy SubBufferCopy::Find(void* display) {
    SubBufferCopy found;
    auto* x11 = static_cast<Display*>(display);
    if (!x11) return found;
    const char* extensions = glXQueryExtensionsString(x11, DefaultScreen(x11));
    // The extension list decides, since GLX may return an address even for a function that the
    // display does not support.
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return found;
    const auto copy = reinterpret_cast<Copy>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    if (!copy) return found;
    found.display_ = display;
    found.copy_ = copy;
    return found;
}

void SubBufferCopy::copy(unsigned long drawable, const ScreenRect& area) const {
    if (copy_) copy_(display_, drawable, area.x, area.y, area.width, area.height);
}

}  // namespace tavro
