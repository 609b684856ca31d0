#include "room/Glow.hpp"

#include "engine/Render.hpp"

namespace tidy {
namespace {
const bool registered =
    engine::register_component<Glow>("Glow", [](engine::Fields<Glow>& f) { f.add("ActiveItem", &Glow::ActiveItem); });
}  // namespace

void Glow::start() {
    imgGlow = node()->get_component<engine::Drawable>();
    late_update();
}

bool Glow::showing() const { return imgGlow && imgGlow->enabled(); }

void Glow::SetShown(bool on) {
    if (imgGlow) imgGlow->set_enabled(on);
}

void Glow::late_update() {
    engine::Node* item = ActiveItem.get();
    // An item being removed this frame counts as gone.
    if (item && !item->destroying()) {
        SetShown(true);
        engine::Vec3 p = item->world_position();
        node()->set_world_position({p.x, p.y, node()->world_position().z});
    } else {
        SetShown(false);
    }
}

}  // namespace tidy
