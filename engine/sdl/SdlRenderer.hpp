#pragma once
// Draws the engine's DrawList with an SDL_Renderer; the pictures' textures come
// from SdlTextures.
//
// The camera: world y is up; the view is 2 * camera_half_height world units high
// around camera_center, and as wide as the output's shape gives. Pixels per unit =
// output height / (2 * half height).
//
// Fill: Horizontal origin 0 = from the left, 1 = from the right; Vertical origin
// 0 = from the bottom, 1 = from the top; Radial: clockwise from origin 0 = bottom,
// 1 = right, 2 = top, 3 = left.
//
// Text is centred vertically in its box and aligned by DrawCmd::align across it.
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/Draw.hpp"
#include "engine/sdl/SdlTextures.hpp"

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
    // Makes every picture these commands need at the size they give, and marks
    // them used, without drawing.
    void prepare(const DrawList& list);

    SdlTextures& textures() { return textures_; }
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
    void blend_mode(SDL_Texture* tex, bool solid);  // solid: drawn with full alpha, no turned corners
    bool set_clip(const DrawCmd& c);                // false: nothing of it is visible
    float screen_x(float wx) const { return half_w_ + (wx - cam_x_) * ppu_; }
    float screen_y(float wy) const { return half_h_ - (wy - cam_y_) * ppu_; }

    void prefetch(const DrawList& list);
    void collect_requests(const DrawList& list);
    void set_view(const DrawList& list);
    bool clip_rect(const DrawCmd& c, int (&out)[4]) const;  // false: nothing of it is visible
    float sprite_px(const DrawCmd& c, bool height) const;
    float triangles_px(const DrawCmd& c) const;

    SDL_Renderer* r_;
    SdlTextures textures_;
    std::unique_ptr<SdlText> text_;
    std::vector<SdlTextures::Request> requests_;  // scratch for prefetch
    int out_w_ = 0, out_h_ = 0;
    float half_w_ = 0, half_h_ = 0, ppu_ = 1, cam_x_ = 0, cam_y_ = 0;
    bool clip_on_ = false;
    int clip_[4] = {0, 0, 0, 0};
    std::vector<SDL_Vertex> verts_;  // scratch for geometry
    bool software_ = false;          // the software renderer copies quads faster than it fills triangles
};

}  // namespace engine
