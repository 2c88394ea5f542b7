#pragma once

// What the text control's display tests share: one Qt application per test program, a black
// host window, reading back what a widget shows on the screen, and screenshots saved where the
// test run keeps them.
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace tavro::testing {

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "tavro_text_control_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A shown, black 1280 x 720 top-level window for the text controls to sit in.
inline std::unique_ptr<QWidget> BlackHostWindow() {
    auto host = std::make_unique<QWidget>();
    host->setStyleSheet("background: black");
    host->resize(1280, 720);
    host->show();
    return host;
}

// What the screen shows over the widget, as opposed to what the widget would draw when asked.
inline QImage OnScreen(QWidget& widget) {
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    return widget.screen()
        ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels of two same-sized pictures that differ by more than a rounding step in their channels.
inline int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            if (std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v)) > 24) {
                ++differing;
            }
        }
    }
    return differing;
}

inline void SaveScreenshot(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    QDir().mkpath(folder);
    image.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace tavro::testing
