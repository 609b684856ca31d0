#pragma once
// The pictures of the SDL renderer as textures, each made once per drawn size.
//
// Pictures are files under the assets folder. An SVG is rasterised at the size it
// is drawn at, rounded up to a multiple of 32 pixels on its longer side, so a zoom
// reloads it only every few pixels; a PNG is loaded as is. A picture that cannot be
// read gives a magenta and black checker and is reported once in the log.
// prefetch() rasterises every SVG a frame needs that is not cached yet at once on
// a few threads (a room's first frame needs dozens); the textures are then made on
// the calling thread, in the order asked.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlTextures {
public:
    explicit SdlTextures(SDL_Renderer* renderer);  // not owned
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // A picture drawn at px_w x px_h pixels.
    struct Request {
        const std::string* image = nullptr;
        float px_w = 0, px_h = 0;
    };
    // Makes the textures of every request not cached yet, SVGs rasterised together.
    void prefetch(const std::vector<Request>& requests);
    // The texture for a picture drawn at px_w x px_h pixels (an SVG is rasterised
    // to cover that; a PNG ignores it). Never nullptr: a picture that cannot be
    // read gives the placeholder.
    SDL_Texture* get(const std::string& image, float px_w, float px_h);
    // Call once a frame: drops textures not drawn for a while.
    void end_frame();

    SDL_Texture* placeholder() const { return placeholder_; }
    std::size_t size() const { return textures_.size(); }
    // How many pictures the last prefetch() rasterised together.
    std::size_t last_batch() const { return last_batch_; }

private:
    // A picture at a drawn size: its cache key and, for an SVG, the raster size.
    struct Want {
        std::string key;
        bool svg = false;
        int w = 0, h = 0;
    };
    Want want(const std::string& image, float px_w, float px_h) const;
    SDL_Texture* add(const std::string& image, const std::string& key, SDL_Surface* surf);  // takes surf
    void evict();

    struct Entry {
        SDL_Texture* texture = nullptr;
        bool owned = true;
        std::uint64_t last_used = 0;
    };
    SDL_Renderer* r_;
    SDL_Texture* placeholder_ = nullptr;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, std::string> svg_data_;  // file bytes, read once
    std::uint64_t frame_ = 0;
    std::size_t last_batch_ = 0;
};

}  // namespace engine
