#pragma once
// 2D colliders on named layers and the circle overlap query.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace engine {

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Vec2 size{1, 1};  // box, in the node's local units
    Vec2 offset;
    float radius = 0.5f;  // circle, in local units (scaled by the larger axis)
    void awake() override;
    void on_destroy() override;
    bool overlaps_circle(Vec2 center, float r) const;
    bool contains(Vec2 world_point) const;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "Collider2D"; }
    std::uint64_t serial() const { return serial_; }

private:
    std::uint64_t serial_ = 0;
};

namespace physics {
// Layer names by index, from assets/data/physics_layers.json.
int layer_index(std::string_view name);  // -1 when unknown
const std::string& layer_name(int index);
void set_layers(std::vector<std::string> names);
std::uint32_t layer_mask(std::initializer_list<std::string_view> names);

// Every enabled collider on an active node whose layer is in the mask and that
// overlaps the circle (touching counts), in creation order.
std::vector<Collider2D*> overlap_circle_all(Vec2 center, float radius, std::uint32_t mask);
const std::vector<Collider2D*>& all_colliders();
}  // namespace physics

}  // namespace engine
