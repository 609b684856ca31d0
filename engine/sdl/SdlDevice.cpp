#include "engine/sdl/SdlDevice.hpp"

#include <SDL.h>

#include <cctype>
#include <ctime>

#include "engine/Log.hpp"

namespace engine {

bool SdlDevice::is_web_address(const std::string& url) {
    std::string head;
    for (char ch : url.substr(0, 8)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::size_t rest;
    if (head.rfind("https://", 0) == 0)
        rest = 8;
    else if (head.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == 0x7f) return false;
    return true;
}

void SdlDevice::open_url(const std::string& url) {
    if (!is_web_address(url)) {
        Log::line("open_url: refused '" + url + "' (only http and https addresses are opened)");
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

}  // namespace engine
