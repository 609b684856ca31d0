/*
 * Moves its node with the finger by keeping the offset measured when the drag began.
 */
#include "devtools/DemoDrag.hpp"

#include "engine/Registry.hpp"
#include "engine/Render.hpp"

namespace {
const bool registered = engine::register_component<DemoDrag>("DemoDrag");
}

void DemoDrag::on_begin_drag(const engine::PointerEvent& e) {
    dragging_ = true;
    // From where the press began: the drag starts only after a few pixels.
    engine::Camera* cam = engine::Camera::main();
    engine::Vec2 pressed = cam ? cam->screen_to_world(e.press_screen) : e.world;
    grab_ = node()->world_position().xy() - pressed;
}

void DemoDrag::on_drag(const engine::PointerEvent& e) {
    if (!dragging_) return;
    engine::Vec3 p = node()->world_position();
    engine::Vec2 to = e.world + grab_;
    // The node keeps its own z, so a drag does not change its depth.
    node()->set_world_position({to.x, to.y, p.z});
}

void DemoDrag::on_end_drag(const engine::PointerEvent& e) {
    // The release point counts as a last move, so this runs before dragging_ is cleared.
    on_drag(e);
    dragging_ = false;
}
