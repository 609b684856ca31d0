#include "engine/Input.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/Physics.hpp"
#include "engine/UI.hpp"

namespace engine {

void Input::pointer_event(int pointer_id, PointerPhase phase, Vec2 screen) {
    queue_.push_back({pointer_id, phase, screen});
    last_pointer_ = screen;
    if (observer_) observer_->pointer(pointer_id, phase, screen);
}

void Input::key_event(Key key, bool down) {
    if (observer_) observer_->key(key, down);
    auto i = idx(key);
    if (swallowed_[i]) {
        if (!down) swallowed_[i] = false;
        return;
    }
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

void Input::begin_frame() {
    pressed_.fill(false);
    released_.fill(false);
}

bool Input::pointer_held() const { return !presses_.empty(); }

void Input::cancel_all() {
    presses_.clear();
    queue_.clear();
}

namespace {
struct HitKey {
    int layer = 0, order = 0;
    float depth = 0;
    std::uint32_t tree = 0;
    bool above(const HitKey& o) const {
        if (layer != o.layer) return layer > o.layer;
        if (order != o.order) return order > o.order;
        if (depth != o.depth) return depth < o.depth;
        return tree > o.tree;
    }
};

struct HitSearch {
    Vec2 world;
    Node* best = nullptr;
    HitKey best_key;
    // Tree order counted here: Node::tree_order is only set when a frame is drawn,
    // so it is stale for nodes made since.
    std::uint32_t tree = 0;
    void offer(Node* n, HitKey k) {
        if (!best || k.above(best_key)) {
            best = n;
            best_key = k;
        }
    }
    void visit(Node& n, bool clipped_out) {
        if (!n.active_self() || n.destroying()) return;
        const std::uint32_t order = tree++;
        for (auto& c : n.components()) {
            const std::uint8_t kind = c->kinds();
            if (kind & kKindInputBlocker) {
                auto* b = static_cast<InputBlocker*>(c.get());
                if (!b->blocking) return;  // nothing inside takes touches
                if (b->full_screen) {
                    const Canvas* cv = Canvas::of(&n);
                    offer(&n, {cv ? cv->layer_index() : Canvas::default_layer_index(), cv ? cv->order : 0, 0, order});
                }
            }
            if (kind & kKindMask && c->enabled())
                if (!static_cast<Mask*>(c.get())->world_rect().contains(world)) clipped_out = true;
        }
        if (!clipped_out) {
            for (auto& c : n.components()) {
                if (!c->enabled()) continue;
                if (c->kinds() & kKindGraphic) {
                    auto* g = static_cast<Graphic*>(c.get());
                    if (g->raycast_target && g->contains_world(world))
                        offer(&n, {g->draw_layer(), g->draw_order(), 0, order});
                } else if (c->kinds() & kKindCollider) {
                    if (!static_cast<Collider2D*>(c.get())->contains(world)) continue;
                    HitKey k{0, 0, n.world_z(), order};
                    for (auto& s : n.components())
                        if (s->kinds() & kKindSpriteRenderer) {
                            auto* sr = static_cast<SpriteRenderer*>(s.get());
                            k.layer = sr->draw_layer();
                            k.order = sr->order;
                            break;
                        }
                    offer(&n, k);
                }
            }
        }
        for (auto& ch : n.children()) visit(*ch, clipped_out);
    }
};

// First node from n upward with a component that takes this event.
Node* handler_for(Node* n, std::uint32_t bit) {
    for (; n; n = n->parent())
        for (auto& c : n->components())
            if (c->enabled() && (c->pointer_mask() & bit)) return n;
    return nullptr;
}

template <class Fn>
void deliver(const NodeRef& ref, std::uint32_t bit, Fn fn) {
    Node* n = ref.get();
    if (!n || n->destroying()) return;
    std::vector<Component*> comps;
    for (auto& c : n->components())
        if (c->enabled() && (c->pointer_mask() & bit)) comps.push_back(c.get());
    std::uint64_t id = ref.id();
    for (Component* c : comps) {
        if (!find_node(id) || c->destroyed()) return;
        fn(*c);
    }
}
}  // namespace

Node* Input::hit_test_world(const Engine& engine, Vec2 world) {
    HitSearch s;
    s.world = world;
    engine.for_each_root([&](Node& r) { s.visit(r, false); });
    return s.best;
}

Node* Input::hit_test(Vec2 screen) const {
    Camera* cam = engine_.main_camera();
    return cam ? hit_test_world(engine_, cam->screen_to_world(screen)) : nullptr;
}

int Input::add_key_taker(std::function<bool(Key)> taker) {
    takers_.emplace_back(++next_taker_, std::move(taker));
    return next_taker_;
}

void Input::remove_key_taker(int id) {
    std::erase_if(takers_, [id](const auto& t) { return t.first == id; });
}

int Input::add_tap_taker(TapTaker taker) {
    tap_takers_.emplace_back(++next_taker_, std::move(taker));
    return next_taker_;
}

void Input::remove_tap_taker(int id) {
    std::erase_if(tap_takers_, [id](const auto& t) { return t.first == id; });
}

void Input::offer_keys() {
    for (std::size_t i = 0; i < pressed_.size(); ++i) {
        if (!pressed_[i]) continue;
        // Copy: a taker may add or remove takers.
        auto takers = takers_;
        for (auto& [id, take] : takers) {
            if (!take || !take(static_cast<Key>(i))) continue;
            pressed_[i] = false;
            if (released_[i])
                released_[i] = false;  // up again within the frame: nothing left to swallow
            else {
                held_[i] = false;
                swallowed_[i] = true;
            }
            break;
        }
    }
}

void Input::dispatch(Engine& engine) {
    offer_keys();
    auto events = std::move(queue_);
    queue_.clear();
    for (auto& ev : events) handle(engine, ev);
}

void Input::handle(Engine& engine, const RawPointer& p) {
    // The world point once per event: the hit test and every handler share it.
    Camera* cam = engine.main_camera();
    PointerEvent ev;
    ev.pointer_id = p.id;
    ev.screen = p.screen;
    ev.world = cam ? cam->screen_to_world(p.screen) : p.screen;
    auto hit_here = [&]() -> Node* { return cam ? hit_test_world(engine, ev.world) : nullptr; };
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](auto& pr) { return pr.id == p.id; });

