#pragma once
// The file form of a raster kept in the cache folder between runs.
//
// The file's name says which picture (a hash of the SVG's bytes) and at what
// size it was asked for. A file is used only when its header names that same
// picture and size, its length is exactly what its raster needs and its pixels
// match the checksum in the header; anything else (another entry copied over it,
// a file cut short or grown, flipped bits, a format no surface has) is a miss:
// the picture is drawn again and the entry rewritten.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the name says.
struct PictureKey {
    std::uint64_t content = 0;
    int w = 0, h = 0;
};

struct CachedPicture {
    std::uint32_t format = 0;  // an SDL pixel format of 4 bytes a pixel
    int w = 0, h = 0;  // the raster: the size asked for, or a pixel less where the shape is narrower
    bool opaque = false;
    std::string_view pixels;  // h rows of w * 4 bytes, into the bytes decoded
};

// The file's name for key, e.g. "0123456789abcdef-640x480.raw".
std::string cached_picture_name(const PictureKey& key);
// Rows of pitch bytes, w * 4 of them used; empty when the raster cannot be kept.
std::string encode_cached_picture(const PictureKey& key, std::uint32_t format, int w, int h, bool opaque,
                                  const void* pixels, int pitch);
// The picture when bytes hold exactly what encode_cached_picture writes for key.
std::optional<CachedPicture> decode_cached_picture(std::string_view bytes, const PictureKey& key);
// The longest file a key's raster can have.
std::size_t cached_picture_max_bytes(const PictureKey& key);

}  // namespace engine
