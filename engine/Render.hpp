#pragma once
// The rendering model: a camera, sprite renderers on named sorting layers, and
// the pass that turns the tree into the frame's draw list (engine/Draw.hpp).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Draw.hpp"

namespace engine {

// Sorting layers by name, in draw order; read from assets/data/sorting_layers.json.
int sorting_layer_index(std::string_view name);  // -1 when unknown
const std::vector<std::string>& sorting_layers();
void set_sorting_layers(std::vector<std::string> names);

// A layer's index by name, looked up again only when the name or the layer list
// changes: drawing asks for it for every sprite every frame.
class SortingLayerRef {
public:
    int index(const std::string& name) const;  // unknown names: 0, the first layer

private:
    mutable std::string name_;
    mutable int index_ = 0;
    mutable unsigned version_ = 0;
};

class Camera : public Component {
public:
    float half_height = 5;
    // The narrowest view in world units (0: none). A window narrower than that
    // keeps this width and shows more height instead, so nothing at the sides
    // of the play area is ever cut off.
    float min_view_width = 0;
    Color background{0.95f, 0.93f, 0.88f, 1};
    // Half the height the view shows on this screen.
    float view_half_height() const;
    // Conversions use the platform's screen size.
    Vec2 screen_to_world(Vec2 screen) const;
    Vec2 world_to_screen(Vec2 world) const;
    float view_width() const;  // world units
    std::string_view type_name() const override { return "Camera"; }
    // The running engine's main camera (Engine::main_camera()), for code with
    // no engine at hand; nullptr when there is none.
    static Camera* main();
};

// Anything that draws adds its commands here during the render pass.
class Drawable : public Component {
public:
    virtual void collect(DrawList& out, const ClipRect* clip, float alpha) const = 0;
    // For hit testing and sorting: layer, order.
    virtual int draw_layer() const { return 0; }
    virtual int draw_order() const { return 0; }
};

class Engine;

// The render pass: every enabled drawable below the engine's active roots, in
// tree order, clipped by masks and faded by input blockers above it; sorted.
// Also numbers the nodes' tree order, which hit testing reads.
void build_draw_list(const Engine& engine, DrawList& out);
// The commands drawing root's subtree would make if all of it were shown: hidden
// nodes included, at full alpha and fill, unclipped. Leaves the tree order alone.
void collect_subtree(Node& root, DrawList& out);

class SpriteRenderer : public Drawable {
public:
    Sprite sprite;
    Color color;
    std::string sorting_layer = "Default";
    int order = 0;
    bool flip_x = false;
    void collect(DrawList& out, const ClipRect* clip, float alpha) const override;
    int draw_layer() const override;
    int draw_order() const override { return order; }
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "SpriteRenderer"; }

private:
    SortingLayerRef layer_;
};

}  // namespace engine
