#pragma once
// The pictures of the SDL renderer as textures.
//
// Pictures are files under the assets folder. An SVG is rasterised at the size it
// is drawn at, so a steady frame copies it 1:1 (far cheaper than a scaled copy on
// the software renderer). While its drawn size keeps changing (a pop-up scaling
// in) the nearest texture it has is scaled instead, and it is rasterised again
// only once the size has held for a few frames. A PNG is loaded as is. A picture
// that cannot be read gives a magenta and black checker, reported once in the log.
//
// prefetch() rasterises every SVG a frame needs at once on a few threads (a
// room's first frame needs dozens), a large one in horizontal bands on several;
// the textures are then made on the calling thread, in the order asked. Large
// rasters are also kept in the cache folder, keyed by the SVG's content and the
// size, so a later start reads them instead of rasterising again.
// Surfaces are freed as soon as their texture exists.
//
// Made without a renderer (one comes later, attach()), prefetch() only
// rasterises: the rasters wait, and become textures when first asked for.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct PictureKey;
struct FileBytes;

class SdlTextures {
public:
    // Frames a new drawn size must hold before it is rasterised, when the picture
    // already has a texture of another size.
    static constexpr std::uint64_t kSettleFrames = 3;
    // Frames a texture is kept undrawn.
    static constexpr std::uint64_t kKeepFrames = 600;

    explicit SdlTextures(SDL_Renderer* renderer);  // not owned; nullptr: attach() one later
    ~SdlTextures();
    // The renderer the textures are made for, once: rasters made before it are
    // turned into textures as they are asked for, the rest at the frame's end.
    void attach(SDL_Renderer* renderer);
    // Rasters made before the renderer and not yet a texture.
    std::size_t waiting() const { return early_.size(); }
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // Where large rasters are kept between runs; empty (the default): nowhere.
    // every_size: small ones too, for a folder in memory, where reading a raster
    // back always beats making it again. Temporary files that processes now gone
    // left there are removed.
    void set_disk_cache(std::filesystem::path dir, bool every_size = false);
    // The cache files read or written since set_disk_cache, by name, in the order
    // they were first used (a page keeps its first frame's elsewhere).
    std::vector<std::string> disk_files_used() const;

    // A picture drawn at px_w x px_h pixels.
    struct Request {
        const std::string* image = nullptr;
        float px_w = 0, px_h = 0;
    };
    // Makes the textures that get() would make for these requests, SVGs rasterised
    // together.
    void prefetch(const std::vector<Request>& requests);
    // The texture for a picture drawn at px_w x px_h pixels. Never nullptr: a
    // picture that cannot be read gives the placeholder.
    SDL_Texture* get(const std::string& image, float px_w, float px_h);
    // True for a texture with no transparent pixel: it may be drawn unblended.
    bool opaque(SDL_Texture* t) const { return opaque_.count(t) != 0; }
    // Call once a frame: drops textures not drawn for a while.
    void end_frame();

    SDL_Texture* placeholder() const { return placeholder_; }
    std::size_t size() const { return textures_.size(); }
    // How many pictures the last prefetch() rasterised together.
    std::size_t last_batch() const { return last_batch_; }
    // How many SVG rasters were read from the disk cache, and made, so far.
    std::size_t disk_hits() const { return disk_hits_; }
    std::size_t rasterised() const { return rasterised_; }
    // An SVG's raster as SDL_image makes it, in bands on that many threads (1:
    // whole). Any thread; nullptr when it cannot be read.
    static SDL_Surface* rasterise_svg(const std::string& bytes, int w, int h, int bands);

private:
    // A picture at a drawn size: its cache key and, for an SVG, the raster size.
    struct Want {
        std::string key;
        bool svg = false;
        int w = 0, h = 0, size = 0;
    };
    Want want(const std::string& image, float px_w, float px_h) const;
    // The texture to draw for w now, or nullptr when w must be made now.
    SDL_Texture* stand_in(const std::string& image, const Want& w);
    // A raster and whether it is opaque (-1: not known yet). A raster read from
    // the cache folder is drawn from the file's bytes as read: they live here
    // until the surface is freed.
    struct Made {
        SDL_Surface* surf = nullptr;
        int opaque = -1;
        std::shared_ptr<const FileBytes> pixels;
    };
    SDL_Texture* add(const std::string& image, const Want& w, Made made);  // takes made.surf
    SDL_Texture* make_opaque(SDL_Surface* surf);                           // does not take surf
    Made make_svg(const std::string& image, const Want& w, unsigned threads);
    Made finish(SDL_Surface* s) const;  // takes s
    bool converts_opaque() const;       // opaque pictures are stored in the target's format
    static Made read_disk(const std::filesystem::path& file, const PictureKey& key);
    void evict();

    struct Entry {
        SDL_Texture* texture = nullptr;
        bool owned = true;
        std::uint64_t last_used = 0;
        std::string image;
        int size = 0;
    };
    struct Pending {
        std::uint64_t first = 0, last = 0;
    };
    // A raster made before the renderer existed.
    struct Early {
        std::string image;
        Want want;
        Made made;
    };
    SDL_Renderer* r_;
    SDL_Texture* placeholder_ = nullptr;
    std::unordered_map<std::string, Early> early_;  // by key
    std::uint32_t target_format_ = 0;  // software renderer: what it draws into; 0: unknown
    std::filesystem::path disk_;
    bool disk_every_size_ = false;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, std::vector<int>> sizes_;  // image -> sizes it has
    std::unordered_map<std::string, Pending> pending_;         // key -> frames it was wanted
    std::unordered_set<SDL_Texture*> opaque_;
    std::uint64_t frame_ = 0;
    std::size_t last_batch_ = 0;
    std::atomic<std::size_t> disk_hits_{0}, rasterised_{0};
    mutable std::mutex used_mutex_;  // make_svg runs on the loading threads
    std::vector<std::string> disk_used_;
    void used_on_disk(const std::filesystem::path& file);
    // Rasters for a folder in memory, written once the frame that made them is
    // drawn: only a later start reads them, and the first frame waits for none.
    struct Write {
        std::filesystem::path file;
        std::uint64_t content = 0;  // with w and h, the PictureKey
        int w = 0, h = 0;
        SDL_Surface* surf = nullptr;  // a copy, owned
        bool opaque = false;
        std::uint64_t due = 0;  // the frame whose end writes it
    };
    std::vector<Write> writes_;  // under used_mutex_
    void write_due(bool all);
};

}  // namespace engine
