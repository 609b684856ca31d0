#include "engine/UI.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"

namespace engine {

const Canvas* Canvas::of(const Node* n) {
    for (; n; n = n->parent())
        for (auto& c : n->components())
            if (c->kinds() & kKindCanvas) return static_cast<const Canvas*>(c.get());
    return nullptr;
}

void UIAnchor::apply() {
    Engine* e = try_engine();
    Camera* cam = e ? e->main_camera() : nullptr;
    if (!cam || !node()) return;
    Vec2 c = cam->node()->world_position().xy();
    float w = cam->view_width(), h = 2 * cam->view_half_height();
    Vec3 p = node()->world_position();
    node()->set_world_position({c.x - w / 2 + anchor.x * w + offset.x, c.y - h / 2 + anchor.y * h + offset.y, p.z});
}

int Canvas::default_layer_index() {
    static const std::string ui = "UI";
    static SortingLayerRef ref;
    return ref.index(ui);
}

int Graphic::draw_layer() const {
    const Canvas* c = Canvas::of(node());
    return c ? c->layer_index() : Canvas::default_layer_index();
}

int Graphic::draw_order() const {
    const Canvas* c = Canvas::of(node());
    return c ? c->order : 0;
}

bool Graphic::contains_world(Vec2 p) const {
    Vec2 l = node()->world_matrix().inverse().apply(p);
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    return l.x >= x0 && l.x <= x0 + size.x && l.y >= y0 && l.y <= y0 + size.y;
}

static DrawCmd& graphic_cmd(DrawList& out, const Graphic& g, const ClipRect* clip, float alpha) {
    DrawCmd& cmd = out.add();
    cmd.transform = g.node()->world_matrix();
    cmd.size = g.size;
    cmd.pivot = g.pivot;
    cmd.color = g.color;
    cmd.color.a = out.ahead ? 1 : cmd.color.a * alpha;
    if (clip) {
        cmd.has_clip = true;
        cmd.clip = *clip;
    }
    cmd.sorting_layer = g.draw_layer();
    cmd.order = g.draw_order();
    cmd.depth = 0;  // the canvas is flat: tree order decides
    cmd.tree_order = g.node()->tree_order;
    return cmd;
}

void Image::awake() {
    if (!sprite.empty() && (size.x <= 0 || size.y <= 0)) size = sprite.size;
}

void Image::set_sprite(const Sprite& s) { sprite = s; }

void Image::collect(DrawList& out, const ClipRect* clip, float alpha) const {
    if ((color.a * alpha <= 0 || fill_amount <= 0) && !out.ahead) return;
    DrawCmd& cmd = graphic_cmd(out, *this, clip, alpha);
    cmd.kind = sprite.empty() ? DrawKind::Rect : DrawKind::Sprite;
    cmd.image = sprite.image;
    cmd.fill = out.ahead ? 1 : std::clamp(fill_amount, 0.0f, 1.0f);
    cmd.fill_method = fill_method;
    cmd.fill_origin = fill_origin;
    if (preserve_aspect && !sprite.empty() && sprite.size.x > 0 && sprite.size.y > 0) {
        float k = std::min(size.x / sprite.size.x, size.y / sprite.size.y);
        cmd.size = sprite.size * k;
    }
}

void Image::dump(nlohmann::json& out) const {
    out["sprite"] = sprite.image;
    out["color"] = {color.r, color.g, color.b};
    out["alpha"] = color.a;
    out["fill_amount"] = fill_amount;
    out["enabled"] = enabled();
    auto* c = Canvas::of(node());
    out["sorting_layer"] = c ? c->sorting_layer : "UI";
    out["order"] = draw_order();
}

void Text::collect(DrawList& out, const ClipRect* clip, float alpha) const {
    if (text.empty() || (color.a * alpha <= 0 && !out.ahead)) return;
    DrawCmd& cmd = graphic_cmd(out, *this, clip, alpha);
    cmd.kind = DrawKind::Text;
    cmd.text = text;
    cmd.font_size = font_size;
    cmd.align = align;
}

void Text::dump(nlohmann::json& out) const {
    out["text"] = text;
    out["color"] = {color.r, color.g, color.b};
    out["alpha"] = color.a;
    out["enabled"] = enabled();
}

// A group that is not interactable turns off every button inside it.
static bool groups_interactable(const Node* n) {
    for (; n; n = n->parent())
        for (auto& c : n->components())
            if (c->kinds() & kKindInputBlocker && !static_cast<const InputBlocker*>(c.get())->interactable)
                return false;
    return true;
}

void Button::on_pointer_down(const PointerEvent&) { pressed_ = interactable && groups_interactable(node()); }
void Button::on_pointer_up(const PointerEvent&) { pressed_ = false; }
void Button::on_pointer_exit(const PointerEvent&) { pressed_ = false; }
void Button::on_pointer_click(const PointerEvent&) { click(); }

void Button::click() {
    if (!interactable || !active_and_enabled() || !groups_interactable(node())) return;
    // Copy: a handler may load a scene or destroy this button.
    auto targets = on_click;
    for (auto& t : targets)
        if (Node* n = t.node.get()) n->send_message(t.method, t.arg);
}

void Button::dump(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["enabled"] = enabled();
}

void InputBlocker::dump(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["blocking"] = blocking;
    out["interactable"] = interactable;
}

ClipRect Mask::world_rect() const {
    Affine m = node()->world_matrix();
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    Vec2 a = m.apply({x0, y0}), b = m.apply({x0 + size.x, y0 + size.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace engine
