#include "platform/qt/device_pixels.h"

#include <QByteArray>
#include <QtGlobal>

namespace tavro {

void UseDevicePixels() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    // These scale on their own, whatever the setting above says.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

}  // namespace tavro
