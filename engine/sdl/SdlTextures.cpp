#include "engine/sdl/SdlTextures.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/FileRead.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/Workers.hpp"
#include "engine/sdl/PictureCache.hpp"

namespace engine {
namespace {

constexpr unsigned kMaxLoadThreads = 8;
// Rasters this big or bigger are split in bands and kept on disk; smaller ones
// take less time than the file would.
constexpr long kLargePixels = 256L * 256;
constexpr int kMaxBands = 4;
constexpr std::size_t kMaxDiskFiles = 48;

// Only the last four characters count, in any case, so "Room.SVG" passes. The unsigned char cast
// is needed because tolower() is undefined for negative values.
bool is_svg(const std::string& image) {
    if (image.size() < 4) return false;
    std::string ext = image.substr(image.size() - 4);
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".svg";
}

std::string read_bytes(const std::filesystem::path& file) { return read_file(file).value_or(std::string()); }

// A PNG or any other picture SDL_image reads whole.
SDL_Surface* load_picture(const std::filesystem::path& file) {
    std::optional<std::string> bytes = read_file(file);
    if (!bytes) return nullptr;
    return IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
}

// Safe off the main thread: memory, nanosvg and a new surface only.
SDL_Surface* rasterise(const std::string& bytes, int w, int h) {
    // Not an SVG at all: SDL_image would fail too, and leak the empty parse.
    if (bytes.find("<svg") == std::string::npos) return nullptr;
    // The stream reads bytes in place without a copy, so it is closed before the caller can let go
    // of the string.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// The number in attribute name of the root tag [begin, end), or nullopt.
std::optional<std::vector<double>> attr_numbers(const std::string& svg, std::size_t begin, std::size_t end,
                                                const std::string& name) {
    // The leading space keeps "width" from matching inside "stroke-width". An attribute that
    // follows a line break is not found either, and the picture is then rasterised whole.
    std::string key = " " + name + "=\"";
    std::size_t at = svg.find(key, begin);
    if (at == std::string::npos || at >= end) return std::nullopt;
    at += key.size();
    std::size_t close = svg.find('"', at);
    if (close == std::string::npos || close >= end) return std::nullopt;
    std::istringstream in(svg.substr(at, close - at));
    std::vector<double> out;
    for (double v; in >> v;) {
        out.push_back(v);
        // Skipping one comma makes "0,0,24,24" and "0 0 24 24" both give four numbers.
        if (in.peek() == ',') in.get();
    }
    // With "100%" the loop stops at the percent sign, short of the end. An empty value does reach
    // the end and gives an empty vector, so callers check the size.
    if (!in.eof()) return std::nullopt;  // units or percentages: not for bands
    return out;
}

// The same SVG showing only rows [y0, y0 + rows) of its raster at scale; empty
// when the root tag is not plain enough to rewrite.
std::string band_of(const std::string& svg, double scale, int y0, int rows) {
    std::size_t begin = svg.find("<svg");
    if (begin == std::string::npos) return {};
    std::size_t end = svg.find('>', begin);
    if (end == std::string::npos) return {};
    auto w = attr_numbers(svg, begin, end, "width"), h = attr_numbers(svg, begin, end, "height");
    auto vb = attr_numbers(svg, begin, end, "viewBox");
    if (!w || !h || w->size() != 1 || h->size() != 1 || (*w)[0] <= 0 || (*h)[0] <= 0) return {};
    // Any other attribute on the root (preserveAspectRatio...) could change the
    // picture: leave such a file whole.
    if (std::count(svg.begin() + static_cast<long>(begin), svg.begin() + static_cast<long>(end), '=') > (vb ? 4 : 3))
        return {};
    // Without a viewBox, user units equal the width and height given on the root tag.
    std::vector<double> box = vb ? *vb : std::vector<double>{0, 0, (*w)[0], (*h)[0]};
    if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) return {};
    // For height 100, viewBox height 50 and scale 4 the raster has 400 rows of 0.125 units. A band
    // of 100 rows from y0 = 100 then shows units 12.5 to 25 and gets the height 25, which scales
    // back to 100 rows.
    double units_per_px = box[3] / ((*h)[0] * scale);
    char tag[256];
    std::snprintf(tag, sizeof tag,
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.9g" height="%.9g" )"
                  R"(viewBox="%.9g %.9g %.9g %.9g")",
                  (*w)[0], rows / scale, box[0], box[1] + y0 * units_per_px, box[2], rows * units_per_px);
    std::string out = tag;
    // The new tag is written without its closing bracket: substr(end) starts at the old '>', and a
    // self-closing slash has to be put back before it.
    if (svg[end - 1] == '/') out += '/';
    out += svg.substr(end);
    return out;
}

// The raster a whole-picture rasterise would give, made in bands on threads.
SDL_Surface* rasterise_bands(const std::string& bytes, int w, int h, int bands) {
    // The full raster's size and scale, worked out the way SDL_image does.
    std::size_t begin = bytes.find("<svg");
    if (begin == std::string::npos) return nullptr;
    std::size_t end = bytes.find('>', begin);
    auto sw = attr_numbers(bytes, begin, end, "width"), sh = attr_numbers(bytes, begin, end, "height");
    // Sizes that are missing or carry units cannot be split, so the picture is made in one piece.
    // The other whole-picture returns below keep the same promise: bands change the speed, not
    // whether there is a result.
    if (!sw || !sh || sw->size() != 1 || sh->size() != 1) return rasterise(bytes, w, h);
    float W = static_cast<float>((*sw)[0]), H = static_cast<float>((*sh)[0]);
    // The picture is fitted inside w by h: 200x100 asked for at 300x300 gets scale 1.5 and a
    // raster of 300x150.
    float scale = std::min(static_cast<float>(w) / W, static_cast<float>(h) / H);
    int out_w = static_cast<int>(std::ceil(W * scale)), out_h = static_cast<int>(std::ceil(H * scale));
    // Bands need at least 8 rows on average; with 4 bands, a raster under 32 rows is made whole.
    if (out_w <= 0 || out_h < bands * 8) return rasterise(bytes, w, h);
    std::vector<std::string> svgs(static_cast<std::size_t>(bands));
    std::vector<int> y0(static_cast<std::size_t>(bands) + 1);
    // Computing each edge from the full height leaves no gap or overlap: 510 rows in 4 bands give
    // edges 0, 127, 255, 382 and 510.
    for (int b = 0; b <= bands; ++b) y0[static_cast<std::size_t>(b)] = out_h * b / bands;
    for (int b = 0; b < bands; ++b) {
        auto i = static_cast<std::size_t>(b);
        svgs[i] = band_of(bytes, scale, y0[i], y0[i + 1] - y0[i]);
        if (svgs[i].empty()) return rasterise(bytes, w, h);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!out) return nullptr;
    // Several bands may report failure at the same time, hence the atomic. The pixels need no
    // lock, as each band writes only its own rows.
    std::atomic<bool> ok{true};
    auto band = [&](int b) {
        auto i = static_cast<std::size_t>(b);
        int rows = y0[i + 1] - y0[i];
        SDL_Surface* s = rasterise(svgs[i], out_w, rows);
        // A band may come out larger through rounding, and the surplus is ignored. A smaller one
        // or another pixel format would spoil the copy, so it fails the whole split.
        if (!s || s->w < out_w || s->h < rows || s->format->format != out->format->format) {
            ok = false;
        } else {
            // Copied row by row because the two surfaces may have different pitches.
            for (int y = 0; y < rows; ++y)
                std::memcpy(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y0[i] + y) * out->pitch,
                            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                            static_cast<std::size_t>(out_w) * 4);
        }
        if (s) SDL_FreeSurface(s);
    };
    // SDL_TLSCleanup: SDL's error buffer of a thread SDL did not start.
    run_parallel(
        static_cast<unsigned>(bands), [&](unsigned b) { band(static_cast<int>(b)); }, SDL_TLSCleanup);
    if (!ok) {
        SDL_FreeSurface(out);
        return rasterise(bytes, w, h);
    }
    return out;
}

// The hash is part of the cache file names, so changing either constant orphans the files already
// stored. Multiplication wraps at 64 bits by design of the unsigned type.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

// Stored as drawn: in the format of the target when opaque, so nothing is
// converted or scanned again. Anything but the very entry asked for is a miss.
// The surface is the file's pixels where they were read: a first frame's
// backdrop is megabytes, and filling and copying them cost more than the read.
SdlTextures::Made SdlTextures::read_disk(const std::filesystem::path& file, const PictureKey& key) {
    std::optional<FileBytes> bytes = read_file_bytes(file, nullptr, cached_picture_max_bytes(key));
    if (!bytes) return {};
    std::optional<CachedPicture> pic = decode_cached_picture(bytes->view(), key);
    if (!pic) return {};
    auto owner = std::make_shared<const FileBytes>(std::move(*bytes));
    // Only read from: a texture is made of it, or a converted copy.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<char*>(pic->pixels.data()), pic->w, pic->h, 32,
                                                        pic->w * 4, pic->format);
    if (!s) return {};
    return {s, pic->opaque ? 1 : 0, std::move(owner)};
}

