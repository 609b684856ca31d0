#pragma once
// The UI canvas. UI pieces are nodes placed in world units like everything else,
// so a UI element also has a world position; the canvas scales with the window's
// height because the camera keeps its world height.
#include <string>
#include <vector>

#include "engine/Render.hpp"

namespace engine {

// Gives its subtree a sorting layer and order (a nested canvas overrides).
class Canvas : public Component {
public:
    std::string sorting_layer = "UI";
    int order = 0;
    int layer_index() const { return layer_.index(sorting_layer); }
    std::string_view type_name() const override { return "Canvas"; }
    static const Canvas* of(const Node* n);  // nearest canvas above or on n
    static int default_layer_index();        // "UI", for pieces outside any canvas

private:
    SortingLayerRef layer_;
};

// Keeps a node at a point of the camera's view: anchor (0,0) bottom-left to
// (1,1) top-right, plus an offset in world units. For layouts that follow the
// window's width.
class UIAnchor : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;
    void awake() override { apply(); }
    void update() override { apply(); }
    void apply();
    std::string_view type_name() const override { return "UIAnchor"; }
};

// A rectangle on the canvas that draws and takes touches.
class Graphic : public Drawable {
public:
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    bool raycast_target = true;
    int draw_layer() const override;
    int draw_order() const override;
    bool contains_world(Vec2 p) const;
};

class Image : public Graphic {
public:
    Sprite sprite;
    float fill_amount = 1;
    FillMethod fill_method = FillMethod::Horizontal;
    int fill_origin = 0;
    bool preserve_aspect = false;
    // Size from the sprite when none is given.
    void awake() override;
    void set_sprite(const Sprite& s);
    void collect(DrawList& out, const ClipRect* clip, float alpha) const override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "Image"; }
};

// Rich text tags: <b>, <i>, <color=#rrggbb>, <size=N>.
class Text : public Graphic {
public:
    Text() { raycast_target = false; }
    std::string text;
    float font_size = 0.5f;  // world units per line
    TextAlign align = TextAlign::Center;
    void collect(DrawList& out, const ClipRect* clip, float alpha) const override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "Text"; }
};

// Click target that sends its handler names to nodes ("btnPlayClick" to "Main Camera").
class Button : public Component {
public:
    struct Target {
        NodeRef node;
        std::string method;
        MsgArg arg;
    };
    bool interactable = true;
    std::vector<Target> on_click;
    // Pressed look: darkens the node's Image while held.
    std::uint32_t pointer_mask() const override { return kPointerClick | kPointerDown | kPointerUp | kPointerExit; }
    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override;
    void on_pointer_exit(const PointerEvent&) override;
    void on_pointer_click(const PointerEvent&) override;
    void click();  // what a tap does, for scripts and tests
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "Button"; }
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

// A group with alpha. While blocking it stops every touch to the nodes drawn below
// it (a full-screen catch area); while not blocking, nothing inside it takes touches.
// While not interactable, the buttons inside it do not click.
class InputBlocker : public Component {
public:
    float alpha = 1;
    bool blocking = true;
    bool interactable = true;
    bool full_screen = true;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "InputBlocker"; }
};

// Clips the drawing (and the touches) of its subtree to its rectangle.
class Mask : public Component {
public:
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    ClipRect world_rect() const;
    std::string_view type_name() const override { return "Mask"; }
};

}  // namespace engine
