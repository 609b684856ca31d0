#include "engine/Engine.hpp"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Ads.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(Platform& platform, std::uint64_t seed)
    : platform_(platform), input_(*this), scenes_(*this), random_(seed) {
    g_engine = this;
    Time::delta_time = 0;
    Time::time = 0;
    Time::time_scale = 1;
    Time::unscaled_delta = 0;
    Time::unscaled_time = 0;
    Time::frame_count = 0;
}

Engine::~Engine() {
    // Scenes go while the engine is still reachable, so components can unhook.
    scenes_.current_.reset();
    scenes_.async_scene_.reset();
    while (!scenes_.survivors_.roots_.empty()) scenes_.survivors_.roots_.pop_back();
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    for (auto& r : new_routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    new_routines_.clear();
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::get() {
    if (!g_engine)
        throw std::logic_error(
            "engine::Engine::get(): no engine is running; create an engine::Engine (in tests, an "
            "engine::Harness) before using nodes, scenes or resources");
    return *g_engine;
}
Engine* Engine::current() { return g_engine; }

SettingsStore& Engine::settings() { return SettingsStore::instance(); }
AdService* Engine::ads() { return AdService::instance(); }

int Engine::random_range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(random_);
}

float Engine::random_range(float lo, float hi) {
    if (hi <= lo) return lo;
    std::uniform_real_distribution<float> d(lo, hi);
    return d(random_);
}

void Engine::for_each_root(const std::function<void(Node&)>& fn) const {
    if (auto* s = scenes_.current())
        for (auto& r : s->roots()) fn(*r);
    for (auto& r : scenes_.survivors_.roots()) fn(*r);
}

Node* Engine::find(std::string_view path) const {
    if (auto* s = scenes_.current())
        if (Node* n = s->find(path)) return n;
    return scenes_.survivors_.find(path);
}

Node* Engine::find_with_tag(std::string_view tag) const {
    if (auto* s = scenes_.current())
        if (Node* n = s->find_with_tag(tag)) return n;
    return scenes_.survivors_.find_with_tag(tag);
}

Camera* Engine::main_camera() const {
    if (Node* n = main_camera_node_.get(); n && main_camera_ && n->tag == "MainCamera" && n->active_in_hierarchy()) {
        // The component may have been taken off the node that is still there.
        for (auto& c : n->components())
            if (c.get() == main_camera_) return main_camera_;
    }
    main_camera_ = nullptr;
    Node* n = find_with_tag("MainCamera");
    main_camera_node_ = n;
    if (n) main_camera_ = n->get_component<Camera>();
    return main_camera_;
}

void Engine::add_state_reporter(std::string name, std::function<nlohmann::json()> fn) {
    for (auto& r : reporters_)
        if (r.first == name) {
            r.second = std::move(fn);
            return;
        }
    reporters_.emplace_back(std::move(name), std::move(fn));
}

// --- components -------------------------------------------------------------

void Engine::component_live(Component* c) { components_.push_back(c); }

void Engine::component_gone(Component* c) {
    stop_routines(c, std::nullopt);
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    std::replace(pending_start_.begin(), pending_start_.end(), c, static_cast<Component*>(nullptr));
    if (auto* a = dynamic_cast<Animated*>(c)) remove_animated(a);
}

void Engine::run_awake(Node& root) {
    if (!root.active_in_hierarchy()) return;
    // Every awake of the tree runs before any start; a start waits for the frame.
    std::vector<NodeRef> nodes{NodeRef(&root)};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i].get();
        if (!n || !n->active_self()) continue;
        std::vector<Component*> comps;
        for (auto& c : n->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->awoken_ || c->destroyed_) continue;
            c->awoken_ = true;
            c->awake();
            if (c->destroyed_) continue;
            c->was_active_enabled_ = c->active_and_enabled();
            if (c->was_active_enabled_) c->on_enable();
            pending_start_.push_back(c);
        }
        if (!find_node(nodes[i].id())) continue;
        for (auto& ch : n->children()) nodes.emplace_back(ch.get());
    }
}

void Engine::node_destroy_requested(Node* n) { destroy_queue_.emplace_back(n); }

