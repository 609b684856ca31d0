/*
 * Turns marked-up strings into SDL textures, one per combination of text, size, alignment and
 * colour, and keeps them for reuse across frames. get() looks in memory first, then in the disk
 * folder if one is set, and only then has render_surface() lay out the runs with SDL_ttf. Fonts
 * are opened from one face held in memory and cached by pixel height and style. A frame counter
 * advanced by end_frame() stamps each use, and entries left unused too long are released there, so
 * end_frame() has to be called once per frame.
 */
#include "engine/sdl/SdlText.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/FileRead.hpp"
#include "engine/Log.hpp"
#include "engine/sdl/PictureCache.hpp"
#include "engine/sdl/RichText.hpp"

namespace engine {
namespace {

// Checks run every 60 frames, so a block goes 121 to 180 frames after its last use. Fonts get five
// times this limit.
constexpr std::uint64_t kKeepFrames = 120;

// Out-of-range channels are clamped before scaling, so the cast cannot wrap; 0.5 gives 127.5,
// rounded to 128.
Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Passing an earlier result as h continues that hash, as if both byte runs had been joined. get()
// relies on this to mix the face into each block's hash without reading the face again.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A block's size is known only once it is made: its entry is named for the
// largest a raster may be, and holds the size it has.
constexpr int kBlockSide = 8192;

PictureKey block_key(std::uint64_t content) { return {content, kBlockSide - 1, kBlockSide - 1}; }

}  // namespace

// A non-empty TIDY_FONT naming a regular file wins; otherwise the first candidate present is
// taken, so list order is preference. The error_code overloads make an unreadable path count as
// absent instead of throwing. An empty path means nothing was found.
std::filesystem::path SdlText::find_font() {
    std::error_code ec;
    if (const char* env = std::getenv("TIDY_FONT"); env && *env && std::filesystem::is_regular_file(env, ec))
        return env;
    static const char* candidates[] = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/opentype/comfortaa/Comfortaa-Bold.otf",
        "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
        "/usr/share/fonts/opentype/quicksand/Quicksand-Bold.otf",
        "/usr/share/fonts/truetype/nunito/Nunito-Bold.ttf",
        "/usr/share/fonts/opentype/nunito/Nunito-Bold.otf",
        "/usr/share/fonts/truetype/ubuntu/Ubuntu-B.ttf",
        "/usr/share/fonts/truetype/ubuntu/Ubuntu-Bold.ttf",
        "/usr/share/fonts/truetype/mplus/mplus-rounded-1c-bold.ttf",
        "/usr/share/fonts/truetype/m-plus-rounded/MPLUSRounded1c-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    for (const char* c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    return {};
}

SdlText::SdlText() {
    if (TTF_Init() != 0) {
        Log::line(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    // Set before the font search, so the destructor shuts SDL_ttf down even when no font turns up.
    ttf_ok_ = true;
    font_path_ = find_font();
    if (font_path_.empty()) {
        std::string msg = std::string("text: no font found; install the Debian package ") + kFontPackage +
                          " (or fonts-dejavu-core), or set TIDY_FONT to a .ttf file";
        Log::line(msg);
        std::fprintf(stderr, "tidy-rooms: %s\n", msg.c_str());
        return;
    }
    // Font height is not the point size; measure once to turn one into the other.
    font_bytes_ = read_file(font_path_).value_or(std::string());
    TTF_Font* probe = open_font(100);
    if (!probe) {
        Log::line("FILEIO: [" + font_path_.string() + "] failed to open");
        // An unreadable face ends in the same state as no face found: an empty path.
        font_path_.clear();
        return;
    }
    int h = TTF_FontHeight(probe);
    TTF_CloseFont(probe);
    // If 100 points measure 125 pixels high, the ratio is 0.8, and a 40 pixel line opens at 32
    // points.
    pt_per_px_ = h > 0 ? 100.0f / static_cast<float>(h) : 1.0f;
}

// Textures must go while their renderer still exists, and fonts must be closed before TTF_Quit.
// Null checks cover the remembered failures.
SdlText::~SdlText() {
    for (auto& [k, e] : blocks_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttf_ok_) TTF_Quit();
}

TTF_Font* SdlText::open_font(int pt) const {
    if (font_bytes_.empty()) return nullptr;
    // The 1 hands the SDL_RWops to SDL_ttf, which closes it with the font. The face itself is not
    // copied: font_bytes_ must stay unchanged for as long as any font is open.
    return TTF_OpenFontRW(SDL_RWFromConstMem(font_bytes_.data(), static_cast<int>(font_bytes_.size())), 1, pt);
}

// The returned font belongs to the cache. It stays valid while a block is laid out, because fonts
// are closed only in end_frame() and the destructor.
TTF_Font* SdlText::font(int line_px, int style) {
    line_px = std::clamp(line_px, 2, 1024);
    auto key = std::make_pair(line_px, style);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.last_used = frame_;
        return it->second.font;
    }
    int pt = std::max(1, static_cast<int>(std::lround(static_cast<float>(line_px) * pt_per_px_)));
    TTF_Font* f = open_font(pt);
    if (f) {
        // The face is already bold; SDL_ttf's own emboldening barely shows on it,
        // so <b> grows the glyphs by an outline of their own colour instead.
        TTF_SetFontStyle(f, style & ~TTF_STYLE_BOLD);
        // Integer division: lines under 56 pixels get a 1 pixel outline, 56 gives 2, 84 gives 3.
        if (style & TTF_STYLE_BOLD) TTF_SetFontOutline(f, std::max(1, line_px / 28));
    }
    fonts_[key] = {f, frame_};  // a failure is remembered too, so it is not retried every frame
    return f;
}

// Works in two passes: the first renders every run and measures the lines, the second copies the
// runs into one surface of the final size. The caller frees the result; null means nothing could
// be drawn.
SDL_Surface* SdlText::render_surface(const std::string& text, int line_px, int screen_h, Color base, TextAlign align) {
    if (!available() || text.empty() || line_px < 2) return nullptr;
    // The base colour's alpha is replaced by 1, which is why get() can leave alpha out of its key.
    RichText rich = RichText::parse(text, {base.r, base.g, base.b, 1});

    struct Piece {
        SDL_Surface* surf;
        int ascent;
    };
    struct Line {
        std::vector<Piece> pieces;
        int w = 0, ascent = 0, descent = 0, skip = 0;
    };
    std::vector<Line> lines;
    TTF_Font* base_font = font(line_px, TTF_STYLE_NORMAL);
    if (!base_font) return nullptr;
    int total_h = 0, max_w = 0;
    for (std::size_t li = 0; li < rich.lines.size(); ++li) {
        Line line;
        // Starting from the base font's metrics gives a line without any drawable run its normal
        // height.
        line.ascent = TTF_FontAscent(base_font);
        line.descent = -TTF_FontDescent(base_font);
        line.skip = TTF_FontLineSkip(base_font);
        bool sized = false;
        for (auto& run : rich.lines[li]) {
            // Absolute sizes are given for a 720 pixel high screen: 36 becomes 54 when screen_h is
            // 1080. Other runs scale with the line.
            float px = run.abs720 > 0 ? run.abs720 * static_cast<float>(screen_h) / 720.0f
                                      : run.scale * static_cast<float>(line_px);
            int style = (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
            TTF_Font* f = font(static_cast<int>(std::lround(px)), style);
            if (!f) continue;
            SDL_Color c{to_byte(run.color.r), to_byte(run.color.g), to_byte(run.color.b), to_byte(run.color.a)};
            int grow = 0;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), c);
            if (s && run.bold) {
                // The outline font draws only the rim: lay the plain glyphs inside it.
                grow = TTF_GetFontOutline(f);
                // From here f is the plain font, so the metrics below are the plain ones with the
                // outline's width added by hand.
                f = font(static_cast<int>(std::lround(px)), style & ~TTF_STYLE_BOLD);
                if (SDL_Surface* inner = f ? TTF_RenderUTF8_Blended(f, run.text.c_str(), c) : nullptr) {
                    SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
                    SDL_Rect at{grow, grow, inner->w, inner->h};
                    SDL_BlitSurface(inner, nullptr, s, &at);
                    SDL_FreeSurface(inner);
                }
            }
            // A run that fails is dropped and the rest of the line still draws.
            if (!s || !f) {
                if (s) SDL_FreeSurface(s);
                continue;
            }
            int asc = TTF_FontAscent(f) + grow, desc = -TTF_FontDescent(f) + grow;
            if (!sized) {
                // The first run sets the line; bigger runs widen it.
                line.ascent = asc;
                line.descent = desc;
                line.skip = TTF_FontLineSkip(f);
                sized = true;
            } else {
                line.ascent = std::max(line.ascent, asc);
                line.descent = std::max(line.descent, desc);
                line.skip = std::max(line.skip, TTF_FontLineSkip(f));
            }
            line.pieces.push_back({s, asc});
            line.w += s->w;
        }
        max_w = std::max(max_w, line.w);
        // The last line counts its own ascent and descent instead of the skip: two lines with skip
        // 40, ascent 30 and descent 9 give 40 + 39 = 79.
        total_h += li + 1 < rich.lines.size() ? line.skip : line.ascent + line.descent;
        lines.push_back(std::move(line));
    }
    SDL_Surface* out = nullptr;
    if (max_w > 0 && total_h > 0) out = SDL_CreateRGBSurfaceWithFormat(0, max_w, total_h, 32, SDL_PIXELFORMAT_ARGB8888);
    int y = 0;
    // Runs even when no output surface was made, since the pieces are freed here.
    for (auto& line : lines) {
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? max_w - line.w : (max_w - line.w) / 2;
        for (auto& p : line.pieces) {
            if (out) {
                // Runs sit side by side: a plain copy keeps their own alpha.
                SDL_SetSurfaceBlendMode(p.surf, SDL_BLENDMODE_NONE);
                // Pieces share a baseline: one with ascent 20 on a line with ascent 30 is placed
                // 10 pixels lower.
                SDL_Rect dst{x, y + line.ascent - p.ascent, p.surf->w, p.surf->h};
                SDL_BlitSurface(p.surf, nullptr, out, &dst);
            }
            x += p.surf->w;
            SDL_FreeSurface(p.surf);
        }
        y += line.skip;
    }
    return out;
}

// The texture in the returned block stays owned by the cache and may be destroyed in a later
// end_frame(), so ask again each frame instead of storing it.
SdlText::Block SdlText::get(SDL_Renderer* r, const std::string& text, int line_px, int screen_h, Color base,
                            TextAlign align) {
    if (!available() || text.empty() || line_px < 2) return {};
    char tail[64];
    // The screen height matters only to absolute sizes in tags, so text without '<' uses 0 and
    // survives a resize without being rendered again.
    std::snprintf(tail, sizeof tail, "\x1f%d\x1f%d\x1f%d\x1f%02x%02x%02x", line_px, static_cast<int>(align),
                  text.find('<') != std::string::npos ? screen_h : 0, to_byte(base.r), to_byte(base.g),
                  to_byte(base.b));
    std::string key = text + tail;
    auto it = blocks_.find(key);
    if (it == blocks_.end()) {
        Entry e;
        std::filesystem::path file;
        std::shared_ptr<const FileBytes> pixels;  // a kept block's, until its texture is made
        SDL_Surface* s = nullptr;
        // Seeded with the face's hash, so another font leads to other file names.
        const std::uint64_t content = disk_.empty() ? 0 : fnv1a(key, font_hash_);
        if (!disk_.empty()) {
            file = disk_ / cached_picture_name(block_key(content));
            s = read_disk(file, content, pixels);
            if (s) ++disk_hits_;
        }
        const bool made = !s;
        if (made) s = render_surface(text, line_px, screen_h, base, align);
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(r, s);
            e.w = s->w;
            e.h = s->h;
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            if (!file.empty()) {
                // The encoder is handed the raw pixel pointer, so only 4-byte surfaces readable
                // without locking are saved.
                if (made && s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
                    const PictureKey k = block_key(content);
                    std::string bytes =
                        encode_cached_picture(k, s->format->format, s->w, s->h, false, s->pixels, s->pitch);
                    std::error_code ec;
                    std::filesystem::create_directories(disk_, ec);
                    // The file is listed as used only once it has been written; a failed write
                    // still leaves the texture usable for this run.
                    if (!bytes.empty() && write_file_replacing(file, bytes)) made_on_disk(file);
                } else if (!made) {
                    made_on_disk(file);
                }
            }
            SDL_FreeSurface(s);
        }
        // Stored even when rendering failed, so a bad string is not tried again each frame.
        it = blocks_.emplace(std::move(key), e).first;
    }
    it->second.last_used = frame_;
    return {it->second.texture, it->second.w, it->second.h};
}

