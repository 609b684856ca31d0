#pragma once
// Shared by the SDL platform's tests: a hidden window of a given size, silent
// and unpaced, and mouse events as the window delivers them.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/SdlPlatform.hpp"

namespace sdltest {

// Unset sizes keep the platform's default window size.
inline std::unique_ptr<engine::SdlPlatform> hidden_platform(std::string* err, int width = 0, int height = 0) {
    engine::SdlConfig cfg;
    cfg.headless = true;
    cfg.audio = false;
    cfg.max_fps = 0;
    if (width > 0) cfg.width = width;
    if (height > 0) cfg.height = height;
    return engine::SdlPlatform::create(cfg, err);
}

// The left button going down or up at a window pixel, or the mouse moving there with it held.
inline SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

}  // namespace sdltest