void Engine::flush_destroyed() {
    // Destroying may queue more (on_destroy destroying others): repeat.
    while (!destroy_queue_.empty()) {
        std::vector<NodeRef> q = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& ref : q) {
            Node* n = ref.get();
            if (!n) continue;  // already gone with a parent
            if (Node* p = n->parent()) {
                auto& sib = p->children_;
                auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == n; });
                if (it != sib.end()) {
                    auto owned = std::move(*it);
                    sib.erase(it);
                    owned.reset();
                }
            } else if (Scene* s = n->scene_) {
                auto owned = s->take_root(n);
                owned.reset();
            }
        }
    }
    std::erase(components_, nullptr);
}

// --- routines -----------------------------------------------------------------

void Engine::start_routine(Component* owner, Routine r, MessageId name) {
    auto rec = std::make_unique<RoutineRec>();
    rec->handle = r.release();
    rec->owner = owner;
    rec->name = name;
    RoutineRec* raw = rec.get();
    new_routines_.push_back(std::move(rec));
    // The first step runs at once.
    resume(*raw);
}

void Engine::resume(RoutineRec& r) {
    if (r.done || !r.handle) return;
    r.running = true;
    r.handle.promise().wait = {};
    r.handle.resume();
    r.running = false;
    if (r.done || r.handle.done()) {
        r.done = true;
        return;
    }
    schedule(r);
}

void Engine::schedule(RoutineRec& r) {
    auto& w = r.handle.promise().wait;
    r.kind = w.kind;
    r.wake_time = (w.kind == WaitKind::UnscaledSeconds ? Time::unscaled_time : Time::time) + w.seconds;
    r.wake_frame = Time::frame_count;
    r.until = std::move(w.until);
    if (r.kind == WaitKind::None) r.kind = WaitKind::NextFrame;
}

void Engine::stop_routines(Component* owner, std::optional<MessageId> name) {
    static const MessageId any_invoke = intern("__invoke:*");
    auto matches = [&](RoutineRec& r) {
        if (r.owner != owner || r.done) return false;
        if (!name) return true;
        if (*name == any_invoke) return message_name(r.name).rfind("__invoke:", 0) == 0;
        return r.name == *name;
    };
    for (auto* list : {&routines_, &new_routines_})
        for (auto& r : *list)
            if (matches(*r)) r->done = true;  // frames are freed at the flush point
}

bool Engine::has_routine(const Component* owner, MessageId name) const {
    for (auto* list : {&routines_, &new_routines_})
        for (auto& r : *list)
            if (r->owner == owner && !r->done && r->name == name) return true;
    return false;
}

std::size_t Engine::routine_count() const {
    std::size_t n = 0;
    for (auto* list : {&routines_, &new_routines_})
        for (auto& r : *list)
            if (!r->done) ++n;
    return n;
}

void Engine::run_routines(bool end_of_frame) {
    // Routines started during this pass wait for the next one.
    for (auto& r : new_routines_) routines_.push_back(std::move(r));
    new_routines_.clear();
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRec& r = *routines_[i];
        if (r.done) continue;
        bool owner_ok = r.owner && !r.owner->destroyed_ && r.owner->node_ && r.owner->node_->active_in_hierarchy();
        if (!owner_ok) continue;
        bool due = false;
        switch (r.kind) {
            case WaitKind::EndOfFrame:
                due = end_of_frame;
                break;
            case WaitKind::Seconds:
                due = !end_of_frame && Time::frame_count > r.wake_frame && Time::time + 1e-6 >= r.wake_time;
                break;
            case WaitKind::UnscaledSeconds:
                due = !end_of_frame && Time::frame_count > r.wake_frame && Time::unscaled_time + 1e-6 >= r.wake_time;
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                due = !end_of_frame && Time::frame_count > r.wake_frame;
                break;
            case WaitKind::Until:
                due = !end_of_frame && (!r.until || r.until());
                break;
        }
        if (due) resume(r);
    }
    // Free finished frames (never while one of them is running).
    for (auto& r : routines_)
        if (r->done && r->handle && !r->running) {
            r->handle.destroy();
            r->handle = {};
        }
    std::erase_if(routines_, [](auto& r) { return !r->handle; });
}

// --- animation hooks ------------------------------------------------------------

void Engine::add_animated(Animated* a) {
    if (std::find(animated_.begin(), animated_.end(), a) == animated_.end()) animated_.push_back(a);
}

