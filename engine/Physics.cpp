/*
 * Keeps a shared list of live colliders and answers circle queries by testing each in turn.
 * awake() adds a collider and on_destroy() removes it, which keeps the raw pointers in the list
 * from outliving their objects. A query filters on state and layer bit first, then does the
 * geometry in the collider's unrotated frame. A second shared table gives layer names their index,
 * which is also their bit in a mask.
 */
#include "engine/Physics.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
std::vector<std::string>& names() {
    // The empty entry holds its index open, so the names after it keep their numbers.
    static std::vector<std::string> n{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return n;
}
std::vector<Collider2D*>& colliders() {
    static std::vector<Collider2D*> c;
    return c;
}
// Starts at 1, so serial 0 means awake() has not run.
std::uint64_t next_serial = 1;
}  // namespace

void Collider2D::awake() {
    serial_ = next_serial++;
    colliders().push_back(this);  // serials grow, so the list stays in creation order
}

void Collider2D::on_destroy() { std::erase(colliders(), this); }

// The collider's shape in its node's frame, scale applied, rotation undone.
static Vec2 to_local_unscaled(const Node& n, Vec2 world, Vec3& scale) {
    Vec3 wp = n.world_position();
    // Turning by the negated angle undoes the node's rotation: on a node turned 90 degrees, a
    // world offset of (0, 2) comes back as (2, 0). Scale is handed back rather than divided out,
    // so distances stay in world units and the query radius needs no conversion.
    float r = -n.world_rotation() * kDegToRad;
    Vec2 d = world - wp.xy();
    scale = n.lossy_scale();
    return {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
}

bool Collider2D::overlaps_circle(Vec2 center, float r) const {
    Vec3 s;
    Vec2 p = to_local_unscaled(*node(), center, s);
    // The offset keeps the sign of the scale, so a mirrored node mirrors it too, while the extents
    // below use absolute values.
    Vec2 off{offset.x * s.x, offset.y * s.y};
    p = p - off;
    if (shape == Shape::Circle) {
        float rad = radius * std::max(std::fabs(s.x), std::fabs(s.y));
        return p.length() <= rad + r;
    }
    float hx = std::fabs(size.x * s.x) / 2, hy = std::fabs(size.y * s.y) / 2;
    // The box point nearest the circle's centre. With half extents 1 and p (4, 1) it is (1, 1), so
    // a radius of 3 just touches. A centre inside the box gives distance 0.
    float cx = std::clamp(p.x, -hx, hx), cy = std::clamp(p.y, -hy, hy);
    return (p - Vec2{cx, cy}).length() <= r;
}

bool Collider2D::contains(Vec2 world_point) const { return overlaps_circle(world_point, 0); }

void Collider2D::dump(nlohmann::json& out) const {
    out["enabled"] = enabled();
    out["layer"] = physics::layer_name(node()->layer);
}

namespace physics {

// The first of duplicate names wins. An empty name is never found, even though the table may hold
// empty slots.
int layer_index(std::string_view name) {
    auto& n = names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (!n[i].empty() && n[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& layer_name(int index) {
    // Static because a reference to it is returned for an index out of range.
    static const std::string none;
    auto& n = names();
    return index >= 0 && static_cast<std::size_t>(index) < n.size() ? n[index] : none;
}

void set_layers(std::vector<std::string> n) {
    // A layer mask has 32 bits, so later names could not be selected.
    if (n.size() > 32) n.resize(32);
    names() = std::move(n);
}

std::uint32_t layer_mask(std::initializer_list<std::string_view> list) {
    std::uint32_t m = 0;
    for (auto name : list) {
        int i = layer_index(name);
        // Unknown names add no bit. With the default table, "Default" and "UI" give 1 | 32 = 33.
        if (i >= 0) m |= 1u << i;
    }
    return m;
}

std::vector<Collider2D*> overlap_circle_all(Vec2 center, float radius, std::uint32_t mask) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders()) {
        Node* n = c->node();
        if (!c->enabled() || !n || n->destroying() || !n->active_in_hierarchy()) continue;
        // The range is tested before the shift, which is undefined for negative counts or counts
        // above 31.
        if (n->layer < 0 || n->layer > 31 || !(mask & (1u << n->layer))) continue;
        if (c->overlaps_circle(center, radius)) out.push_back(c);
    }
    return out;
}

const std::vector<Collider2D*>& all_colliders() { return colliders(); }

}  // namespace physics
}  // namespace engine
