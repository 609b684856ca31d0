#include "engine/Tween.hpp"

#include <algorithm>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Node.hpp"

namespace engine::tween {
namespace {

struct Slide {
    NodeRef node;
    float from = 0, to = 0;
    float duration = 0, elapsed = 0;
};

// One driver for every tween, advanced with the animators.
class Driver : public Animated {
public:
    std::vector<Slide> slides;

    void animate(float dt) override {
        // Nothing called from here runs game code, so the list cannot change
        // while it is walked.
        for (auto& s : slides) {
            Node* n = s.node.get();
            if (!n) continue;
            s.elapsed += dt;
            if (s.elapsed >= s.duration) {
                n->local_position.x = s.to;
                s.node = {};
            } else {
                n->local_position.x = s.from + (s.to - s.from) * ease_out(s.elapsed / s.duration);
            }
        }
        std::erase_if(slides, [](const Slide& s) { return !s.node; });
    }

    Slide* find(std::uint64_t id) {
        for (auto& s : slides)
            if (s.node.id() == id && s.node) return &s;
        return nullptr;
    }
};

Driver& driver() {
    static Driver d;
    return d;
}

}  // namespace

float ease_out(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    return 1 - u * u * u;
}

void move_local_x(Node* n, float x, float seconds) {
    if (!n) return;
    Driver& d = driver();
    if (seconds <= 0) {
        cancel(n);
        n->local_position.x = x;
        return;
    }
    Slide* s = d.find(n->id());
    if (!s) {
        d.slides.push_back({});
        s = &d.slides.back();
    }
    *s = Slide{NodeRef(n), n->local_position.x, x, seconds, 0};
    // The engine keeps one entry per driver, and a new engine starts without it.
    if (Engine* e = n->engine()) e->add_animated(&d);
}

void cancel(Node* n) {
    if (!n) return;
    std::erase_if(driver().slides, [&](const Slide& s) { return s.node.id() == n->id(); });
}

bool is_tweening(const Node* n) { return n && driver().find(n->id()) != nullptr; }

}  // namespace engine::tween
