/*
 * Registers the particle emitter's content fields with the component registry and runs its
 * particles from birth to drawing. awake() joins the engine's animated list and on_destroy()
 * leaves it, so the two must stay paired. animate() moves and ages what lives, removes what has
 * expired and then turns elapsed time into new particles through emit(), where the cap and calm
 * motion are applied. collect() only reads that state and works out size and colour from each
 * particle's age.
 */
#include "engine/Particles.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "engine/Motion.hpp"
#include "engine/Registry.hpp"

namespace engine {
namespace {

const bool registered = register_component<ParticleSystem>("ParticleSystem", [](Fields<ParticleSystem>& f) {
    using P = ParticleSystem;
    f.add("image", &P::image)
        .add("sorting_layer", &P::sorting_layer)
        .add("order", &P::order)
        .add("rate", &P::rate)
        .add("burst", &P::burst)
        .add("lifetime", &P::lifetime)
        .add("lifetime_spread", &P::lifetime_spread)
        .add("speed", &P::speed)
        .add("speed_spread", &P::speed_spread)
        .add("spread_degrees", &P::spread_degrees)
        .add("direction_degrees", &P::direction_degrees)
        .add("size_start", &P::size_start)
        .add("size_end", &P::size_end)
        .add("color_start", &P::color_start)
        .add("color_end", &P::color_end)
        .add("gravity", &P::gravity)
        .add("max_particles", &P::max_particles)
        .add("play_on_awake", &P::play_on_awake)
        .add("loop", &P::loop)
        .add("duration", &P::duration)
        .add("world_space", &P::world_space);
});

// Symmetric spread around zero from the engine's seeded generator.
float jitter(Engine* e, float spread) {
    // Without a spread the generator is not touched, so fields left at 0 do not shift its random
    // sequence.
    if (spread <= 0) return 0;
    return e ? e->random_range(-spread, spread) : 0.0f;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleSystem::awake() {
    if (Engine* e = try_engine()) e->add_animated(this);
    if (play_on_awake) play();
}

void ParticleSystem::on_destroy() {
    if (Engine* e = try_engine()) e->remove_animated(this);
}

// Restarts the clock and the owed fraction but leaves live particles flying. The burst goes
// through emit(), so it too is cut off at max_particles.
void ParticleSystem::play() {
    playing_ = true;
    play_time_ = 0;
    emit_carry_ = 0;
    emit(burst);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int n) {
    if (motion::calm) return;  // nothing flies
    for (int i = 0; i < n && alive_count() < max_particles; ++i) spawn_one();
}

void ParticleSystem::spawn_one() {
    Engine* e = try_engine();
    Particle p;
    // In local space pos stays at zero here, and collect() adds the node's position when it draws.
    if (world_space && node()) p.pos = node()->world_position().xy();
    // Half the cone lies to each side: direction 90 with spread 30 gives angles from 75 to 105
    // degrees.
    float angle = (direction_degrees + jitter(e, spread_degrees * 0.5f)) * kDegToRad;
    float v = speed + jitter(e, speed_spread);
    p.vel = {std::cos(angle) * v, std::sin(angle) * v};
    // A particle of no life would never be seen; keep it for one frame at least.
    p.life = std::max(1e-3f, lifetime + jitter(e, lifetime_spread));
    particles_.push_back(p);
}

void ParticleSystem::animate(float dt) {
    if (destroyed() || !active_and_enabled()) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel = p.vel + gravity * dt;
        p.pos = p.pos + p.vel * dt;
    }
    // Expired particles go before the emission below, so their places under max_particles can be
    // filled in the same frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    float span = dt;
    // With duration 1, play_time_ 0.95 and dt 0.1, span is 0.05 and playing_ turns false, yet the
    // rest of this call still emits that last share.
    if (!loop) {
        // Emit only up to the end of the duration, then stop.
        span = std::max(0.0f, std::min(dt, duration - play_time_));
        play_time_ += dt;
        if (play_time_ >= duration) playing_ = false;
    }
    emit_carry_ += std::max(0.0f, rate) * span;
    // A little slack so that float frame steps that nearly make a particle do.
    int n = static_cast<int>(emit_carry_ + 1e-4f);
    // The slack can leave the carry just below zero, as 0.99995 makes one particle and leaves
    // -0.00005, so the rate holds over time. Particles that emit() refuses at the cap are already
    // deducted and are not made up later.
    emit_carry_ -= static_cast<float>(n);
    emit(n);
}

int ParticleSystem::draw_layer() const {
    int i = sorting_layer_index(sorting_layer);
    if (i < 0) Log::once("ParticleSystem: unknown sorting layer " + quote(sorting_layer));
    return std::max(0, i);
}

void ParticleSystem::collect(DrawList& out, const ClipRect* clip, float alpha) const {
    if (particles_.empty() || alpha <= 0) return;
    DrawCmd cmd;
    cmd.kind = DrawKind::Triangles;
    cmd.image = image.image;
    cmd.color = {1, 1, 1, 1};  // vertex colours carry colour and alpha
    if (clip) {
        cmd.has_clip = true;
        cmd.clip = *clip;
    }
    // In local space only the node's position is added; its rotation and scale do not reach the
    // particles.
    Vec2 origin = world_space ? Vec2{} : node()->world_position().xy();
    // The size fields give the height and the width follows the picture, so a 64 by 32 image at
    // size 0.2 is 0.4 wide. Without a height the quad is square.
    float aspect = image.size.y > 0 ? image.size.x / image.size.y : 1.0f;
    cmd.vertices.reserve(particles_.size() * 6);
    for (const auto& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        float h = (size_start + (size_end - size_start) * t) * 0.5f;
        float w = h * aspect;
        Color c = mix(color_start, color_end, t);
        c.a *= alpha;
        Vec2 at = origin + p.pos;
        Vertex tl{{at.x - w, at.y + h}, c, {0, 0}};
        Vertex tr{{at.x + w, at.y + h}, c, {1, 0}};
        Vertex br{{at.x + w, at.y - h}, c, {1, 1}};
        Vertex bl{{at.x - w, at.y - h}, c, {0, 1}};
        cmd.vertices.insert(cmd.vertices.end(), {tl, tr, br, tl, br, bl});
    }
    cmd.sorting_layer = draw_layer();
    cmd.order = order;
    cmd.depth = node()->world_position().z;
    cmd.tree_order = node()->tree_order;
    out.cmds.push_back(std::move(cmd));
}

void ParticleSystem::dump(nlohmann::json& out) const {
    out["playing"] = playing_;
    out["alive"] = alive_count();
    out["sorting_layer"] = sorting_layer;
    out["order"] = order;
}

}  // namespace engine
