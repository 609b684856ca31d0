// A picture-cache entry read as a later start reads it: the first bytes choose
// the key the file's name would give, the rest is the file. Whatever is taken
// must be exactly what writing that picture gives back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/sdl/PictureCache.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    engine::PictureKey key;
    key.w = 1 + data[0] % 64;
    key.h = 1 + data[1] % 64;
    key.content = data[2] * 0x9E3779B97F4A7C15ull + data[3];
    std::string_view file(reinterpret_cast<const char*>(data) + 4, size - 4);
    auto pic = engine::decode_cached_picture(file, key);
    if (!pic) return 0;
    if (pic->w < 1 || pic->h < 1 || pic->w > key.w + 1 || pic->h > key.h + 1) __builtin_trap();
    if (pic->pixels.size() != static_cast<std::size_t>(pic->w) * static_cast<std::size_t>(pic->h) * 4)
        __builtin_trap();
    const std::string again =
        engine::encode_cached_picture(key, pic->format, pic->w, pic->h, pic->opaque, pic->pixels.data(), pic->w * 4);
    if (again != file) __builtin_trap();
    return 0;
}
