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
//
// Each frame's SDL drawing calls are recorded and compared with the last frame's.
// A frame whose calls are all the same draws nothing at all, and take_damage()
// then says so, so the frame is not presented either: a still screen costs no
// drawing, whatever made it still (every kind of change to what shows, a resize,
// a picture made sharper, reaches the calls). Calls wholly under a later solid
// one are left out.
//
// Incremental drawing (the software renderer, whose target keeps its pixels from
// one frame to the next): only the areas where the calls differ are drawn again,
// clipped to those areas. The pixels come out the same as a full redraw;
// take_damage() says which areas the frame changed, for presenting only those.
// Otherwise (a GPU's back buffer) a frame that changed is drawn whole. A big picture drawn scaled (a backdrop
// stretched to the window) is drawn from a copy made at its drawn size once it
// keeps that size: a scaled copy cannot be redrawn in part, so anything moving
// over it would redraw it, and the window, whole.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "engine/Draw.hpp"
#include "engine/sdl/SdlTextures.hpp"

namespace engine {

class SdlText;

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);  // not owned; nullptr: attach() one before drawing
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The renderer to draw with, once, when there was none at the start.
    void attach(SDL_Renderer* renderer);
    // Clears with list.clear and draws list.cmds in order (the list is sorted).
    void draw(const DrawList& list);
    // Makes every picture these commands need at the size they give, and marks
    // them used, without drawing. With no renderer yet, rasterises them for an
    // output of out_w x out_h pixels, the textures coming once one is attached.
    void prepare(const DrawList& list, int out_w = 0, int out_h = 0);

    SdlTextures& textures() { return textures_; }
    SdlText& text() { return *text_; }

    // On by default with the software renderer; off: a frame that changed is drawn whole.
    void set_incremental(bool on);
    bool incremental() const { return incremental_; }
    // The next frame is drawn whole (the target lost its pixels, or a window must
    // be shown whole again).
    void invalidate() { full_ = true; }
    // Where the frames drawn since the last call changed the target: disjoint
    // rectangles, none when nothing changed. Drawn whole: the whole output.
    std::vector<SDL_Rect> take_damage();
    // Frames that changed something, so far: a still screen adds none.
    long frames_drawn() const { return frames_drawn_; }
    // Scaled pictures kept at their drawn size (software renderer): made so far,
    // and held now. A picture that breathes comes back to each of its sizes
    // within its loop, so a copy is kept this many frames unused.
    static constexpr long kPrescaleKeepFrames = 240;
    long prescaled_made() const { return prescaled_made_; }
    std::size_t prescaled_held() const;
    // The output's size when the last frame was drawn, in pixels.
    int output_width() const { return out_w_; }
    int output_height() const { return out_h_; }

private:
    // One SDL drawing call and the state it is made with.
    struct Op {
        enum Kind : std::uint8_t { Fill, Copy, Geometry } kind = Fill;
        int flip = 0;
        bool clipped = false;
        bool exact = true;  // drawn under a smaller clip, its pixels inside it stay the same
        SDL_Color color{};  // fill colour, or the texture's colour and alpha modulation
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Texture* tex = nullptr;
        SDL_Rect src{}, clip{}, bounds{};  // bounds: what it may touch, in output pixels
        SDL_FRect dst{};
        std::uint32_t first = 0, count = 0;          // vertices in the frame's vertex store
        std::uint32_t first_index = 0, indices = 0;  // 0 indices: plain triangles
        std::uint64_t hash = 0;
    };
    struct Frame {
        std::vector<Op> ops;
        std::vector<SDL_Vertex> verts;
        std::vector<int> index;
        void clear() {
            ops.clear();
            verts.clear();
            index.clear();
        }
    };
    Op copy_op(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, SDL_Color col) const;
    Op geometry_op(SDL_Texture* tex) const;
    void emit(Op op, const SDL_Vertex* v = nullptr, int nv = 0, const int* idx = nullptr, int ni = 0);
    void use_prescaled(Op& op);
    void drop_unused_prescaled();
    void run(const Frame& f, const Op& op, const SDL_Rect* within);
    void apply_clip(bool on, const SDL_Rect& rc);
    bool same(const Frame& a, const Op& x, const Frame& b, const Op& y) const;
    void find_damage(std::vector<SDL_Rect>& out);
    SDL_Rect covered(const Op& op) const;
    void drop_hidden(std::vector<Op>& ops);
    bool same_frame() const;  // this frame's calls are the last one's
    void draw_changes(SDL_Color bg);
    struct Corner {
        float x, y, u, v;  // local position, texture coordinate (v down)
    };
    void draw_cmd(const DrawCmd& c);
    void draw_quad(const Affine& m, SDL_Texture* tex, const Corner (&q)[4], SDL_Color col);
    void draw_radial(const DrawCmd& c, SDL_Texture* tex, float x0, float y0, float x1, float y1, SDL_Color col);
    void draw_triangles(const DrawCmd& c);
    bool copy_quad(const Vertex* v, SDL_Texture* tex, Color tint);  // v: 6 vertices a b c a c d
    void draw_text(const DrawCmd& c);
    SDL_BlendMode blend_mode(SDL_Texture* tex, bool solid) const;  // solid: drawn with full alpha, no turned corners
    bool set_clip(const DrawCmd& c);                               // false: nothing of it is visible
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
    bool clip_on_ = false;  // the command being drawn has a clip
    int clip_[4] = {0, 0, 0, 0};
    bool sdl_clip_on_ = false;  // what the renderer is set to
    SDL_Rect sdl_clip_{};
    bool incremental_ = false, full_ = true;
    long frames_drawn_ = 0;
    Frame frame_, last_;
    SDL_Color last_bg_{};
    int last_w_ = 0, last_h_ = 0;
    std::vector<SDL_Rect> damage_, pending_damage_;
    bool pending_full_ = false;
    std::vector<std::uint16_t> lcs_;  // scratch for comparing frames
    std::vector<char> kept_old_, kept_new_, hidden_;
    std::vector<SDL_Rect> covers_;
    std::vector<SDL_Vertex> verts_;  // scratch for geometry
    // Scaled pictures made at their drawn size: picture, source rectangle, size.
    using PrescaleKey = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    struct Prescaled {
        SDL_Texture* tex = nullptr;  // made once the size holds or keeps coming back
        long last_frame = 0;
        int returns = 0;  // times met again after frames without it
    };
    std::map<PrescaleKey, Prescaled> prescaled_;
    long prescaled_bytes_ = 0;  // of the copies held
    long prescaled_made_ = 0;
    long frame_no_ = 0;
    bool software_ = false;          // the software renderer copies quads faster than it fills triangles
};

}  // namespace engine
