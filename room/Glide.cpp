#include "room/Glide.hpp"

#include <cmath>

#include "engine/Engine.hpp"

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

engine::Routine Glide::Wobble(engine::NodeRef node) {
    engine::Node* n = node.get();
    if (!n) co_return;
    const float base = n->local_rotation;
    constexpr float kTurns = 3;  // there and back, three times
    for (float t = 0; t < kWobbleSeconds; t += engine::Time::delta_time) {
        n = node.get();
        if (!n) co_return;
        const float fade = 1 - t / kWobbleSeconds;
        n->local_rotation = base + kWobbleDegrees * fade * std::sin(2 * 3.14159265f * kTurns * t / kWobbleSeconds);
        co_await engine::next_frame();
    }
    if ((n = node.get())) n->local_rotation = base;
}

}  // namespace tidy