void Engine::remove_animated(Animated* a) {
    std::replace(animated_.begin(), animated_.end(), a, static_cast<Animated*>(nullptr));
}

void Engine::hold_time(TimeHold why, bool on) {
    const auto bit = static_cast<std::uint8_t>(why);
    holds_ = on ? (holds_ | bit) : (holds_ & ~bit);
    if (on) held_since_step_ = true;
}

void Engine::set_app_paused(bool paused) {
    if (paused == app_paused()) return;
    Log::line(paused ? "application paused" : "application resumed");
    // Held before anyone hears of it, so what a notice starts waits too.
    if (paused) hold_time(TimeHold::AppAway, true);
    platform_.audio().pause_all(paused);
    auto comps = components_;
    for (auto* c : comps)
        if (c && !c->destroyed_) c->on_application_pause(paused);
    if (!paused) hold_time(TimeHold::AppAway, false);
}

void Engine::quit_failed(const std::string& why) {
    Log::line(why);
    std::cerr << "tidy-rooms: " << why << "\n" << std::flush;
    exit_code_ = 1;
    quit_ = true;
}

void Engine::notify_quit() {
    auto comps = components_;
    for (auto* c : comps)
        if (c && !c->destroyed_) c->on_application_quit();
}

// --- the frame --------------------------------------------------------------------

void Engine::step(float dt) {
    if (dt < 0) dt = 0;
    Time::frame_count += 1;
    Time::unscaled_delta = dt;
    Time::unscaled_time += dt;
    // A hold that ended since the last frame still holds this one: the frame's dt
    // spans time the game was away.
    const bool held = holds_ != 0 || held_since_step_;
    held_since_step_ = holds_ != 0;
    Time::delta_time = held ? 0 : dt * Time::time_scale;
    Time::time += Time::delta_time;

    // 1. events
    input_.begin_frame();
    platform_.poll_events(*this);
    if (input_hook_) input_hook_(*this);
    scenes_.advance_async();

    // 2. start
    {
        auto starting = std::move(pending_start_);
        pending_start_.clear();
        for (auto* c : starting) {
            if (!c || c->destroyed_ || c->started_) continue;
            if (!c->node_->active_in_hierarchy()) {
                pending_start_.push_back(c);  // starts when it becomes active
                continue;
            }
            if (!c->enabled_) {
                pending_start_.push_back(c);
                continue;
            }
            c->started_ = true;
            c->start();
        }
    }

    // 3. pointer handlers, then update (drawing and collider types have none:
    //    nodes that do nothing per frame cost next to nothing)
    input_.dispatch(*this);
    {
        std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && !(c->kinds_ & kKindQuiet) && c->started_ && !c->destroyed_ && c->active_and_enabled()) c->update();
        }
    }

    // 4. routines
    run_routines(false);

    // 5. animators, tweens, particles
    {
        std::size_t n = animated_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Animated* a = animated_[i]) a->animate(Time::delta_time);
        std::erase(animated_, nullptr);
    }

    // 6. late update
    {
        std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && !(c->kinds_ & kKindQuiet) && c->started_ && !c->destroyed_ && c->active_and_enabled())
                c->late_update();
        }
    }

    // 7. render
    if (render_enabled_) {
        // Often enough that the platform never drops them as unused.
        if (!keep_ready_.empty() && (Time::frame_count % 240 == 0 || (keep_asked_ && Time::frame_count > *keep_asked_)))
            prepare_kept();
        build_draw_list(*this, draw_list_);
        platform_.render(draw_list_);
    }

    // 8. end of frame
    run_routines(true);

    // 9. destruction, then a scene switch
    flush_destroyed();
    scenes_.end_of_frame();
}

void Engine::keep_ready(Node& root) {
    keep_ready_.emplace_back(&root);
    // Made in the next frame, so they never hold back the one being made: often
    // a scene's first, which shows nothing of them.
    if (!keep_asked_) keep_asked_ = Time::frame_count;
}

void Engine::prepare_kept() {
    keep_asked_.reset();
    std::erase_if(keep_ready_, [](const NodeRef& r) { return !r; });
    DrawList list;
    for (const NodeRef& r : keep_ready_)
        if (Node* n = r.get()) collect_subtree(*n, list);
    platform_.prepare(list);
}

}  // namespace engine