namespace {

void write_disk(const std::filesystem::path& file, const PictureKey& key, const SDL_Surface* s, bool opaque) {
    std::string bytes = encode_cached_picture(key, s->format->format, s->w, s->h, opaque, s->pixels, s->pitch);
    if (bytes.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    write_file_replacing(file, bytes);
}

// Keeps the folder to the newest few files.
void prune_disk(const std::filesystem::path& dir) {
    // Workers may prune at the same time, so errors such as a file already gone go into ec and are
    // ignored.
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".raw") files.emplace_back(e.last_write_time(ec), e.path());
    if (files.size() <= kMaxDiskFiles) return;
    std::sort(files.begin(), files.end());
    // The oldest files come first after the sort: with 50 files, indexes 0 and 1 are removed and
    // 48 stay.
    for (std::size_t i = 0; i + kMaxDiskFiles < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}

// Answers false when in doubt (a colour key, a surface that needs locking, another pixel size),
// because a wrong true would lose transparency. Formats without an alpha channel return early,
// before the scan.
bool all_opaque(SDL_Surface* s) {
    if (s->format->BytesPerPixel == 3) return !SDL_HasColorKey(s);
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s) || SDL_HasColorKey(s)) return false;
    if (!s->format->Amask) return true;
    const Uint32 a = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & a) != a) return false;
    }
    return true;
}

