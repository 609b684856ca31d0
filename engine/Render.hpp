#pragma once
// The rendering model: a camera, sprite renderers on named sorting layers, and the
// draw list the engine hands to the platform each frame.
//
// Draw order: sorting layer, then order within it, then depth (larger z is
// farther away and drawn first), then tree order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace engine {

// A picture: an image file under assets/ (SVG or PNG) and its size in world units
// (100 pixels per unit).
struct Sprite {
    std::string image;  // "art/rooms/room1.svg"; empty = no picture
    Vec2 size;          // world units
    Vec2 pivot{0.5f, 0.5f};
    bool empty() const { return image.empty(); }
    bool operator==(const Sprite&) const = default;
};

// Looks up an image's pixel size (SVG width/height, PNG header) and makes a Sprite.
Sprite load_sprite(const std::string& image);

struct ClipRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // world units
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

enum class DrawKind : std::uint8_t { Sprite, Text, Rect, Triangles };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial };
enum class TextAlign : std::uint8_t { Left, Center, Right };

struct Vertex {
    Vec2 pos;  // world
    Color color;
    Vec2 uv;
};

// A command's plain values; DrawCmd adds its buffers. Split so a reused command
// is reset with one assignment.
struct DrawParams {
    DrawKind kind = DrawKind::Sprite;
    Affine transform;  // local rectangle -> world
    Vec2 size;         // rectangle in local units, centred on pivot
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    float fill = 1;
    FillMethod fill_method = FillMethod::Horizontal;
    int fill_origin = 0;
    bool flip_x = false;
    float font_size = 0.4f;  // world units per line
    TextAlign align = TextAlign::Center;
    bool has_clip = false;
    ClipRect clip;
    // Sort key
    int sorting_layer = 0;
    int order = 0;
    float depth = 0;
    std::uint32_t tree_order = 0;
};

struct DrawCmd : DrawParams {
    std::string image;  // Sprite/Triangles
    std::string text;
    std::vector<Vertex> vertices;  // Triangles
};

struct DrawList {
    Color clear{0.95f, 0.93f, 0.88f, 1};
    Vec2 camera_center;
    float camera_half_height = 5;
    std::vector<DrawCmd> cmds;
    void sort();
    // Empties the list for a new frame, keeping the commands' storage to reuse.
    void begin();
    // A default command appended to cmds, in storage kept from the last frame,
    // so a frame's texts and image names need no new allocations.
    DrawCmd& add();

private:
    std::vector<DrawCmd> spare_;
    std::size_t next_spare_ = 0;
};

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
    static Camera* main();  // the active camera on the node tagged "MainCamera"
};

// Anything that draws adds its commands here during the render pass.
class Drawable : public Component {
public:
    virtual void collect(DrawList& out, const ClipRect* clip, float alpha) const = 0;
    // For hit testing and sorting: layer, order.
    virtual int draw_layer() const { return 0; }
    virtual int draw_order() const { return 0; }
};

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
