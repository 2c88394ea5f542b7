#pragma once

// Times the changes of the text's colour on an X screen, as a user sees them: the middle of the
// screen read many times a second. Each change is known to lie between the last reading of the
// old colour and the first of the new one; a reading late because the machine is busy widens
// that range and never moves it.

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace tavro::testing::colours {

using Clock = std::chrono::steady_clock;

// Lit channels of a pixel as a mask (1 red, 2 green, 4 blue): each of the seven text colours
// has its own, and shading keeps it. Pixels come as the server's 32-bit B, G, R, X.
inline int ChannelMask(const std::uint8_t* pixel) {
    const int b = pixel[0], g = pixel[1], r = pixel[2];
    const int top = std::max({r, g, b});
    if (top < 60) return 0;
    return (r * 2 >= top ? 1 : 0) | (g * 2 >= top ? 2 : 0) | (b * 2 >= top ? 4 : 0);
}

struct Reading {
    Clock::time_point asked, answered;  // the screen was read somewhere between the two
    int colour = 0;                     // a channel mask; 0 when too little text shows
};

// Reads the middle of the screen, where the text turns, as one colour.
inline Reading ReadTextColour(xcb_connection_t* connection, const xcb_screen_t* screen) {
    const int width = screen->width_in_pixels / 2, height = screen->height_in_pixels / 2;
    Reading reading;
    reading.asked = Clock::now();
    auto* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                      static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
        nullptr);
    reading.answered = Clock::now();
    if (!reply) return reading;
    const std::uint8_t* data = xcb_get_image_data(reply);
    const int stride = xcb_get_image_data_length(reply) / height;
    std::array<int, 8> masks{};
    int lit = 0;
    for (int y = 0; y < height; y += 2) {
        for (int column = 0; column < width; column += 2) {
            const int mask = ChannelMask(data + y * stride + column * 4);
            if (mask == 0) continue;
            ++lit;
            ++masks[static_cast<std::size_t>(mask)];
        }
    }
    std::free(reply);
    const auto most = std::max_element(masks.begin() + 1, masks.end());
    if (lit >= 150 && *most * 10 >= lit * 8)
        reading.colour = static_cast<int>(most - masks.begin());
    return reading;
}

// A change of colour: after `lastOld` showed the old one, by `firstNew` the new one showed.
struct Change {
    Clock::time_point lastOld, firstNew;
    int colour = 0;
};

inline double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Watches the screen until `wanted` changes were seen, the time is up or running() turns
// false. A new colour counts once two readings in a row agree on it, so that one odd reading is
// never taken for a change.
inline std::vector<Change> WatchChanges(xcb_connection_t* connection, const xcb_screen_t* screen,
                                        std::size_t wanted, std::chrono::milliseconds limit,
                                        const std::function<bool()>& running) {
    std::vector<Change> changes;
    const auto deadline = Clock::now() + limit;
    int shown = 0, candidate = 0;
    Clock::time_point lastShown{}, candidateSeen{};
    while (changes.size() < wanted && Clock::now() < deadline && running()) {
        const Reading reading = ReadTextColour(connection, screen);
        if (reading.colour == shown && shown != 0) {
            lastShown = reading.asked;
            candidate = 0;
        } else if (reading.colour != 0 && shown == 0) {
            shown = reading.colour;
            lastShown = reading.asked;
        } else if (reading.colour != 0) {
            if (reading.colour != candidate) {
                candidate = reading.colour;
                candidateSeen = reading.answered;
            } else {
                changes.push_back({lastShown, candidateSeen, candidate});
                shown = candidate;
                lastShown = reading.asked;
                candidate = 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return changes;
}

// The shortest and longest a gap between two changes can have been.
struct GapRange {
    double shortestMs, longestMs;
};

inline GapRange Gap(const Change& before, const Change& after) {
    return {Ms(after.lastOld - before.firstNew), Ms(after.firstNew - before.lastOld)};
}

}  // namespace tavro::testing::colours