SDL_Texture* make_placeholder(SDL_Renderer* r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    // Halving x and y gives 2x2 blocks: (0,0) is magenta, (2,0) black, (2,2) magenta again.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
        // Nearest scaling keeps the blocks sharp when the 4x4 texture is stretched.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

}  // namespace

SDL_Surface* SdlTextures::rasterise_svg(const std::string& bytes, int w, int h, int bands) {
    return bands > 1 ? rasterise_bands(bytes, w, h, bands) : rasterise(bytes, w, h);
}

namespace {

unsigned load_threads() { return worker_count(kMaxLoadThreads); }

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : r_(nullptr) {
    if (renderer) attach(renderer);
}

void SdlTextures::attach(SDL_Renderer* renderer) {
    if (r_ || !renderer) return;
    r_ = renderer;
    placeholder_ = make_placeholder(renderer);
    // The software renderer copies a picture stored in the format of what it draws
    // into with plain memcpy, and converts every pixel of any other.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return;
    if (SDL_Window* win = SDL_RenderGetWindow(r_)) {
        if (SDL_Surface* target = SDL_GetWindowSurface(win)) target_format_ = target->format->format;
    } else {
        target_format_ = SDL_PIXELFORMAT_ARGB8888;  // the offscreen surface's
    }
}

// Only a target without alpha qualifies, so the offscreen ARGB8888 case does not convert.
bool SdlTextures::converts_opaque() const {
    return target_format_ != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(target_format_);
}

SdlTextures::Made SdlTextures::finish(SDL_Surface* s) const {
    if (!s) return {};
    Made m{s, all_opaque(s) ? 1 : 0, nullptr};
    // Any thread: the conversion drawing would do, done here.
    if (m.opaque && converts_opaque() && s->format->format != target_format_)
        if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, target_format_, 0)) {
            SDL_FreeSurface(s);
            m.surf = conv;
        }
    return m;
}

