#include "room/Glide.hpp"

#include "engine/Engine.hpp"
#include "engine/Tween.hpp"

namespace tidy {

std::optional<engine::Vec3> Glide::Target::where() const {
    if (!follows_node_) return point_;
    if (engine::Node* n = node_.get()) return n->world_position();
    return std::nullopt;
}

engine::Routine Glide::Move(engine::NodeRef mover, Target target, Pace pace) {
    float t = 0;
    do {
        if (!pace.from) t += pace.step;  // a step at t = 0 would not move
        engine::Node* n = mover.get();
        std::optional<engine::Vec3> to = target.where();
        if (n && to) n->set_world_position(engine::lerp(pace.from ? *pace.from : n->world_position(), *to, t));
        if (pace.from) {
            t += pace.per_second * engine::Time::delta_time;
            co_await engine::end_of_frame();
        } else {
            co_await engine::wait_seconds(pace.wait);
        }
    } while (t < 1.0f);
}

void Glide::Wobble(engine::Node* node) {
    constexpr float kTurns = 3;  // there and back, three times
    engine::tween::wobble(node, kWobbleDegrees, kTurns, kWobbleSeconds);
}

}  // namespace tidy
