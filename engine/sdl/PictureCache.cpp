/*
 * Packs a raster into one string, a 48-byte header followed by tightly packed rows, and unpacks it
 * after checking it against the key it was asked for. Both directions share the same size and
 * format tests, so what encoding accepts, decoding accepts too. Nothing here touches the disk;
 * callers read and write the bytes.
 */
#include "engine/sdl/PictureCache.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0x33525254;  // "TRR3"
constexpr std::uint32_t kOpaque = 1;
constexpr int kMaxSide = 8192;

// Copied to and from the file as raw memory, in the machine's byte order. The fields are ordered
// so that no padding falls between them: 4+4, 8, 4 times 4, 4+4 and 8 make 48. A changed layout
// needs a new kMagic, or old files would be misread.
struct Header {
    std::uint32_t magic, format;
    std::uint64_t content;
    std::int32_t key_w, key_h, w, h;
    std::uint32_t flags, reserved;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 48);

// FNV-1a over 64-bit words: a flipped bit anywhere changes it, at memory speed.
std::uint64_t checksum(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    // Bytes left after the last full word go in one at a time: a 3x1 raster has 12 bytes, so one
    // word and then four single bytes.
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Only formats of 4 bytes a pixel belong here, as the row and file sizes count on w * 4.
bool known_format(std::uint32_t f) {
    switch (f) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_RGBA8888:
        case SDL_PIXELFORMAT_BGRA8888:
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_BGRX8888:
            return true;
        default:
            return false;
    }
}

bool sane_size(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// A raster may be smaller than the key or one pixel larger a side: a 640x480 key takes 641x481 but
// not 642x480.
bool fits(const PictureKey& key, int w, int h) { return sane_size(w, h) && w <= key.w + 1 && h <= key.h + 1; }

std::size_t file_bytes(int w, int h) {
    return sizeof(Header) + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

}  // namespace

std::string cached_picture_name(const PictureKey& key) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raw", static_cast<unsigned long long>(key.content), key.w, key.h);
    return name;
}

std::size_t cached_picture_max_bytes(const PictureKey& key) {
    // The extra pixel matches fits: 640x480 gives 48 + 641 * 481 * 4 = 1233332 bytes. An unusable
    // key gives 0.
    return sane_size(key.w, key.h) ? file_bytes(key.w + 1, key.h + 1) : 0;
}

std::string encode_cached_picture(const PictureKey& key, std::uint32_t format, int w, int h, bool opaque,
                                  const void* pixels, int pitch) {
    // The pitch test also turns away negative pitches, so rows are read top down from pixels.
    if (!sane_size(key.w, key.h) || !fits(key, w, h) || !known_format(format) || pitch < w * 4) return {};
    std::string out(file_bytes(w, h), '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data()) + sizeof(Header);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<std::size_t>(y) * row,
                    static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, row);
    Header hd{kMagic, format, key.content, key.w, key.h, w, h, opaque ? kOpaque : 0u, 0,
              checksum(dst, row * static_cast<std::size_t>(h))};
    std::memcpy(out.data(), &hd, sizeof hd);
    return out;
}

std::optional<CachedPicture> decode_cached_picture(std::string_view bytes, const PictureKey& key) {
    if (!sane_size(key.w, key.h) || bytes.size() < sizeof(Header)) return std::nullopt;
    Header hd;
    std::memcpy(&hd, bytes.data(), sizeof hd);
    // fits must come before file_bytes: the header's sizes may be negative or huge, and the
    // multiplication is meant for sides of 1 to 8192.
    if (hd.magic != kMagic || hd.content != key.content || hd.key_w != key.w || hd.key_h != key.h ||
        !fits(key, hd.w, hd.h) || bytes.size() != file_bytes(hd.w, hd.h) || !known_format(hd.format) ||
        (hd.flags & ~kOpaque) != 0 || hd.reserved != 0)
        return std::nullopt;
    const int w = hd.w, h = hd.h;
    std::string_view pixels = bytes.substr(sizeof hd);
    if (checksum(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size()) != hd.checksum)
        return std::nullopt;
    // The pixels are a view into bytes, so the caller must keep those alive as long as the picture
    // is used.
    return CachedPicture{hd.format, w, h, (hd.flags & kOpaque) != 0, pixels};
}

}  // namespace engine
