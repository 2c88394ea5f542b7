#pragma once

// What the text control's display tests share: one Qt application per test program, and
// screenshots saved where the test run keeps them.
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>

namespace tavro::testing {

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "tavro_text_control_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

inline void SaveScreenshot(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    QDir().mkpath(folder);
    image.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace tavro::testing
