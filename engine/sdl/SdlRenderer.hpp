#pragma once
// Draws the engine's DrawList with an SDL_Renderer, and keeps the textures.
//
// The camera: world y is up; the view is 2 * camera_half_height world units high
// around camera_center, and as wide as the output's shape gives. Pixels per unit =
// output height / (2 * half height).
//
// Pictures are files under the assets folder. An SVG is rasterised at the size it
// is drawn at, rounded up to a multiple of 32 pixels on its longer side, so a zoom
// reloads it only every few pixels; a PNG is loaded as is. A picture that cannot be
// read draws a magenta and black checker and is reported once in the log.
// Before a frame is drawn, every SVG it needs that is not cached yet is rasterised
// at once on a few threads (a room's first frame needs dozens); the textures are
// then made on the calling thread, in drawing order.
//
// Fill: Horizontal origin 0 = from the left, 1 = from the right; Vertical origin
// 0 = from the bottom, 1 = from the top; Radial: clockwise from origin 0 = bottom,
// 1 = right, 2 = top, 3 = left.
//
// Text is centred vertically in its box and aligned by DrawCmd::align across it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/Render.hpp"

namespace engine {

class SdlText;

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);  // not owned
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears with list.clear and draws list.cmds in order (the list is sorted).
    void draw(const DrawList& list);

    // The texture for a picture drawn at px_w x px_h pixels (an SVG is rasterised
    // to cover that; a PNG ignores it). Never nullptr: a picture that cannot be
    // read gives the placeholder.
    SDL_Texture* texture(const std::string& image, float px_w, float px_h);
    SDL_Texture* placeholder() const { return placeholder_; }
    std::size_t cached_textures() const { return textures_.size(); }
    // How many pictures the last draw() rasterised together before drawing.
    std::size_t last_batch() const { return last_batch_; }
    SdlText& text() { return *text_; }

private:
    struct Corner {
        float x, y, u, v;  // local position, texture coordinate (v down)
    };
    void draw_cmd(const DrawCmd& c);
    void draw_quad(const Affine& m, SDL_Texture* tex, const Corner (&q)[4], SDL_Color col);
    void draw_radial(const DrawCmd& c, SDL_Texture* tex, float x0, float y0, float x1, float y1, SDL_Color col);
    void draw_triangles(const DrawCmd& c);
    bool copy_quad(const Vertex* v, SDL_Texture* tex, Color tint);  // v: 6 vertices a b c a c d
    void draw_text(const DrawCmd& c);
    bool set_clip(const DrawCmd& c);  // false: nothing of it is visible
    float screen_x(float wx) const { return half_w_ + (wx - cam_x_) * ppu_; }
    float screen_y(float wy) const { return half_h_ - (wy - cam_y_) * ppu_; }
    void evict();

    // A picture at a drawn size: its cache key and, for an SVG, the raster size.
    struct Want {
        std::string key;
        bool svg = false;
        int w = 0, h = 0;
    };
    Want want(const std::string& image, float px_w, float px_h) const;
    SDL_Texture* add(const std::string& image, const std::string& key, SDL_Surface* surf);  // takes surf
    void prefetch(const DrawList& list);
    bool clip_rect(const DrawCmd& c, int (&out)[4]) const;  // false: nothing of it is visible
    float sprite_px(const DrawCmd& c, bool height) const;
    float triangles_px(const DrawCmd& c) const;

    struct Entry {
        SDL_Texture* texture = nullptr;
        bool owned = true;
        std::uint64_t last_used = 0;
    };
    SDL_Renderer* r_;
    SDL_Texture* placeholder_ = nullptr;
    std::unique_ptr<SdlText> text_;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, std::string> svg_data_;  // file bytes, read once
    std::uint64_t frame_ = 0;
    std::size_t last_batch_ = 0;
    int out_w_ = 0, out_h_ = 0;
    float half_w_ = 0, half_h_ = 0, ppu_ = 1, cam_x_ = 0, cam_y_ = 0;
    bool clip_on_ = false;
    int clip_[4] = {0, 0, 0, 0};
    std::vector<SDL_Vertex> verts_;  // scratch for geometry
    bool software_ = false;          // the software renderer copies quads faster than it fills triangles
};

}  // namespace engine
