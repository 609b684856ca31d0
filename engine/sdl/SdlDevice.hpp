#pragma once
// The device through SDL: web addresses, quitting, keeping the screen awake, the
// local clock.
#include "engine/Platform.hpp"

namespace engine {

class SdlDevice : public Device {
public:
    // Opens http and https addresses only; anything else is refused with a log line
    // (a content typo must not launch a local program or file).
    void open_url(const std::string& url) override;
    void quit() override;  // posts SDL_QUIT: the loop ends after this frame
    void keep_screen_awake(bool on) override;
    LocalTime local_time() override;
    bool prefers_reduced_motion() override;  // the page's prefers-reduced-motion; false on a desktop

    static bool is_web_address(const std::string& url);
};

}  // namespace engine
