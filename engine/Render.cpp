/*
 * Turns the node tree into a frame's list of draw commands and converts between screen pixels and
 * world units for the camera. build_draw_list copies the main camera's view into the list, walks
 * the engine's roots with one DrawPass and then sorts. The walk hands a clip rectangle and an
 * alpha down to the drawables, which append their own commands. Sprites get their layer number
 * from a cached lookup that goes stale when set_sorting_layers replaces the shared name list.
 */
#include "engine/Render.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {
std::vector<std::string>& layer_names() {
    static std::vector<std::string> names{"Default", "MOVE", "HINT", "UI", "TOOL", "POPUP"};
    return names;
}

}  // namespace

int sorting_layer_index(std::string_view name) {
    auto& names = layer_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Starts at 1 while a SortingLayerRef starts at 0, so a fresh reference does a real lookup on its
// first call.
static unsigned& layers_version() {
    static unsigned v = 1;
    return v;
}

const std::vector<std::string>& sorting_layers() { return layer_names(); }
// A name's position becomes its layer index. The version has to rise with the swap, or cached
// references would keep indices into the old list.
void set_sorting_layers(std::vector<std::string> names) {
    layer_names() = std::move(names);
    ++layers_version();
}

int SortingLayerRef::index(const std::string& name) const {
    if (version_ != layers_version() || name != name_) {
        name_ = name;
        // An unknown name gives -1, which max turns into 0.
        index_ = std::max(0, sorting_layer_index(name));
        version_ = layers_version();
    }
    return index_;
}

// --- Camera -----------------------------------------------------------------

Camera* Camera::main() {
    Engine* e = Engine::current();
    return e ? e->main_camera() : nullptr;
}

float Camera::view_half_height() const {
    Engine* e = try_engine();
    Vec2 s = e ? e->platform().screen_size() : Vec2{1280, 720};
    // The width rule needs a usable screen size. With half_height 5 and min_view_width 16, a
    // 1280x720 screen needs 8 * 720 / 1280 = 4.5 and keeps 5, while 720x1280 needs about 14.2 and
    // takes that.
    if (min_view_width <= 0 || s.x <= 0 || s.y <= 0) return half_height;
    return std::max(half_height, min_view_width / 2 * s.y / s.x);
}

float Camera::view_width() const {
    Engine* e = try_engine();
    Vec2 s = e ? e->platform().screen_size() : Vec2{1280, 720};
    float hh = view_half_height();
    // Without a positive screen height the aspect ratio falls back to 16:9.
    return s.y > 0 ? 2 * hh * s.x / s.y : 2 * hh * 16 / 9;
}

// Screen y grows downwards and world y upwards, hence the minus. On a 1280x720 screen with a view
// half height of 5, pixel (640, 0) lies 5 units straight above the camera.
Vec2 Camera::screen_to_world(Vec2 p) const {
    Vec2 s = engine().platform().screen_size();
    float upp = 2 * view_half_height() / s.y;  // world units per pixel
    Vec2 c = node()->world_position().xy();
    return {c.x + (p.x - s.x / 2) * upp, c.y - (p.y - s.y / 2) * upp};
}

// Inverse of screen_to_world; the scale and the y flip must stay matched between the two.
Vec2 Camera::world_to_screen(Vec2 w) const {
    Vec2 s = engine().platform().screen_size();
    float ppu = s.y / (2 * view_half_height());
    Vec2 c = node()->world_position().xy();
    return {s.x / 2 + (w.x - c.x) * ppu, s.y / 2 - (w.y - c.y) * ppu};
}

// --- The render pass ------------------------------------------------------------

namespace {
struct DrawPass {
    DrawList& out;
    std::uint32_t tree_counter = 0;
    bool everything = false;  // hidden nodes too, full alpha, no clips

    void collect(Node& n, const ClipRect* clip, float alpha) {
        if (!n.active_self() && !everything) return;
        if (!everything) n.tree_order = tree_counter++;  // pre-order: parents before children, siblings in order
        // The clip passed to the children may point at this local, which outlives the recursion
        // below.
        ClipRect own;
        bool draws = false;
        // Runs through the components before drawing, so a mask or blocker also affects drawables
        // listed ahead of it on the same node. Alphas multiply down the tree: 0.5 under 0.5 leaves
        // 0.25.
        for (auto& c : n.components()) {
            const std::uint8_t k = c->kinds();
            draws |= (k & kKindDrawable) != 0;
            if (everything) continue;
            if (k & kKindInputBlocker) alpha *= static_cast<InputBlocker*>(c.get())->alpha;
            if (auto* m = k & kKindMask ? static_cast<Mask*>(c.get()) : nullptr; m && m->enabled()) {
                own = m->world_rect();
                if (clip) {
                    own.x0 = std::max(own.x0, clip->x0);
                    own.y0 = std::max(own.y0, clip->y0);
                    own.x1 = std::min(own.x1, clip->x1);
                    own.y1 = std::min(own.y1, clip->y1);
                }
                clip = &own;
            }
        }
        if (draws)
            for (auto& c : n.components())
                if (c->kinds() & kKindDrawable && c->enabled())
                    static_cast<Drawable*>(c.get())->collect(out, clip, alpha);
        for (auto& ch : n.children()) collect(*ch, clip, alpha);
    }
};
}  // namespace

void build_draw_list(const Engine& engine, DrawList& out) {
    out.begin();
    if (Camera* cam = engine.main_camera()) {
        out.camera_center = cam->node()->world_position().xy();
        out.camera_half_height = cam->view_half_height();
        out.clear = cam->background;
    }
    // One pass serves the roots in turn, so the tree numbers keep rising from one root to the
    // next.
    DrawPass pass{out};
    engine.for_each_root([&](Node& r) { pass.collect(r, nullptr, 1.0f); });
    out.sort();
}

void collect_subtree(Node& root, DrawList& out) {
    if (Camera* cam = Camera::main()) {
        out.camera_center = cam->node()->world_position().xy();
        out.camera_half_height = cam->view_half_height();
    }
    // Drawables read this flag to ignore fading. The list is neither begun nor sorted here; that
    // is left to the caller.
    out.ahead = true;
    DrawPass pass{out};
    pass.everything = true;
    pass.collect(root, nullptr, 1.0f);
}

// --- SpriteRenderer -------------------------------------------------------------

int SpriteRenderer::draw_layer() const { return layer_.index(sorting_layer); }

void SpriteRenderer::collect(DrawList& out, const ClipRect* clip, float alpha) const {
    if (sprite.empty() || (color.a * alpha <= 0 && !out.ahead)) return;
    DrawCmd& cmd = out.add();
    cmd.kind = DrawKind::Sprite;
    cmd.image = sprite.image;
    cmd.transform = node()->world_matrix();
    cmd.size = sprite.size;
    cmd.pivot = sprite.pivot;
    cmd.color = color;
    cmd.color.a = out.ahead ? 1 : cmd.color.a * alpha;
    cmd.flip_x = flip_x;
    if (clip) {
        cmd.has_clip = true;
        // Copied by value, because the pointer leads to a rectangle on the render pass's stack.
        cmd.clip = *clip;
    }
    cmd.sorting_layer = draw_layer();
    cmd.order = order;
    cmd.depth = node()->world_z();
    cmd.tree_order = node()->tree_order;
}

void SpriteRenderer::dump(nlohmann::json& out) const {
    out["sprite"] = sprite.image;
    out["color"] = {color.r, color.g, color.b};
    out["alpha"] = color.a;
    out["sorting_layer"] = sorting_layer;
    out["order"] = order;
    out["enabled"] = enabled();
}

}  // namespace engine
