#pragma once
// A particle emitter. Particles start at the node's world position, fly in a
// cone around direction_degrees (0 = +x, counter-clockwise) and fade from
// color_start to color_end and size_start to size_end over their lifetime.
// Random draws use the engine's seeded generator, so a headless run repeats.
// Drawn as one textured triangle list on its sorting layer and order.
// Under calm motion (engine/Motion.hpp) it plays and stops as ever but emits
// nothing.
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Render.hpp"

namespace engine {

class ParticleSystem : public Drawable, public Animated {
public:
    // Content fields.
    Sprite image;  // each particle's picture; empty: a plain quad
    std::string sorting_layer = "UI";
    int order = 0;
    float rate = 10;            // particles per second while playing
    int burst = 0;              // emitted at play()
    float lifetime = 1;         // seconds
    float lifetime_spread = 0;  // +- seconds
    float speed = 2;            // world units per second
    float speed_spread = 0;     // +- units per second
    float spread_degrees = 30;  // full cone width
    float direction_degrees = 90;
    float size_start = 0.2f;  // world units
    float size_end = 0.2f;
    Color color_start{1, 1, 1, 1};
    Color color_end{1, 1, 1, 0};
    Vec2 gravity;  // units per second squared
    int max_particles = 200;
    bool play_on_awake = false;
    bool loop = true;  // false: emits for duration seconds, then stops
    float duration = 1;
    bool world_space = true;  // false: particles move with the node

    struct Particle {
        Vec2 pos;  // world (world_space) or relative to the node
        Vec2 vel;
        float age = 0;
        float life = 1;
    };

    void play();   // starts emitting (burst first)
    void stop();   // stops emitting; live particles finish
    void clear();  // removes live particles
    bool is_playing() const { return playing_; }
    int alive_count() const { return static_cast<int>(particles_.size()); }
    void emit(int n);  // n particles now, within max_particles
    const std::vector<Particle>& particles() const { return particles_; }

    void awake() override;
    void on_destroy() override;
    void animate(float dt) override;
    void collect(DrawList& out, const ClipRect* clip, float alpha) const override;
    int draw_layer() const override;
    int draw_order() const override { return order; }
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "ParticleSystem"; }

private:
    void spawn_one();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float emit_carry_ = 0;  // fractional particles owed by rate
    float play_time_ = 0;   // time since play(), for loop == false
};

}  // namespace engine
