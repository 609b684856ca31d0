#pragma once
// Text for the SDL renderer: finds a rounded font from the system's font packages,
// lays out rich text (RichText.hpp) and keeps the rendered blocks as textures.
//
// The font is looked up at known paths (no fontconfig), first the TIDY_FONT
// environment variable, then Comfortaa, Quicksand, Nunito, Ubuntu, M+ Rounded,
// and DejaVu Sans Bold last. Lines are left/centre/right aligned by the caller;
// inside a block, runs of one line share a baseline.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Draw.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FileBytes;

class SdlText {
public:
    // The Debian package a missing font is fixed with.
    static constexpr const char* kFontPackage = "fonts-comfortaa";

    SdlText();
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    static std::filesystem::path find_font();  // empty when none is installed
    bool available() const { return !font_path_.empty(); }
    const std::filesystem::path& font_path() const { return font_path_; }

    struct Block {
        SDL_Texture* texture = nullptr;  // owned by the cache; nullptr: nothing to draw
        int w = 0, h = 0;
    };
    // Lines are aligned to each other by align.
    // line_px: pixel height of one line at the text's own size; screen_h scales
    // absolute <size=N>. Colour alpha is not part of the block (the caller applies
    // it), so a fade does not render the text again.
    Block get(SDL_Renderer* r, const std::string& text, int line_px, int screen_h, Color base,
              TextAlign align = TextAlign::Center);
    // Renders the block to a new surface (ARGB); nullptr when empty. For tests too.
    SDL_Surface* render_surface(const std::string& text, int line_px, int screen_h, Color base,
                                TextAlign align = TextAlign::Center);

    // Where blocks are kept as rasters between runs, in a cache folder's form
    // (PictureCache.hpp); empty (the default): nowhere. For a folder in memory,
    // emptied after a page's first frame: a block is made once a countdown second,
    // and natively rendering one costs less than its file.
    void set_disk_cache(std::filesystem::path dir);
    // The cache files read or written since set_disk_cache, by name.
    std::vector<std::string> disk_files_used() const { return disk_used_; }
    std::size_t disk_hits() const { return disk_hits_; }

    // Call once a frame: drops blocks not drawn for a while (a countdown makes a
    // new text every second).
    void end_frame();
    std::size_t cached_blocks() const { return blocks_.size(); }

private:
    TTF_Font* font(int line_px, int style);
    TTF_Font* open_font(int pt) const;
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t last_used = 0;
    };
    std::filesystem::path font_path_;
    std::string font_bytes_;  // the face, read once; every size opens from it
    float pt_per_px_ = 1;     // point size giving one pixel of font height
    bool ttf_ok_ = false;
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t last_used = 0;
    };
    std::map<std::pair<int, int>, FontEntry> fonts_;  // (line px, style)
    std::unordered_map<std::string, Entry> blocks_;
    std::uint64_t frame_ = 0;
    std::uint64_t font_hash_ = 0;  // of font_bytes_, once blocks are kept: a kept block is of this face
    std::filesystem::path disk_;
    std::vector<std::string> disk_used_;
    std::size_t disk_hits_ = 0;
    void made_on_disk(const std::filesystem::path& file);
    SDL_Surface* read_disk(const std::filesystem::path& file, std::uint64_t content,
                           std::shared_ptr<const FileBytes>& pixels) const;
};

}  // namespace engine
