#pragma once

// What the display tests of the screen-saver host modes share: an X connection of the test's
// own, host windows made with xcb, the program started as a child process, and reading back
// what it drew.

#include <QImage>
#include <QRect>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tavro::testing {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class XConnection {
public:
    // The display named, or $DISPLAY.
    explicit XConnection(const char* display = nullptr) : connection_(xcb_connect(display, nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~XConnection() { xcb_disconnect(connection_); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool ok() const { return xcb_connection_has_error(connection_) == 0; }
    xcb_connection_t* get() const { return connection_; }
    xcb_screen_t* screen() const { return screen_; }

    xcb_atom_t atom(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    bool windowExists(xcb_window_t window) const {
        xcb_generic_error_t* error = nullptr;
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), &error);
        std::free(error);
        const bool exists = reply != nullptr;
        std::free(reply);
        return exists;
    }

    bool viewable(xcb_window_t window) const {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return result;
    }

    std::vector<xcb_window_t> children(xcb_window_t window) const {
        std::vector<xcb_window_t> result;
        auto* reply =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (!reply) return result;
        const xcb_window_t* ids = xcb_query_tree_children(reply);
        result.assign(ids, ids + xcb_query_tree_children_length(reply));
        std::free(reply);
        return result;
    }

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Geometry> geometry(xcb_window_t window) const {
        auto* reply =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!reply) return std::nullopt;
        Geometry g{reply->x, reply->y, reply->width, reply->height};
        std::free(reply);
        return g;
    }

    // The screen's content over the window's rectangle, read from the root window so that
    // whatever the program put inside the window shows, whatever visual it drew with. Host
    // windows here are top-level without a window manager, so their position is their origin.
    QImage grab(xcb_window_t window) const {
        const auto g = geometry(window);
        if (!g || g->width == 0 || g->height == 0) return {};
        auto* reply = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, g->x, g->y,
                          g->width, g->height, ~0u),
            nullptr);
        if (!reply) return {};
        QImage image(g->width, g->height, QImage::Format_RGB32);
        const auto* data = xcb_get_image_data(reply);
        const int length = xcb_get_image_data_length(reply);
        const int stride = length / g->height;
        for (int y = 0; y < g->height; ++y) {
            std::memcpy(image.scanLine(y), data + y * stride, std::min(stride, g->width * 4));
        }
        std::free(reply);
        return image;
    }

    xcb_window_t root() const { return screen_->root; }

    // The top-level window (child of the root) whose WM_NAME is exactly `title`.
    std::optional<xcb_window_t> topLevelWithTitle(const std::string& title) const {
        for (const xcb_window_t window : children(screen_->root)) {
            auto* reply = xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                                 0, 256),
                nullptr);
            if (!reply) continue;
            const std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
            std::free(reply);
            if (name == title) return window;
        }
        return std::nullopt;
    }

    // Gives the desktop (the root window) a plain colour, so that any part of a screen that a
    // window fails to cover shows in a screenshot.
    void paintDesktop(std::uint32_t rgb) const {
        const std::uint32_t values[] = {rgb};
        xcb_change_window_attributes(connection_, screen_->root, XCB_CW_BACK_PIXEL, values);
        xcb_clear_area(connection_, 0, screen_->root, 0, 0, 0, 0);
        geometry(screen_->root);
    }

    void sendCloseRequest(xcb_window_t window) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
};

// A plain black top-level window, as a screen-saver host gives one.
class HostWindow {
public:
    HostWindow(const XConnection& x, int left, int top, int width, int height) : x_(x) {
        id_ = xcb_generate_id(x.get());
        const std::uint32_t values[] = {x.screen()->black_pixel};
        xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, id_, x.screen()->root, left, top, width,
                          height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x.screen()->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        xcb_map_window(x.get(), id_);
        xcb_flush(x.get());
        x.geometry(id_);  // a round trip: the window exists before anyone is told its id
    }
    ~HostWindow() { destroy(); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    xcb_window_t id() const { return id_; }
    void destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        xcb_destroy_window(x_.get(), id_);
        xcb_flush(x_.get());
        x_.geometry(x_.screen()->root);
    }
    void resize(int width, int height) {
        const std::uint32_t values[] = {std::uint32_t(width), std::uint32_t(height)};
        xcb_configure_window(x_.get(), id_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(x_.get());
    }

private:
    const XConnection& x_;
    xcb_window_t id_ = 0;
    bool destroyed_ = false;
};

// The program under test, run as a child with a settings folder of its own.
class ChildProgram {
public:
    // `prepare` may put files into the settings folder before the program starts.
    explicit ChildProgram(std::vector<std::string> arguments,
                          std::vector<std::pair<std::string, std::string>> environment = {},
                          const std::function<void(const std::string&)>& prepare = {}) {
        char folder[] = "/tmp/tavro-host-test-XXXXXX";
        configHome_ = mkdtemp(folder);
        if (prepare) prepare(configHome_);
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            const char* binary = std::getenv("TAVRO_BINARY");
            std::vector<char*> argv{const_cast<char*>(binary)};
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(binary, argv.data());
            _exit(127);
        }
    }
    ~ChildProgram() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(configHome_, ignored);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool running() {
        if (exited_) return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            exited_ = true;
            endedAt_ = Clock::now();
        }
        return !exited_;
    }
    // Whether it ended within the time, polling every few milliseconds.
    bool waitForExit(milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (running()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(milliseconds(5));
        }
        return true;
    }
    void signal(int number) { kill(pid_, number); }
    // How it ended: its exit code, or 128 + the signal that killed it.
    int exitCode() const {
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }
    milliseconds lifetime() const {
        return std::chrono::duration_cast<milliseconds>(endedAt_ - started_);
    }
    pid_t pid() const { return pid_; }

private:
    std::string configHome_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
    Clock::time_point started_;
    Clock::time_point endedAt_;
};

// A window's id as hosts write it in the environment and on command lines.
inline std::string Hex(xcb_window_t window) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

// Polls a condition until it holds or the time is up.
template <typename Condition>
bool WaitUntil(Condition condition, milliseconds limit, milliseconds step = milliseconds(20)) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

// Pixels clearly lit (not black) and clearly blue.
inline int CountBluePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            if (b > 60 && b > r + 30 && b > g + 30) ++count;
        }
    }
    return count;
}

// The smallest rectangle holding every lit pixel.
inline QRect LitBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

inline int CountLitPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60) ++count;
        }
    }
    return count;
}

// The desktop's colour while a test paints it (XConnection::paintDesktop(kDesktop & 0xffffff)):
// any part of a screen that the saver leaves uncovered shows as this grey in a screenshot.
constexpr QRgb kDesktop = 0xff808080;

inline int CountDesktopPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == kDesktop;
    }
    return count;
}

// The middle share of an area, as the text control takes it (60 % with the default settings).
inline QRect MiddleShare(const QRect& area, int percent) {
    const int w = area.width() * percent / 100;
    const int h = area.height() * percent / 100;
    return {area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h};
}

// The host's window once the program has drawn text into it, or has ended, or the time is up:
// the last picture grabbed.
inline QImage WaitForText(const XConnection& x, const HostWindow& host, ChildProgram& program,
                          milliseconds limit) {
    QImage shot;
    WaitUntil(
        [&] {
            shot = x.grab(host.id());
            return CountLitPixels(shot) > 200 || !program.running();
        },
        limit, milliseconds(100));
    return shot;
}

inline void SaveScreenshot(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    if (folder && !image.isNull()) image.save(QString::fromStdString(std::string(folder) + "/" + name));
}

}  // namespace tavro::testing
