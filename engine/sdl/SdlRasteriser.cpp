#include "engine/sdl/SdlRasteriser.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/FileRead.hpp"
#include "engine/Resources.hpp"

namespace engine {

std::optional<RgbaImage> SdlRasteriser::rasterise(const std::string& image, int width, int height,
                                                  std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<RgbaImage> {
        if (error) *error = image + ": " + why;
        return std::nullopt;
    };
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return fail("bad size");
    const auto file = Resources::root() / image;
    SDL_Surface* surf = nullptr;
    if (image.size() > 4 && image.compare(image.size() - 4, 4, ".svg") == 0) {
        std::string why;
        const std::string bytes = read_file(file, &why).value_or(std::string());
        if (!why.empty()) return fail(why);
        // SDL_image leaks the parse of something that is no SVG at all.
        if (bytes.find("<svg") == std::string::npos) return fail("not an SVG picture");
        // The reader draws what it has of a file cut short; a check must not.
        if (bytes.rfind("</svg>") == std::string::npos) return fail("not a whole SVG picture (no </svg>)");
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) return fail(SDL_GetError());
        surf = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
    } else {
        std::string why;
        std::optional<std::string> bytes = read_file(file, &why);
        if (!bytes) return fail(why);
        SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        if (raw) {
            SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
            if (scaled) {
                SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
                SDL_BlitScaled(raw, nullptr, scaled, nullptr);
            }
            SDL_FreeSurface(raw);
            surf = scaled;
        }
    }
    if (!surf) return fail(IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return fail(SDL_GetError());
    RgbaImage out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * out.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
