#include "engine/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/SdlText.hpp"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color to_sdl(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

// Big text sizes step a little, so a pop-up that scales in does not render its
// text again on every frame; small ones stay exact, where scaling would blur.
int quantize_text_px(float px) {
    int p = static_cast<int>(std::lround(px));
    if (p <= 64) return p;
    if (p <= 160) return (p + 3) / 4 * 4;
    return (p + 7) / 8 * 8;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool inside(const SDL_Rect& in, const SDL_Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}
SDL_Rect united(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
SDL_Rect intersected(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Adds r to a set of disjoint rectangles, merging it with those it meets (so no
// pixel is drawn twice); past a dozen, the two that waste least become one.
void add_rect(std::vector<SDL_Rect>& set, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (;;) {
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < set.size(); ++i) {
                if (overlaps(set[i], r)) {
                    r = united(r, set[i]);
                    set.erase(set.begin() + static_cast<std::ptrdiff_t>(i));
                    merged = true;
                    break;
                }
            }
        }
        constexpr std::size_t kMaxRects = 12;
        if (set.size() < kMaxRects) break;
        set.push_back(r);
        std::size_t bi = 0, bj = 1;
        long best = -1;
        for (std::size_t i = 0; i < set.size(); ++i)
            for (std::size_t j = i + 1; j < set.size(); ++j) {
                long waste = area(united(set[i], set[j])) - area(set[i]) - area(set[j]);
                if (best < 0 || waste < best) best = waste, bi = i, bj = j;
            }
        r = united(set[bi], set[bj]);
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(bj));
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(bi));
    }
    set.push_back(r);
}

// Pixels a drawing may touch: generous, as SDL rounds its own way.
SDL_Rect pixel_bounds(float x0, float y0, float x1, float y1) {
    constexpr float kMargin = 2;
    int a = static_cast<int>(std::floor(x0 - kMargin)), b = static_cast<int>(std::floor(y0 - kMargin));
    return {a, b, static_cast<int>(std::ceil(x1 + kMargin)) - a, static_cast<int>(std::ceil(y1 + kMargin)) - b};
}

std::uint64_t mix(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : r_(nullptr), textures_(nullptr), text_(std::make_unique<SdlText>()) {
    if (renderer) attach(renderer);
}

void SdlRenderer::attach(SDL_Renderer* renderer) {
    if (r_ || !renderer) return;
    r_ = renderer;
    textures_.attach(renderer);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    incremental_ = software_;
    full_ = true;
}

void SdlRenderer::set_incremental(bool on) {
    incremental_ = on;
    full_ = true;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, p] : prescaled_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    text_.reset();
}

void SdlRenderer::prepare(const DrawList& list, int out_w, int out_h) {
    if (!r_) {
        out_w_ = out_w;
        out_h_ = out_h;
    }
    set_view(list);
    collect_requests(list);
    textures_.prefetch(requests_);
    if (!r_) return;  // rasters only: no texture without a renderer
    for (const SdlTextures::Request& rq : requests_) textures_.get(*rq.image, rq.px_w, rq.px_h);
}

void SdlRenderer::set_view(const DrawList& list) {
    if (r_) SDL_GetRendererOutputSize(r_, &out_w_, &out_h_);
    half_w_ = static_cast<float>(out_w_) / 2;
    half_h_ = static_cast<float>(out_h_) / 2;
    ppu_ = static_cast<float>(out_h_) / (2 * std::max(list.camera_half_height, 1e-3f));
    cam_x_ = list.camera_center.x;
    cam_y_ = list.camera_center.y;
}

void SdlRenderer::prefetch(const DrawList& list) {
    collect_requests(list);
    textures_.prefetch(requests_);
}

void SdlRenderer::collect_requests(const DrawList& list) {
    // The same walk as drawing, so exactly the pictures drawing would load.
    requests_.clear();
    for (const DrawCmd& c : list.cmds) {
        if (c.image.empty()) continue;
        SdlTextures::Request rq{&c.image, 0, 0};
        int clip[4];
        if (c.kind == DrawKind::Sprite) {
            if (c.color.a <= 0 || c.fill <= 0 || c.size.x == 0 || c.size.y == 0) continue;
            rq.px_w = sprite_px(c, false);
            rq.px_h = sprite_px(c, true);
        } else if (c.kind == DrawKind::Triangles) {
            if (c.vertices.size() < 3 || c.color.a <= 0) continue;
            rq.px_w = rq.px_h = triangles_px(c);
        } else {
            continue;
        }
        if (c.has_clip && !clip_rect(c, clip)) continue;
        requests_.push_back(rq);
    }
}

