#include "engine/sdl/SdlDevice.hpp"

#include <SDL.h>

#include <cctype>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/Log.hpp"
#include "engine/WebAddress.hpp"

namespace engine {

bool SdlDevice::is_web_address(const std::string& url) { return engine::is_web_address(url); }

void SdlDevice::open_url(const std::string& url) {
    if (!is_web_address(url)) {
        Log::line("open_url: refused " + quote(url) + " (only http and https addresses are opened)");
        return;
    }
    Log::line("open_url: " + url);
    if (SDL_OpenURL(url.c_str()) != 0) Log::line(std::string("open_url: failed: ") + SDL_GetError());
}

void SdlDevice::quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void SdlDevice::keep_screen_awake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

LocalTime SdlDevice::local_time() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool SdlDevice::prefers_reduced_motion() {
#ifdef __EMSCRIPTEN__
    // The page's own setting, asked once at start.
    return EM_ASM_INT({
        if (typeof matchMedia != 'function') return 0;
        return matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    }) != 0;
#else
    return false;
#endif
}

}  // namespace engine
