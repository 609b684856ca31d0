#pragma once
// What the engine hands the platform to draw each frame: a sorted list of plain
// commands in world units, and the camera that frames them. Nothing here knows
// nodes or components, so a platform's renderer needs only this header.
//
// Draw order: sorting layer, then order within it, then depth (larger z is
// farther away and drawn first), then tree order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.hpp"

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
    // Collected to make pictures ahead of their showing: every drawing as if
    // fully shown, faded-out and empty ones included.
    bool ahead = false;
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

}  // namespace engine