// Leaves surf to the caller. Each step that fails falls back to a texture made straight from surf,
// so a failed conversion or upload does not lose the picture.
SDL_Texture* SdlTextures::make_opaque(SDL_Surface* surf) {
    if (!converts_opaque()) return SDL_CreateTextureFromSurface(r_, surf);
    SDL_Surface* conv =
        surf->format->format == target_format_ ? surf : SDL_ConvertSurfaceFormat(surf, target_format_, 0);
    if (!conv) return SDL_CreateTextureFromSurface(r_, surf);
    // Streaming: SDL would run-length encode a static one, which copies slower.
    SDL_Texture* t = SDL_CreateTexture(r_, target_format_, SDL_TEXTUREACCESS_STREAMING, conv->w, conv->h);
    if (t && SDL_UpdateTexture(t, nullptr, conv->pixels, conv->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    // conv is surf itself when the format already matched; freeing it then would make the caller
    // free it twice.
    if (conv != surf) SDL_FreeSurface(conv);
    return t ? t : SDL_CreateTextureFromSurface(r_, surf);
}

void SdlTextures::write_due(bool all) {
    std::vector<Write> now;
    {
        std::lock_guard<std::mutex> lock(used_mutex_);
        for (auto it = writes_.begin(); it != writes_.end();) {
            if (all || it->due <= frame_) {
                now.push_back(*it);
                it = writes_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Write& w : now) {
        write_disk(w.file, PictureKey{w.content, w.w, w.h}, w.surf, w.opaque);
        SDL_FreeSurface(w.surf);
    }
    if (!now.empty()) prune_disk(now.front().file.parent_path());
}

void SdlTextures::set_disk_cache(std::filesystem::path dir, bool every_size) {
    write_due(true);  // the folder they were made for
    disk_ = std::move(dir);
    disk_every_size_ = every_size;
    if (!disk_.empty()) remove_stale_temps(disk_);
    std::lock_guard<std::mutex> lock(used_mutex_);
    disk_used_.clear();
}

std::vector<std::string> SdlTextures::disk_files_used() const {
    std::lock_guard<std::mutex> lock(used_mutex_);
    return disk_used_;
}

void SdlTextures::used_on_disk(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    std::lock_guard<std::mutex> lock(used_mutex_);
    if (std::find(disk_used_.begin(), disk_used_.end(), name) == disk_used_.end()) disk_used_.push_back(name);
}

SdlTextures::~SdlTextures() {
    write_due(true);
    for (auto& [k, e] : early_)
        if (e.made.surf) SDL_FreeSurface(e.made.surf);
    for (auto& [k, e] : textures_)
        if (e.owned && e.texture) SDL_DestroyTexture(e.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// For images other than SVG no size is worked out, so one key serves them at any drawn size.
SdlTextures::Want SdlTextures::want(const std::string& image, float px_w, float px_h) const {
    Want out;
    out.svg = is_svg(image);
    if (out.svg) {
        // Cover the drawn rectangle: the longer side at the larger of the two scales.
        Sprite s = load_sprite(image);
        float nat_w = s.size.x * 100, nat_h = s.size.y * 100;
        float k = 1;
        // A 200x100 picture drawn into 300x200 has scales 1.5 and 2; the larger one gives size 400
        // and a raster of 400x200, enough for both sides.
        if (nat_w > 0 && nat_h > 0) k = std::max(px_w / nat_w, px_h / nat_h);
        float long_px = nat_w > 0 && nat_h > 0 ? k * std::max(nat_w, nat_h) : std::max(px_w, px_h);
        out.size = std::clamp(static_cast<int>(std::lround(long_px)), 1, 4096);
        out.w = out.h = out.size;
        if (nat_w > 0 && nat_h > 0) {
            if (nat_w >= nat_h)
                out.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.size) * nat_h / nat_w)));
            else
                out.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.size) * nat_w / nat_h)));
        }
    }
    out.key = image;
    out.key += '@';
    out.key += std::to_string(out.size);
    return out;
}