SDL_BlendMode SdlRenderer::blend_mode(SDL_Texture* tex, bool solid) const {
    // An opaque picture drawn solid covers what is under it: blending is wasted work.
    return solid && textures_.opaque(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

SdlRenderer::Op SdlRenderer::copy_op(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                                     SDL_Color col) const {
    Op op;
    op.kind = Op::Copy;
    op.tex = tex;
    op.src = src;
    op.dst = dst;
    op.flip = flip;
    op.color = col;
    op.blend = blend_mode(tex, col.a == 255);
    return op;
}

SdlRenderer::Op SdlRenderer::geometry_op(SDL_Texture* tex) const {
    Op op;
    op.kind = Op::Geometry;
    op.tex = tex;
    op.blend = SDL_BLENDMODE_BLEND;
    return op;
}

void SdlRenderer::draw(const DrawList& list) {
    if (!r_) return;
    set_view(list);
    prefetch(list);

    SDL_RenderSetClipRect(r_, nullptr);
    sdl_clip_on_ = false;
    clip_on_ = false;
    SDL_Color bg = to_sdl(list.clear);
    bg.a = 255;
    frame_.clear();
    ++frame_no_;
    for (const DrawCmd& c : list.cmds) draw_cmd(c);
    draw_changes(bg);
    drop_unused_prescaled();
    apply_clip(false, {});
    clip_on_ = false;

    text_->end_frame();
    textures_.end_frame();
}

// Smaller scaled pictures are cheap to redraw whole.
constexpr long kPrescaleArea = 160 * 160;
// Well under the texture cache's keep: the picture a copy came from, drawn
// whenever the copy is, outlives it.
static_assert(static_cast<std::uint64_t>(SdlRenderer::kPrescaleKeepFrames) < SdlTextures::kKeepFrames);
constexpr long kPrescaleBytes = 32L << 20;

void SdlRenderer::use_prescaled(Op& op) {
    const int w = static_cast<int>(op.dst.w), h = static_cast<int>(op.dst.h);  // as SDL takes them
    if (op.flip || w <= 0 || h <= 0 || (w == op.src.w && h == op.src.h)) return;
    if (static_cast<long>(w) * h < kPrescaleArea) return;
    auto [at, fresh] = prescaled_.try_emplace(PrescaleKey{op.tex, op.src.x, op.src.y, op.src.w, op.src.h, w, h});
    Prescaled& p = at->second;
    // A size met once (a panel growing), or twice (and shrinking back), is drawn
    // scaled; one that holds from one frame to the next, or keeps coming back (a
    // pulse), gets its copy.
    const bool held = !fresh && (p.last_frame + 1 >= frame_no_ || ++p.returns >= 2);
    p.last_frame = frame_no_;
    if (!held) return;
    const long bytes = 4L * w * h;
    if (!p.tex) {
        if (prescaled_bytes_ + bytes > kPrescaleBytes) return;
        // The scaled copy SDL would draw, on its own: no tint.
        p.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!p.tex) return;
        prescaled_bytes_ += bytes;
        ++prescaled_made_;
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(op.tex, &mode);
        SDL_SetTextureScaleMode(p.tex, mode);
        SDL_Texture* before = SDL_GetRenderTarget(r_);
        SDL_SetRenderTarget(r_, p.tex);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        SDL_SetTextureColorMod(op.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(op.tex, 255);
        SDL_SetTextureBlendMode(op.tex, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, w, h};
        SDL_RenderCopy(r_, op.tex, &op.src, &whole);
        SDL_SetRenderTarget(r_, before);
        sdl_clip_on_ = false;  // a target change resets the clip
    }
    op.tex = p.tex;
    op.src = {0, 0, w, h};
    op.dst.w = static_cast<float>(w);
    op.dst.h = static_cast<float>(h);
}

std::size_t SdlRenderer::prescaled_held() const {
    return static_cast<std::size_t>(
        std::count_if(prescaled_.begin(), prescaled_.end(), [](const auto& e) { return e.second.tex != nullptr; }));
}

void SdlRenderer::drop_unused_prescaled() {
    for (auto it = prescaled_.begin(); it != prescaled_.end();) {
        if (frame_no_ - it->second.last_frame <= kPrescaleKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.tex) {
            SDL_DestroyTexture(it->second.tex);
            prescaled_bytes_ -= 4L * std::get<5>(it->first) * std::get<6>(it->first);
        }
        it = prescaled_.erase(it);
    }
}

void SdlRenderer::emit(Op op, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    // A copy goes on whole pixels, its edges rounded (the software renderer
    // would cut a fractional place itself, leaving a gap at the far edge): every
    // renderer draws it alike, pictures that meet still meet, and one breathing or
    // drifting by less than a pixel leaves the frame still, nothing drawn or
    // composited.
    if (op.kind == Op::Copy && !op.flip) {
        const float x0 = std::round(op.dst.x), y0 = std::round(op.dst.y);
        op.dst = {x0, y0, std::round(op.dst.x + op.dst.w) - x0, std::round(op.dst.y + op.dst.h) - y0};
    }
    // Drawn whole or in part, a frame draws it alike: from the copy.
    if (software_ && op.kind == Op::Copy) use_prescaled(op);
    op.clipped = clip_on_;
    if (clip_on_) op.clip = {clip_[0], clip_[1], clip_[2], clip_[3]};
    if (op.kind == Op::Geometry) {
        op.first = static_cast<std::uint32_t>(frame_.verts.size());
        op.count = static_cast<std::uint32_t>(nv);
        frame_.verts.insert(frame_.verts.end(), v, v + nv);
        op.first_index = static_cast<std::uint32_t>(frame_.index.size());
        op.indices = static_cast<std::uint32_t>(idx ? ni : 0);
        if (idx) frame_.index.insert(frame_.index.end(), idx, idx + ni);
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (int i = 1; i < nv; ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        op.bounds = pixel_bounds(x0, y0, x1, y1);
        op.exact = !software_;
    } else {
        op.bounds = pixel_bounds(op.dst.x, op.dst.y, op.dst.x + op.dst.w, op.dst.y + op.dst.h);
        // A 1:1 copy or a fill comes out the same under any clip; the software
        // renderer's scaled and flipped copies place their pixels from where the
        // clip begins (a GPU's do not: its clip only masks).
        op.exact = !software_ || op.kind == Op::Fill ||
                   (op.flip == 0 && static_cast<int>(op.dst.w) == op.src.w && static_cast<int>(op.dst.h) == op.src.h);
    }
    op.bounds = intersected(op.bounds, {0, 0, out_w_, out_h_});
    if (op.clipped) op.bounds = intersected(op.bounds, op.clip);
    if (op.bounds.w <= 0 || op.bounds.h <= 0) return;  // nothing of it shows
    std::uint64_t h = 14695981039346656037ull;
    h = mix(h, &op.kind, sizeof op.kind);
    h = mix(h, &op.tex, sizeof op.tex);
    h = mix(h, &op.bounds, sizeof op.bounds);
    h = mix(h, &op.dst, sizeof op.dst);
    h = mix(h, &op.color, sizeof op.color);
    if (op.kind == Op::Geometry) h = mix(h, v, sizeof(SDL_Vertex) * static_cast<std::size_t>(nv));
    op.hash = h;
    frame_.ops.push_back(op);
}

void SdlRenderer::apply_clip(bool on, const SDL_Rect& rc) {
    if (on == sdl_clip_on_ && (!on || std::memcmp(&rc, &sdl_clip_, sizeof rc) == 0)) return;
    SDL_RenderSetClipRect(r_, on ? &rc : nullptr);
    sdl_clip_on_ = on;
    sdl_clip_ = rc;
}

void SdlRenderer::run(const Frame& f, const Op& op, const SDL_Rect* within) {
    if (within) {
        SDL_Rect rc = op.clipped ? intersected(op.clip, *within) : *within;
        if (rc.w <= 0 || rc.h <= 0) return;
        apply_clip(true, rc);
    } else {
        apply_clip(op.clipped, op.clip);
    }
    switch (op.kind) {
        case Op::Fill:
            SDL_SetRenderDrawBlendMode(r_, op.blend);
            SDL_SetRenderDrawColor(r_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(r_, &op.dst);
            break;
        case Op::Copy:
            SDL_SetTextureColorMod(op.tex, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.tex, op.color.a);
            SDL_SetTextureBlendMode(op.tex, op.blend);
            if (op.flip)
                SDL_RenderCopyExF(r_, op.tex, &op.src, &op.dst, 0, nullptr, static_cast<SDL_RendererFlip>(op.flip));
            else
                SDL_RenderCopyF(r_, op.tex, &op.src, &op.dst);
            break;
        case Op::Geometry:
            if (op.tex) {
                // The vertex colour tints; the texture's own modulation must not add to it.
                SDL_SetTextureColorMod(op.tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.tex, 255);
                SDL_SetTextureBlendMode(op.tex, op.blend);
            }
            SDL_RenderGeometry(r_, op.tex, f.verts.data() + op.first, static_cast<int>(op.count),
                               op.indices ? f.index.data() + op.first_index : nullptr, static_cast<int>(op.indices));
            break;
    }
}

bool SdlRenderer::same(const Frame& a, const Op& x, const Frame& b, const Op& y) const {
    if (x.hash != y.hash || x.kind != y.kind || x.tex != y.tex || x.flip != y.flip || x.clipped != y.clipped ||
        x.blend != y.blend || x.count != y.count || x.indices != y.indices)
        return false;
    if (std::memcmp(&x.color, &y.color, sizeof x.color) || std::memcmp(&x.src, &y.src, sizeof x.src) ||
        std::memcmp(&x.dst, &y.dst, sizeof x.dst) || std::memcmp(&x.bounds, &y.bounds, sizeof x.bounds) ||
        (x.clipped && std::memcmp(&x.clip, &y.clip, sizeof x.clip)))
        return false;
    if (x.count && std::memcmp(a.verts.data() + x.first, b.verts.data() + y.first, sizeof(SDL_Vertex) * x.count))
        return false;
    if (x.indices &&
        std::memcmp(a.index.data() + x.first_index, b.index.data() + y.first_index, sizeof(int) * x.indices))
        return false;
    return true;
}

// Where this frame's drawing differs from the last one's: what either draws
// outside their longest common run of identical calls. Everywhere else the same
// calls touch each pixel in the same order, so it already holds this frame.
void SdlRenderer::find_damage(std::vector<SDL_Rect>& out) {
    const std::vector<Op>& a = last_.ops;
    const std::vector<Op>& b = frame_.ops;
    std::size_t lo = 0, n = a.size(), m = b.size();
    while (lo < n && lo < m && same(last_, a[lo], frame_, b[lo])) ++lo;
    while (n > lo && m > lo && same(last_, a[n - 1], frame_, b[m - 1])) --n, --m;
    kept_old_.assign(a.size(), 1);
    kept_new_.assign(b.size(), 1);
    for (std::size_t i = lo; i < n; ++i) kept_old_[i] = 0;
    for (std::size_t j = lo; j < m; ++j) kept_new_[j] = 0;
    const std::size_t rows = n - lo, cols = m - lo;
    constexpr std::size_t kMaxCells = 1 << 18;
    if (rows && cols && (rows + 1) * (cols + 1) <= kMaxCells) {
        const std::size_t w = cols + 1;
        lcs_.assign((rows + 1) * w, 0);
        for (std::size_t i = rows; i-- > 0;)
            for (std::size_t j = cols; j-- > 0;)
                lcs_[i * w + j] = same(last_, a[lo + i], frame_, b[lo + j])
                                      ? static_cast<std::uint16_t>(lcs_[(i + 1) * w + j + 1] + 1)
                                      : std::max(lcs_[(i + 1) * w + j], lcs_[i * w + j + 1]);
        for (std::size_t i = 0, j = 0; i < rows && j < cols;) {
            if (same(last_, a[lo + i], frame_, b[lo + j])) {
                kept_old_[lo + i] = kept_new_[lo + j] = 1;
                ++i, ++j;
            } else if (lcs_[(i + 1) * w + j] >= lcs_[i * w + j + 1]) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!kept_old_[i]) add_rect(out, a[i].bounds);
    for (std::size_t j = 0; j < b.size(); ++j)
        if (!kept_new_[j]) add_rect(out, b[j].bounds);
    // A call that is not exact under a clip is drawn whole or not at all.
    for (bool grew = !out.empty(); grew;) {
        grew = false;
        for (const Op& op : b) {
            if (op.exact) continue;
            bool meets = false, within = false;
            for (const SDL_Rect& r : out) {
                if (!overlaps(op.bounds, r)) continue;
                meets = true;
                within = within || inside(op.bounds, r);
            }
            if (meets && !within) {
                add_rect(out, op.bounds);
                grew = true;
            }
        }
    }
}

// The pixels an op sets whatever was under them, or an empty rect: a 1:1 copy of
// an opaque picture or a solid fill, on whole pixels.
SDL_Rect SdlRenderer::covered(const Op& op) const {
    const SDL_FRect& d = op.dst;
    auto whole = [](float v) { return std::floor(v) == v; };
    if (!whole(d.x) || !whole(d.y) || !whole(d.w) || !whole(d.h)) return {};
    const bool solid_copy = op.kind == Op::Copy && op.blend == SDL_BLENDMODE_NONE && op.flip == 0 &&
                            static_cast<int>(d.w) == op.src.w && static_cast<int>(d.h) == op.src.h;
    const bool solid_fill = op.kind == Op::Fill && (op.blend == SDL_BLENDMODE_NONE || op.color.a == 255);
    if (!solid_copy && !solid_fill) return {};
    SDL_Rect r =
        intersected({static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)},
                    {0, 0, out_w_, out_h_});
    return op.clipped ? intersected(r, op.clip) : r;
}

// Drops the calls wholly hidden under later solid ones (a full-window panel over
// a scene): they cost drawing time, and a hidden scaled one would make every
// change redraw the window.
void SdlRenderer::drop_hidden(std::vector<Op>& ops) {
    constexpr std::size_t kMaxCovers = 6;
    constexpr long kMinCover = 64L * 64;
    covers_.clear();
    hidden_.assign(ops.size(), 0);
    bool any = false;
    for (std::size_t i = ops.size(); i-- > 0;) {
        const Op& op = ops[i];
        if (std::any_of(covers_.begin(), covers_.end(), [&](const SDL_Rect& c) { return inside(op.bounds, c); })) {
            hidden_[i] = any = true;
            continue;
        }
        SDL_Rect c = covered(op);
        if (area(c) < kMinCover) continue;
        covers_.push_back(c);
        if (covers_.size() > kMaxCovers)
            covers_.erase(std::min_element(covers_.begin(), covers_.end(),
                                           [](const SDL_Rect& a, const SDL_Rect& b) { return area(a) < area(b); }));
    }
    if (!any) return;
    std::size_t k = 0;
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (!hidden_[i]) ops[k++] = ops[i];
    ops.resize(k);
}

bool SdlRenderer::same_frame() const {
    if (last_.ops.size() != frame_.ops.size()) return false;
    for (std::size_t i = 0; i < frame_.ops.size(); ++i)
        if (!same(last_, last_.ops[i], frame_, frame_.ops[i])) return false;
    return true;
}

void SdlRenderer::draw_changes(SDL_Color bg) {
    drop_hidden(frame_.ops);
    const bool whole = full_ || out_w_ != last_w_ || out_h_ != last_h_ || bg.r != last_bg_.r || bg.g != last_bg_.g ||
                       bg.b != last_bg_.b || (!incremental_ && !same_frame());
    damage_.clear();
    if (whole)
        damage_.push_back({0, 0, out_w_, out_h_});
    else if (incremental_)
        find_damage(damage_);
    if (!damage_.empty()) ++frames_drawn_;
    if (whole && !incremental_) {
        // A target that may have lost its pixels (a GPU's back buffer) is drawn whole.
        apply_clip(false, {});
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(r_);
        for (const Op& op : frame_.ops) run(frame_, op, nullptr);
    } else {
        for (const SDL_Rect& r : damage_) {
            apply_clip(true, r);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(r_, &r);
            for (const Op& op : frame_.ops)
                if (overlaps(op.bounds, r)) run(frame_, op, &r);
        }
    }
    if (whole)
        pending_full_ = true;
    else
        for (const SDL_Rect& r : damage_) add_rect(pending_damage_, r);  // a few at most, however long unshown
    std::swap(last_, frame_);
    full_ = false;
    last_w_ = out_w_;
    last_h_ = out_h_;
    last_bg_ = bg;
}

std::vector<SDL_Rect> SdlRenderer::take_damage() {
    std::vector<SDL_Rect> out;
    if (pending_full_)
        out.push_back({0, 0, out_w_, out_h_});
    else
        out.swap(pending_damage_);
    pending_full_ = false;
    pending_damage_.clear();
    return out;
}

bool SdlRenderer::clip_rect(const DrawCmd& c, int (&out)[4]) const {
    int x0 = static_cast<int>(std::lround(screen_x(c.clip.x0)));
    int x1 = static_cast<int>(std::lround(screen_x(c.clip.x1)));
    int y0 = static_cast<int>(std::lround(screen_y(c.clip.y1)));
    int y1 = static_cast<int>(std::lround(screen_y(c.clip.y0)));
    x0 = std::clamp(x0, 0, out_w_);
    x1 = std::clamp(x1, 0, out_w_);
    y0 = std::clamp(y0, 0, out_h_);
    y1 = std::clamp(y1, 0, out_h_);
    if (x1 <= x0 || y1 <= y0) return false;
    out[0] = x0;
    out[1] = y0;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
    return true;
}

bool SdlRenderer::set_clip(const DrawCmd& c) {
    clip_on_ = false;
    if (!c.has_clip) return true;
    if (!clip_rect(c, clip_)) return false;
    clip_on_ = true;
    return true;
}

float SdlRenderer::sprite_px(const DrawCmd& c, bool height) const {
    const Affine& m = c.transform;
    return height ? std::fabs(c.size.y) * std::hypot(m.c, m.d) * ppu_
                  : std::fabs(c.size.x) * std::hypot(m.a, m.b) * ppu_;
}

float SdlRenderer::triangles_px(const DrawCmd& c) const {
    // Rasterise for the biggest triangle drawn.
    std::size_t n = c.vertices.size() / 3 * 3;
    float ext = 0;
    for (std::size_t i = 0; i < n; i += 3) {
        const Vec2 &a = c.vertices[i].pos, &b = c.vertices[i + 1].pos, &d = c.vertices[i + 2].pos;
        ext = std::max({ext, std::max({a.x, b.x, d.x}) - std::min({a.x, b.x, d.x}),
                        std::max({a.y, b.y, d.y}) - std::min({a.y, b.y, d.y})});
    }
    return ext * ppu_;
}

void SdlRenderer::draw_cmd(const DrawCmd& c) {
    switch (c.kind) {
        case DrawKind::Text:
            draw_text(c);
            return;
        case DrawKind::Triangles:
            draw_triangles(c);
            return;
        case DrawKind::Sprite:
            if (c.image.empty()) return;
            break;
        case DrawKind::Rect:
            break;
    }
    if (c.color.a <= 0 || c.fill <= 0 || c.size.x == 0 || c.size.y == 0) return;
    if (!set_clip(c)) return;
    const Affine& m = c.transform;
    SDL_Texture* tex = nullptr;
    SDL_Color col = to_sdl(c.color);
    if (c.kind == DrawKind::Sprite) {
        tex = textures_.get(c.image, sprite_px(c, false), sprite_px(c, true));
        if (tex == textures_.placeholder()) col = {255, 255, 255, col.a};  // the checker stays visible under any tint
    }
    float w = c.size.x, h = c.size.y;
    float x0 = -c.pivot.x * w, y0 = -c.pivot.y * h, x1 = x0 + w, y1 = y0 + h;
    float fill = std::min(c.fill, 1.0f);
    if (fill < 1 && c.fill_method == FillMethod::Radial) {
        draw_radial(c, tex, x0, y0, x1, y1, col);
        return;
    }
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;  // at x0/x1 and at y0 (bottom) / y1 (top)
    if (fill < 1) {
        if (c.fill_method == FillMethod::Horizontal) {
            if (c.fill_origin == 1) {
                x0 = x1 - fill * w;
                u0 = 1 - fill;
            } else {
                x1 = x0 + fill * w;
                u1 = fill;
            }
        } else {
            if (c.fill_origin == 1) {
                y0 = y1 - fill * h;
                v0 = fill;
            } else {
                y1 = y0 + fill * h;
                v1 = 1 - fill;
            }
        }
    }
    if (c.flip_x) {
        u0 = 1 - u0;
        u1 = 1 - u1;
    }
    const Corner q[4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    draw_quad(m, tex, q, col);
}

void SdlRenderer::draw_quad(const Affine& m, SDL_Texture* tex, const Corner (&q)[4], SDL_Color col) {
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        // No rotation: a plain copy, which every renderer does fastest.
        float sx0 = screen_x(m.a * q[0].x + m.tx), sx1 = screen_x(m.a * q[2].x + m.tx);
        float sy0 = screen_y(m.d * q[0].y + m.ty), sy1 = screen_y(m.d * q[2].y + m.ty);
        SDL_FRect dst{std::min(sx0, sx1), std::min(sy0, sy1), std::fabs(sx1 - sx0), std::fabs(sy1 - sy0)};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!tex) {
            Op op;
            op.kind = Op::Fill;
            op.color = col;
            op.dst = dst;
            emit(op);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float u_left = m.a > 0 ? q[0].u : q[2].u, u_right = m.a > 0 ? q[2].u : q[0].u;
        float v_top = m.d > 0 ? q[2].v : q[0].v, v_bottom = m.d > 0 ? q[0].v : q[2].v;
        int flip = (u_left > u_right ? SDL_FLIP_HORIZONTAL : 0) | (v_top > v_bottom ? SDL_FLIP_VERTICAL : 0);
        int sx = static_cast<int>(std::lround(std::min(u_left, u_right) * static_cast<float>(tw)));
        int sy = static_cast<int>(std::lround(std::min(v_top, v_bottom) * static_cast<float>(th)));
        SDL_Rect src{sx, sy, static_cast<int>(std::lround(std::max(u_left, u_right) * static_cast<float>(tw))) - sx,
                     static_cast<int>(std::lround(std::max(v_top, v_bottom) * static_cast<float>(th))) - sy};
        if (src.w <= 0 || src.h <= 0) return;
        // Made for this size: copy it pixel for pixel, which the software renderer
        // does several times faster than a scaled copy.
        if (std::fabs(dst.w - static_cast<float>(src.w)) <= 1 && std::fabs(dst.h - static_cast<float>(src.h)) <= 1) {
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
        }
        emit(copy_op(tex, src, dst, flip, col));
        return;
    }
    // Rotated or sheared: two textured triangles.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = m.apply({q[i].x, q[i].y});
        v[i].position = {screen_x(w.x), screen_y(w.y)};
        v[i].color = col;
        v[i].tex_coord = {q[i].u, q[i].v};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    emit(geometry_op(tex), v, 4, idx, 6);  // the turned corners show what is under them
}

void SdlRenderer::draw_radial(const DrawCmd& c, SDL_Texture* tex, float x0, float y0, float x1, float y1,
                              SDL_Color col) {
    // A fan from the centre to points on the rectangle's edge: the sweep's start
    // and end, and every corner passed on the way, so the shape is exact.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    float sweep = std::clamp(c.fill, 0.0f, 1.0f) * 2 * kPi;
    float start = static_cast<float>(std::clamp(c.fill_origin, 0, 3)) * kPi / 2;
    std::vector<float> angles{0};
    for (int k = 0; k < 4; ++k) {
        float corner = kPi / 4 + static_cast<float>(k) * kPi / 2;
        if (corner > 0 && corner < sweep) angles.push_back(corner);
    }
    angles.push_back(sweep);
    const Affine& m = c.transform;
    verts_.clear();
    auto vertex = [&](float lx, float ly, float u, float v) {
        Vec2 w = m.apply({lx, ly});
        SDL_Vertex out;
        out.position = {screen_x(w.x), screen_y(w.y)};
        out.color = col;
        out.tex_coord = {c.flip_x ? 1 - u : u, v};
        return out;
    };
    SDL_Vertex centre = vertex(cx, cy, 0.5f, 0.5f);
    SDL_Vertex prev{};
    for (std::size_t i = 0; i < angles.size(); ++i) {
        float phi = angles[i] - start;
        float dx = -std::sin(phi), dy = -std::cos(phi);
        float k = std::max(std::fabs(dx), std::fabs(dy));
        float qx = dx / k, qy = dy / k;
        SDL_Vertex p = vertex(cx + qx * hw, cy + qy * hh, (qx + 1) / 2, (1 - qy) / 2);
        if (i > 0) {
            verts_.push_back(centre);
            verts_.push_back(prev);
            verts_.push_back(p);
        }
        prev = p;
    }
    if (!verts_.empty()) emit(geometry_op(tex), verts_.data(), static_cast<int>(verts_.size()));
}

void SdlRenderer::draw_triangles(const DrawCmd& c) {
    std::size_t n = c.vertices.size() / 3 * 3;
    if (n == 0 || c.color.a <= 0) return;
    if (!set_clip(c)) return;
    SDL_Texture* tex = nullptr;
    if (!c.image.empty()) {
        float px = triangles_px(c);
        tex = textures_.get(c.image, px, px);
    }
    verts_.clear();
    auto flush = [&] {
        if (verts_.empty()) return;
        emit(geometry_op(tex), verts_.data(), static_cast<int>(verts_.size()));
        verts_.clear();
    };
    for (std::size_t i = 0; i < n; i += 3) {
        // Particles come as upright quads (a b c a c d); the software renderer
        // copies those several times faster than it fills triangles.
        if (software_ && tex && i % 6 == 0 && i + 6 <= n) {
            flush();  // keep the drawing order
            if (copy_quad(&c.vertices[i], tex, c.color)) {
                i += 3;
                continue;
            }
        }
        for (std::size_t k = i; k < i + 3; ++k) {
            const Vertex& in = c.vertices[k];
            SDL_Vertex out;
            out.position = {screen_x(in.pos.x), screen_y(in.pos.y)};
            out.color = to_sdl(
                {in.color.r * c.color.r, in.color.g * c.color.g, in.color.b * c.color.b, in.color.a * c.color.a});
            out.tex_coord = {in.uv.x, in.uv.y};
            verts_.push_back(out);
        }
    }
    flush();
}

bool SdlRenderer::copy_quad(const Vertex* v, SDL_Texture* tex, Color tint) {
    auto same = [](const Vertex& p, const Vertex& q) { return p.pos == q.pos && p.uv == q.uv && p.color == q.color; };
    if (!same(v[3], v[0]) || !same(v[4], v[2])) return false;
    const Vertex* q[4] = {&v[0], &v[1], &v[2], &v[5]};
    if (!(q[1]->color == q[0]->color && q[2]->color == q[0]->color && q[3]->color == q[0]->color)) return false;
    float x0 = q[0]->pos.x, x1 = x0, y0 = q[0]->pos.y, y1 = y0;
    for (auto* p : q) {
        x0 = std::min(x0, p->pos.x);
        x1 = std::max(x1, p->pos.x);
        y0 = std::min(y0, p->pos.y);
        y1 = std::max(y1, p->pos.y);
    }
    if (!(x0 < x1 && y0 < y1)) return false;
    // Each corner once, and the texture upright with it: u follows x, v follows y.
    int corners = 0;
    float u_at[2] = {-1, -1}, v_at[2] = {-1, -1};  // [left, right], [bottom, top]
    for (auto* p : q) {
        bool right = p->pos.x == x1, top = p->pos.y == y1;
        if (!(right || p->pos.x == x0) || !(top || p->pos.y == y0)) return false;
        corners |= 1 << ((right ? 1 : 0) + (top ? 2 : 0));
        float& u = u_at[right ? 1 : 0];
        float& vv = v_at[top ? 1 : 0];
        if ((u >= 0 && u != p->uv.x) || (vv >= 0 && vv != p->uv.y)) return false;
        u = p->uv.x;
        vv = p->uv.y;
    }
    if (corners != 0xf) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    float ul = std::min(u_at[0], u_at[1]), ur = std::max(u_at[0], u_at[1]);
    float vt = std::min(v_at[0], v_at[1]), vb = std::max(v_at[0], v_at[1]);
    int sx = static_cast<int>(std::lround(ul * static_cast<float>(tw)));
    int sy = static_cast<int>(std::lround(vt * static_cast<float>(th)));
    SDL_Rect src{sx, sy, static_cast<int>(std::lround(ur * static_cast<float>(tw))) - sx,
                 static_cast<int>(std::lround(vb * static_cast<float>(th))) - sy};
    if (src.w <= 0 || src.h <= 0) return true;  // nothing to see, but handled
    SDL_FRect dst{screen_x(x0), screen_y(y1), (x1 - x0) * ppu_, (y1 - y0) * ppu_};
    int flip = (u_at[0] > u_at[1] ? SDL_FLIP_HORIZONTAL : 0) | (v_at[1] > v_at[0] ? SDL_FLIP_VERTICAL : 0);
    const Color& k = q[0]->color;
    SDL_Color col = to_sdl({k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a});
    emit(copy_op(tex, src, dst, flip, col));
    return true;
}

void SdlRenderer::draw_text(const DrawCmd& c) {
    if (c.text.empty() || c.color.a <= 0 || c.font_size <= 0) return;
    const Affine& m = c.transform;
    float base_px = c.font_size * std::hypot(m.c, m.d) * ppu_;
    if (base_px < 2) return;
    if (!set_clip(c)) return;
    int q = quantize_text_px(base_px);
    SdlText::Block b = text_->get(r_, c.text, q, out_h_, c.color, c.align);
    if (!b.texture) return;
    float per_px = c.font_size / static_cast<float>(q);  // local units per texture pixel
    float lw = static_cast<float>(b.w) * per_px, lh = static_cast<float>(b.h) * per_px;
    float x0 = -c.pivot.x * c.size.x, y0 = -c.pivot.y * c.size.y;
    float x1 = x0 + c.size.x, y1 = y0 + c.size.y;
    float tx = c.align == TextAlign::Left ? x0 : c.align == TextAlign::Right ? x1 - lw : (x0 + x1 - lw) / 2;
    float ty = (y0 + y1 - lh) / 2;
    const Corner quad[4] = {{tx, ty, 0, 1}, {tx + lw, ty, 1, 1}, {tx + lw, ty + lh, 1, 0}, {tx, ty + lh, 0, 0}};
    draw_quad(m, b.texture, quad, {255, 255, 255, to_byte(c.color.a)});
}

}  // namespace engine