void SdlText::set_disk_cache(std::filesystem::path dir) {
    disk_ = std::move(dir);
    // Only a start that keeps blocks pays for hashing the face.
    if (!disk_.empty() && font_hash_ == 0) font_hash_ = fnv1a(font_bytes_);
    disk_used_.clear();
}

// Records each file name once, whether the block was read or newly written.
void SdlText::made_on_disk(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    if (std::find(disk_used_.begin(), disk_used_.end(), name) == disk_used_.end()) disk_used_.push_back(name);
}

// Anything but the very block asked for, whole, is a miss: it is made again.
SDL_Surface* SdlText::read_disk(const std::filesystem::path& file, std::uint64_t content,
                                std::shared_ptr<const FileBytes>& pixels) const {
    const PictureKey key = block_key(content);
    std::optional<FileBytes> bytes = read_file_bytes(file, nullptr, cached_picture_max_bytes(key));
    if (!bytes) return nullptr;
    std::optional<CachedPicture> pic = decode_cached_picture(bytes->view(), key);
    if (!pic || pic->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    auto owner = std::make_shared<const FileBytes>(std::move(*bytes));
    // Only read from: the texture is made of it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<char*>(pic->pixels.data()), pic->w, pic->h, 32,
                                                        pic->w * 4, pic->format);
    // The surface borrows these bytes, so the caller must hold them until it has freed the
    // surface.
    if (s) pixels = std::move(owner);
    return s;
}

// Stamps are compared with the counter after it advances.
void SdlText::end_frame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames * 5) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