// Returns a cached texture of another size while the wanted one has not settled, so a picture
// being resized is not rasterised in each frame. Null tells the caller to make the wanted size:
// there is nothing to show instead, or the size has held for kSettleFrames.
SDL_Texture* SdlTextures::stand_in(const std::string& image, const Want& w) {
    auto sizes = sizes_.find(image);
    if (!w.svg || sizes == sizes_.end() || sizes->second.empty()) return nullptr;
    auto [at, fresh] = pending_.try_emplace(w.key);
    Pending& p = at->second;
    // A gap restarts the count: last asked in frame 10, a request in frame 11 continues and one in
    // frame 12 starts anew. Asking twice in one frame changes nothing.
    if (fresh || p.last + 1 < frame_) p.first = frame_;
    p.last = frame_;
    if (frame_ - p.first >= kSettleFrames) return nullptr;  // the size held: make it
    // The smallest bigger one (scaling down looks better), else the biggest.
    int best = -1;
    // With 100, 300 and 500 cached, a wish for 250 picks 300 and a wish for 600 picks 500.
    for (int s : sizes->second) {
        if (s >= w.size) {
            if (best < w.size || s < best) best = s;
        } else if (best < w.size && s > best) {
            best = s;
        }
    }
    // The key must be built as want() builds it, or the lookup misses.
    auto it = textures_.find(image + '@' + std::to_string(best));
    if (it == textures_.end()) return nullptr;
    // Marking the substitute as used keeps it from being evicted while it is on screen.
    it->second.last_used = frame_;
    return it->second.texture;
}

