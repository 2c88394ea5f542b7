#pragma once

namespace tavro {

// Points Qt at the X server and says whether one answers. Windows handed to us by a
// screen-saver host are X windows, so these modes run on X whatever the session's own default;
// without an X server they end quietly instead of aborting inside Qt.
bool UseXcbPlatform();

}  // namespace tavro
