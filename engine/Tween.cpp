#include "engine/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Motion.hpp"
#include "engine/Node.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"

namespace engine::tween {
namespace {

constexpr float kTwoPi = 6.28318531f;

enum class Kind { SlideX, Wobble, Pop, Swell };
enum class Channel { X, Rotation, Scale };

Channel channel_of(Kind k) {
    switch (k) {
        case Kind::SlideX:
            return Channel::X;
        case Kind::Wobble:
            return Channel::Rotation;
        case Kind::Pop:
        case Kind::Swell:
            break;
    }
    return Channel::Scale;
}

// The alpha a fade acts on: the node's own picture, else its group's.
float* alpha_of(Node& n) {
    for (auto& c : n.components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) return &s->color.a;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) return &g->color.a;
    }
    if (auto* b = n.get_component<InputBlocker>()) return &b->alpha;
    return nullptr;
}

struct Tween {
    NodeRef node;
    Kind kind = Kind::SlideX;
    float from = 0, to = 0;  // a slide's x
    float amount = 0;        // degrees, overshoot or swell
    float turns = 0;
    // Where the node was before any tween of this channel: what it comes back to.
    float base_rotation = 0;
    Vec3 base_scale{1, 1, 1};
    float base_alpha = 1;
    float duration = 0, elapsed = 0;

    // u is the time over the duration, 0..1; at 1 the end value, exactly.
    void apply(Node& n, float u) const {
        const bool calm = motion::calm;
        const bool done = u >= 1;
        float* alpha = alpha_of(n);
        auto fade = [&](float k) {
            if (alpha) *alpha = base_alpha * k;
        };
        switch (kind) {
            case Kind::SlideX:
                if (done)
                    n.local_position.x = to;
                else if (calm)
                    n.local_position.x = u < 0.5f ? from : to;
                else
                    n.local_position.x = from + (to - from) * ease_out(u);
                if (calm) fade(done ? 1 : std::abs(1 - 2 * u));
                break;
            case Kind::Wobble:
                n.local_rotation = base_rotation + (calm || done ? 0 : amount * (1 - u) * std::sin(kTwoPi * turns * u));
                break;
            case Kind::Pop: {
                // Up past its size in the first 60 %, then back.
                float g = u < 0.6f ? amount * u / 0.6f : amount - (amount - 1) * (u - 0.6f) / 0.4f;
                if (calm || done) g = 1;
                n.local_scale = {base_scale.x * g, base_scale.y * g, base_scale.z};
                fade(std::min(u, 1.0f));
                break;
            }
            case Kind::Swell: {
                const float wave = done ? 0 : std::abs(std::sin(kTwoPi * u));
                const float g = calm ? 1 : 1 + amount * wave;
                n.local_scale = {base_scale.x * g, base_scale.y * g, base_scale.z};
                if (calm) fade(1 - 0.4f * wave);
                break;
            }
        }
    }
};

// One driver for every tween, advanced with the animators.
class Driver : public Animated {
public:
    std::vector<Tween> tweens;

    void animate(float dt) override {
        // Nothing called from here runs game code, so the list cannot change
        // while it is walked.
        for (auto& t : tweens) {
            Node* n = t.node.get();
            if (!n) continue;
            t.elapsed += dt;
            const bool done = t.elapsed >= t.duration;
            t.apply(*n, done ? 1 : t.elapsed / t.duration);
            if (done) t.node = {};
        }
        std::erase_if(tweens, [](const Tween& t) { return !t.node; });
    }

    Tween* find(std::uint64_t id, Channel c) {
        for (auto& t : tweens)
            if (t.node.id() == id && t.node && channel_of(t.kind) == c) return &t;
        return nullptr;
    }
};

Driver& driver() {
    static Driver d;
    return d;
}

// Starts (or restarts) a tween on its channel. A restart keeps where the node
// was before the first, so a wobble on a wobble still ends straight.
Tween* start(Node* n, Kind kind, float seconds) {
    Driver& d = driver();
    Tween fresh;
    fresh.node = NodeRef(n);
    fresh.kind = kind;
    fresh.duration = seconds;
    fresh.base_rotation = n->local_rotation;
    fresh.base_scale = n->local_scale;
    if (float* a = alpha_of(*n)) fresh.base_alpha = *a;
    Tween* t = d.find(n->id(), channel_of(kind));
    if (t) {
        fresh.base_rotation = t->base_rotation;
        fresh.base_scale = t->base_scale;
        fresh.base_alpha = t->base_alpha;
        *t = fresh;
    } else {
        d.tweens.push_back(fresh);
        t = &d.tweens.back();
    }
    // The engine keeps one entry per driver, and a new engine starts without it.
    if (Engine* e = n->engine()) e->add_animated(&d);
    return t;
}

}  // namespace

float ease_out(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    return 1 - u * u * u;
}

void move_local_x(Node* n, float x, float seconds) {
    if (!n) return;
    if (seconds <= 0) {
        if (Tween* t = driver().find(n->id(), Channel::X)) t->apply(*n, 1);
        std::erase_if(driver().tweens,
                      [&](const Tween& t) { return t.node.id() == n->id() && channel_of(t.kind) == Channel::X; });
        n->local_position.x = x;
        return;
    }
    Tween* t = start(n, Kind::SlideX, seconds);
    t->from = n->local_position.x;
    t->to = x;
}

void wobble(Node* n, float degrees, float turns, float seconds) {
    if (!n || seconds <= 0) return;
    Tween* t = start(n, Kind::Wobble, seconds);
    t->amount = degrees;
    t->turns = turns;
}

void pop_in(Node* n, float overshoot, float seconds) {
    if (!n || seconds <= 0) return;
    Tween* t = start(n, Kind::Pop, seconds);
    t->amount = overshoot;
    t->apply(*n, 0);  // from nothing, before it is drawn
}

void swell(Node* n, float amount, float seconds) {
    if (!n || seconds <= 0) return;
    start(n, Kind::Swell, seconds)->amount = amount;
}

void cancel(Node* n) {
    if (!n) return;
    std::erase_if(driver().tweens, [&](const Tween& t) { return t.node.id() == n->id(); });
}

void finish(Node* n) {
    if (!n) return;
    for (auto& t : driver().tweens)
        if (t.node.id() == n->id() && t.node) t.apply(*n, 1);
    cancel(n);
}

bool is_tweening(const Node* n) {
    if (!n) return false;
    for (const auto& t : driver().tweens)
        if (t.node.id() == n->id() && t.node) return true;
    return false;
}

}  // namespace engine::tween
