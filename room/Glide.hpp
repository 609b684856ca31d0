#pragma once
// Glide: an object moving towards a target while its progress t goes from 0 to 1,
// one step per wait. The callers give the steps and waits; they land the object
// themselves, since some check the target first.
#include <optional>

#include "engine/Math.hpp"
#include "engine/Node.hpp"
#include "engine/Routine.hpp"

namespace tidy {

class Glide {
public:
    // A fixed point, or a node followed while it lives (a step without it moves nothing).
    class Target {
    public:
        Target(engine::Vec3 point) : point_(point) {}                                  // NOLINT: implicit on purpose
        Target(engine::NodeRef node) : node_(std::move(node)), follows_node_(true) {}  // NOLINT
        std::optional<engine::Vec3> where() const;

    private:
        engine::Vec3 point_;
        engine::NodeRef node_;
        bool follows_node_ = false;
    };

    struct Pace {
        // Each step adds step to t, then covers the fraction t of the way from where
        // the object is now; wait seconds after each step.
        static Pace Steps(float step, float wait) { return {step, 0, wait, std::nullopt}; }
        // Each frame puts the object the fraction t of the way from `from`, then adds
        // per_second x frame time to t; waits for the end of the frame.
        static Pace Flight(engine::Vec3 from, float per_second) { return {0, per_second, 0, from}; }

        float step;
        float per_second;
        float wait;
        std::optional<engine::Vec3> from;
    };

    // Ends once t is 1.0 or more; a mover that is gone skips its steps.
    static engine::Routine Move(engine::NodeRef mover, Target target, Pace pace);

    // "Not there": a gentle side-to-side turn that dies away, back to where it
    // started; the node may glide at the same time. Still under calm motion.
    static void Wobble(engine::Node* node);
    static constexpr float kWobbleSeconds = 0.45f;
    static constexpr float kWobbleDegrees = 9.0f;
};

}  // namespace tidy