// Makes the texture and records it, freeing made.surf. Callers must have checked that w.key is not
// cached: emplace would keep the old entry, and the new texture would be lost. It makes renderer
// calls, so it does not belong on the workers.
SDL_Texture* SdlTextures::add(const std::string& image, const Want& w, Made made) {
    Entry e;
    e.last_used = frame_;
    e.image = image;
    e.size = w.size;
    bool opaque = false;
    if (SDL_Surface* surf = made.surf) {
        // -1 means nobody has looked at the alpha yet, as with IMG_Load results.
        opaque = made.opaque < 0 ? all_opaque(surf) : made.opaque == 1;
        e.texture = opaque ? make_opaque(surf) : SDL_CreateTextureFromSurface(r_, surf);
        SDL_FreeSurface(surf);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    if (!e.texture) {
        Log::once("FILEIO: [" + image + "] failed to open");
        // The failure is cached like a picture, so the file is not opened again until the entry is
        // evicted.
        e.texture = placeholder_;
        e.owned = false;
    } else if (opaque) {
        opaque_.insert(e.texture);
    }
    pending_.erase(w.key);
    // sizes_ mirrors the keys of textures_ for stand_in(); evict() has to remove from both.
    sizes_[image].push_back(w.size);
    textures_.emplace(w.key, e);
    return e.texture;
}

SdlTextures::Made SdlTextures::make_svg(const std::string& image, const Want& w, unsigned threads) {
    std::string bytes = read_bytes(Resources::root() / image);
    const bool large = static_cast<long>(w.w) * w.h >= kLargePixels;
    std::filesystem::path file;
    const PictureKey key{fnv1a(bytes), w.w, w.h};
    if ((large || disk_every_size_) && !disk_.empty() && !bytes.empty()) {
        file = disk_ / cached_picture_name(key);
        if (Made m = read_disk(file, key); m.surf) {
            ++disk_hits_;
            used_on_disk(file);
            return m;
        }
    }
    int bands = large ? std::clamp(static_cast<int>(threads), 1, kMaxBands) : 1;
    Made m = finish(rasterise_svg(bytes, w.w, w.h, bands));
    ++rasterised_;
    if (SDL_Surface* s = m.surf; s && !file.empty() && s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        if (disk_every_size_) {
            if (SDL_Surface* copy = SDL_DuplicateSurface(s)) {
                std::lock_guard<std::mutex> lock(used_mutex_);
                writes_.push_back({file, key.content, key.w, key.h, copy, m.opaque == 1, frame_ + 1});
            }
        } else {
            write_disk(file, key, s, m.opaque == 1);
            prune_disk(disk_);
        }
        used_on_disk(file);
    }
    return m;
}

SDL_Texture* SdlTextures::get(const std::string& image, float px_w, float px_h) {
    Want w = want(image, px_w, px_h);
    auto it = textures_.find(w.key);
    if (it != textures_.end()) {
        it->second.last_used = frame_;
        return it->second.texture;
    }
    if (auto early = early_.find(w.key); early != early_.end()) {
        Made made = early->second.made;
        early_.erase(early);
        return add(image, w, made);
    }
    if (SDL_Texture* t = stand_in(image, w)) return t;
    Made made = w.svg ? make_svg(image, w, load_threads()) : Made{load_picture(Resources::root() / image), -1, nullptr};
    return add(image, w, made);
}

void SdlTextures::prefetch(const std::vector<Request>& requests) {
    struct Job {
        const std::string* image = nullptr;
        Want want;
        Made made;
    };
    std::vector<Job> jobs;
    std::unordered_set<std::string> seen;
    for (const Request& rq : requests) {
        // PNGs still load while drawing: SDL_image's PNG reader goes through its
        // shared init flags, and the game's pictures are SVGs anyway.
        if (!rq.image || !is_svg(*rq.image)) continue;
        Want w = want(*rq.image, rq.px_w, rq.px_h);
        if (textures_.count(w.key) || early_.count(w.key) || seen.count(w.key)) continue;
        if (stand_in(*rq.image, w)) continue;
        seen.insert(w.key);
        jobs.push_back({rq.image, std::move(w), {}});
    }
    last_batch_ = jobs.size() >= 2 ? jobs.size() : 0;
    if (jobs.size() < 2 && r_) return;  // one picture: drawing makes it as before

    // Biggest first, so the room picture does not start last.
    std::vector<Job*> order;
    for (Job& j : jobs) order.push_back(&j);
    auto area = [](const Job* j) { return static_cast<long>(j->want.w) * j->want.h; };
    std::stable_sort(order.begin(), order.end(), [&](const Job* a, const Job* b) { return area(a) > area(b); });
    const unsigned threads = std::min<unsigned>(load_threads(), static_cast<unsigned>(jobs.size()));
    std::atomic<std::size_t> next{0};
    // Workers touch only their own job: file bytes, SDL_image's SVG reader (which
    // keeps no shared state) and the cache folder. No video calls here: textures
    // come after the join.
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < order.size();)
            order[i]->made = make_svg(*order[i]->image, order[i]->want, threads);
    };
    {
        MainWait waiting;  // a quit signal may save meanwhile: nothing here touches the settings
        run_parallel(
            threads, [&](unsigned) { work(); }, SDL_TLSCleanup);
    }
    for (Job& j : jobs) {
        if (r_) {
            add(*j.image, j.want, j.made);
        } else {
            std::string key = j.want.key;
            early_.emplace(std::move(key), Early{*j.image, std::move(j.want), j.made});
        }
    }
}

void SdlTextures::evict() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames) {
            Entry& e = it->second;
            if (e.owned && e.texture) {
                // Must go together with the texture: a later one could get the same address and be
                // taken for opaque.
                opaque_.erase(e.texture);
                SDL_DestroyTexture(e.texture);
            }
            // Without this stand_in() could choose a size whose texture is gone. e refers into the
            // map, so its use has to end before the erase below.
            auto& sizes = sizes_[e.image];
            sizes.erase(std::remove(sizes.begin(), sizes.end(), e.size), sizes.end());
            if (sizes.empty()) sizes_.erase(e.image);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Sizes no longer asked for, such as those passed through during a resize, would otherwise
    // pile up here.
    for (auto it = pending_.begin(); it != pending_.end();)
        it = frame_ - it->second.last > kSettleFrames ? pending_.erase(it) : std::next(it);
}

void SdlTextures::end_frame() {
    // Made ahead for a frame that did not draw them (pictures kept ready): they
    // become textures as a prefetch would have made them.
    if (r_)
        for (auto it = early_.begin(); it != early_.end(); it = early_.erase(it))
            add(it->second.image, it->second.want, it->second.made);
    write_due(false);
    ++frame_;
    if (frame_ % 60 == 0) evict();
}

}  // namespace engine