    if (p.phase == PointerPhase::Down) {
        if (it != presses_.end()) return;                       // a repeated down: keep the first
        if (!multi_touch_enabled && !presses_.empty()) return;  // a second finger does nothing
        Press pr;
        pr.id = p.id;
        pr.press_screen = p.screen;
        pr.press_world = ev.world;
        Node* hit = hit_here();
        pr.hit = hit;
        pr.down_target = handler_for(hit, kPointerDown);
        pr.click_target = handler_for(hit, kPointerClick);
        pr.drag_target = handler_for(hit, kBeginDrag | kDrag | kEndDrag);
        ev.press_screen = p.screen;
        ev.press_world = ev.world;
        presses_.push_back(pr);
        deliver(pr.down_target, kPointerDown, [&](Component& c) { c.on_pointer_down(ev); });
        return;
    }
    if (it == presses_.end()) return;
    Press& pr = *it;
    ev.press_screen = pr.press_screen;
    ev.press_world = pr.press_world;
    if (p.phase == PointerPhase::Move) {
        if (!pr.dragging) {
            float scale = 1;
            scale = engine.platform().screen_size().y / 720.0f;
            if ((p.screen - pr.press_screen).length() > drag_threshold_px * scale) {
                pr.dragging = true;
                if (!pr.exited) {
                    pr.exited = true;
                    deliver(pr.down_target, kPointerExit, [&](Component& c) { c.on_pointer_exit(ev); });
                }
                deliver(pr.drag_target, kBeginDrag, [&](Component& c) { c.on_begin_drag(ev); });
            }
        }
        if (pr.dragging) deliver(pr.drag_target, kDrag, [&](Component& c) { c.on_drag(ev); });
        return;
    }
    // Up
    Press done = pr;
    presses_.erase(it);
    deliver(done.down_target, kPointerUp, [&](Component& c) { c.on_pointer_up(ev); });
    if (done.dragging) {
        deliver(done.drag_target, kEndDrag, [&](Component& c) { c.on_end_drag(ev); });
        return;
    }
    if (!tap_takers_.empty()) {
        Node* hit = hit_here();
        // Copy: a taker may add or remove takers.
        auto takers = tap_takers_;
        for (auto& [id, take] : takers)
            if (take && take(ev, hit)) return;
    }
    if (done.click_target) {
        Node* now = handler_for(hit_here(), kPointerClick);
        if (now && now == done.click_target.get())
            deliver(done.click_target, kPointerClick, [&](Component& c) { c.on_pointer_click(ev); });
    }
}

}  // namespace engine
