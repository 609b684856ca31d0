/*
 * Plays a controller on a node. Each call to animate takes at most one transition, moves the clock
 * and sends the events it passed, then writes the sampled track values to the target nodes. State
 * changes go through enter, which restarts the clock, bumps generation_ so that a running event
 * loop notices, and looks up the targets again. triggers_, bools_ and targets_ run parallel to the
 * controller's vectors and are rebuilt with them. awake registers the animator with the engine by
 * raw pointer, so on_destroy or the destructor must take it out again.
 */
#include "engine/Animator.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "engine/Motion.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {

const bool registered = register_component<Animator>("Animator", [](Fields<Animator>& f) {
    // The controller is set while the fields are read, so awake finds it in place and does not
    // load it a second time.
    f.custom("controller", [](Animator& a, const nlohmann::json& j, LoadContext&) {
        std::string path;
        read_value(j, path);
        a.controller = path;
        a.set_controller(path);
    });
    f.add("speed", &Animator::speed);
});

// Maps progress from 0 to 1 onto 0 to 1 with both ends fixed. At 0.5, In gives 0.25 and Out 0.75;
// the two halves of InOut meet at 0.5.
float ease(AnimEase e, float u) {
    switch (e) {
        case AnimEase::In:
            return u * u;
        case AnimEase::Out:
            return 1 - (1 - u) * (1 - u);
        case AnimEase::InOut:
            return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case AnimEase::Linear:
            break;
    }
    return u;
}

// Value of a track at time t: keys are held before the first and after the last.
AnimKey sample(const AnimTrack& tr, float t) {
    const auto& k = tr.keys;
    // These two tests also guarantee that the search below finds a key that is neither the first
    // nor past the end, so both neighbours exist.
    if (t <= k.front().t) return k.front();
    if (t >= k.back().t) return k.back();
    // Finds the first key later than t, so among keys with the same time the last one becomes the
    // left neighbour.
    auto it = std::upper_bound(k.begin(), k.end(), t, [](float x, const AnimKey& a) { return x < a.t; });
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    AnimKey out;
    out.t = t;
    if (tr.prop == AnimProp::Active) return a;  // steps
    float span = b.t - a.t;
    float u = span > 0 ? ease(tr.ease, (t - a.t) / span) : 1;
    // With keys [0, 0.2] and [0.5, 1] and ease "out", time 0.25 is halfway, eased to 0.75, which
    // gives 0.2 + 0.8 * 0.75 = 0.8.
    for (int i = 0; i < 4; ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
    return out;
}

// Alpha changes only the a channel and keeps the tint; colour replaces all four. The alpha sits in
// v[0] of an alpha key but in v[3] of a colour key. Each sprite or graphic on the node is painted,
// and an InputBlocker's alpha is set only when the node has neither.
void set_alpha_or_color(Node& n, const AnimKey& k, bool color) {
    bool graphic = false;
    auto paint = [&](Color& c) {
        if (color)
            c = {k.v[0], k.v[1], k.v[2], k.v[3]};
        else
            c.a = k.v[0];
        graphic = true;
    };
    for (auto& c : n.components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
            paint(s->color);
        else if (auto* g = dynamic_cast<Graphic*>(c.get()))
            paint(g->color);
    }
    if (graphic) return;
    if (auto* b = n.get_component<InputBlocker>()) b->alpha = color ? k.v[3] : k.v[0];
}

void apply_key(Node& n, AnimProp prop, const AnimKey& k) {
    switch (prop) {
        case AnimProp::Scale:
            n.local_scale.x = k.v[0];
            n.local_scale.y = k.v[1];
            break;
        case AnimProp::ScaleX:
            n.local_scale.x = k.v[0];
            break;
        case AnimProp::ScaleY:
            n.local_scale.y = k.v[0];
            break;
        case AnimProp::PosX:
            n.local_position.x = k.v[0];
            break;
        case AnimProp::PosY:
            n.local_position.y = k.v[0];
            break;
        case AnimProp::Rot:
            n.local_rotation = k.v[0];
            break;
        case AnimProp::Alpha:
            set_alpha_or_color(n, k, false);
            break;
        case AnimProp::Color:
            set_alpha_or_color(n, k, true);
            break;
        case AnimProp::Active:
            n.set_active(k.v[0] >= 0.5f);
            break;
    }
}

// Whether the clip ends with its node out of sight: faded out or switched off.
bool ends_hidden(const AnimState& st) {
    // Only the last key of each track counts, whatever node its path names, and one hiding track
    // is enough.
    for (const AnimTrack& tr : st.tracks) {
        if (tr.keys.empty()) continue;
        const AnimKey& last = tr.keys.back();
        if (tr.prop == AnimProp::Alpha && last.v[0] <= 0.01f) return true;
        if (tr.prop == AnimProp::Color && last.v[3] <= 0.01f) return true;
        if (tr.prop == AnimProp::Active && last.v[0] < 0.5f) return true;
    }
    return false;
}

}  // namespace

// --- the animator ------------------------------------------------------------------

Animator::Animator() = default;

// on_destroy clears registered_, so the removal here happens only if that did not run. The engine
// may already be gone, hence the null check.
Animator::~Animator() {
    if (registered_)
        if (Engine* e = try_engine()) e->remove_animated(this);
}

// Loading comes first, so if it throws, the current controller and state stay as they were.
void Animator::set_controller(const std::string& path) { set_controller(load_controller(path)); }

// Triggers are cleared and booleans return to their defaults, as old indices mean nothing in
// another controller. A null controller leaves state_ at -1, and animate then does nothing.
void Animator::set_controller(std::shared_ptr<const AnimController> c) {
    ctl_ = std::move(c);
    triggers_.assign(ctl_ ? ctl_->triggers.size() : 0, false);
    bools_ = ctl_ ? ctl_->bool_defaults : std::vector<bool>{};
    state_ = -1;
    if (ctl_) enter(ctl_->default_state);
}

void Animator::awake() {
    if (!ctl_ && !controller.empty()) {
        try {
            set_controller(controller);
        } catch (const LoadError& e) {
            // A bad file is logged and not passed on, so the node still wakes, without animation.
            Log::line(std::string("Animator: ") + e.what());
        }
    }
    if (Engine* e = try_engine()) {
        e->add_animated(this);
        registered_ = true;
    }
    // Targets are looked up again here because a state entered during loading may name children
    // that were not built yet.
    resolve_targets();
}

// Restarts only after an earlier disable, so a state chosen with play before the first enable is
// kept. Triggers and booleans are not reset.
void Animator::on_enable() {
    if (restart_on_enable_ && ctl_) enter(ctl_->default_state);
    restart_on_enable_ = false;
}

// Only marks the restart. The state can still be read while disabled, but one set by play in that
// time gives way to the default on enabling.
void Animator::on_disable() { restart_on_enable_ = true; }

void Animator::on_destroy() {
    if (registered_)
        if (Engine* e = try_engine()) e->remove_animated(this);
    registered_ = false;
}

// Entering the current state again restarts it. entered_ tells the next advance to include events
// at time 0. No values are written to nodes here.
void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
    entered_ = true;
    ++generation_;
    resolve_targets();
}

void Animator::resolve_targets() {
    targets_.clear();
    if (!ctl_ || state_ < 0 || !node()) return;
    for (const auto& tr : ctl_->states[static_cast<std::size_t>(state_)].tracks) {
        Node* n = tr.path.empty() ? node() : find_path_any(node(), tr.path);
        // While a scene or prefab is still being built its children may not exist
        // yet; awake resolves again.
        if (!n && node()->scene())
            Log::once("Animator on " + node()->path() + ": " + ctl_->file + ": no node " + quote(tr.path) + " for state " +
                      ctl_->states[static_cast<std::size_t>(state_)].name);
        // A missing node is stored as an empty reference, so that targets_[i] keeps belonging to
        // track i.
        targets_.emplace_back(n);
    }
}

static std::string where_of(const Node* n) { return n ? n->path() : std::string("(no node)"); }

// A trigger stays set until a transition uses it or reset_trigger withdraws it; setting it twice
// before then counts once.
void Animator::set_trigger(std::string_view name) {
    int i = ctl_ ? AnimController::find_in(ctl_->triggers, name) : -1;
    if (i < 0) {
        Log::once("Animator on " + where_of(node()) + ": no trigger '" + std::string(name) + "'" +
                  (ctl_ ? " in " + ctl_->file : std::string(" (no controller)")));
        return;
    }
    triggers_[static_cast<std::size_t>(i)] = true;
}

void Animator::reset_trigger(std::string_view name) {
    int i = ctl_ ? AnimController::find_in(ctl_->triggers, name) : -1;
    if (i < 0) {
        Log::once("Animator on " + where_of(node()) + ": no trigger '" + std::string(name) + "'" +
                  (ctl_ ? " in " + ctl_->file : std::string(" (no controller)")));
        return;
    }
    triggers_[static_cast<std::size_t>(i)] = false;
}

// True only while the trigger is still waiting to be used. Unlike the setters, an unknown name
// gives false without a log line.
bool Animator::get_trigger(std::string_view name) const {
    int i = ctl_ ? AnimController::find_in(ctl_->triggers, name) : -1;
    return i >= 0 && triggers_[static_cast<std::size_t>(i)];
}

// A boolean keeps its value after a transition has used it, and is looked at on the next animate.
void Animator::set_bool(std::string_view name, bool value) {
    int i = ctl_ ? AnimController::find_in(ctl_->bools, name) : -1;
    if (i < 0) {
        Log::once("Animator on " + where_of(node()) + ": no bool '" + std::string(name) + "'" +
                  (ctl_ ? " in " + ctl_->file : std::string(" (no controller)")));
        return;
    }
    bools_[static_cast<std::size_t>(i)] = value;
}

bool Animator::get_bool(std::string_view name) const {
    int i = ctl_ ? AnimController::find_in(ctl_->bools, name) : -1;
    return i >= 0 && bools_[static_cast<std::size_t>(i)];
}

bool Animator::has_state(std::string_view state) const { return ctl_ && ctl_->find_state(state) >= 0; }

// Ignores transitions and their conditions. The clip's first pose is written at once, without
// waiting for the next frame, while events at time 0 wait for the next advance.
void Animator::play(std::string_view state) {
    int i = ctl_ ? ctl_->find_state(state) : -1;
    if (i < 0) {
        Log::once("Animator on " + where_of(node()) + ": no state '" + std::string(state) + "'" +
                  (ctl_ ? " in " + ctl_->file : std::string(" (no controller)")));
        return;
    }
    enter(i);
    apply_clip();
}

const std::string& Animator::current_state() const {
    // A reference is returned, so the empty name needs storage that outlives the call.
    static const std::string none;
    return ctl_ && state_ >= 0 ? ctl_->states[static_cast<std::size_t>(state_)].name : none;
}

float Animator::current_state_length() const {
    return ctl_ && state_ >= 0 ? ctl_->states[static_cast<std::size_t>(state_)].length : 0;
}

// The value is not wrapped or capped: a 0.5 second clip at time 1.25 gives 2.5. A state without
// length counts as finished.
float Animator::normalized_time() const {
    float len = current_state_length();
    return len > 0 ? static_cast<float>(time_ / len) : 1.0f;
}

// Needs a controller and a valid state. The first match in the order of the file wins.
bool Animator::take_transition() {
    const AnimState& st = ctl_->states[static_cast<std::size_t>(state_)];
    for (const auto& tr : ctl_->transitions) {
        if (tr.from >= 0 && tr.from != state_) continue;
        // Without this, an any-state transition held true by a boolean would re-enter its own
        // state each frame and pin the clip to its start. One with a trigger may restart the
        // state.
        if (tr.from < 0 && tr.to == state_ && tr.trigger < 0) continue;
        if (tr.trigger >= 0 && !triggers_[static_cast<std::size_t>(tr.trigger)]) continue;
        if (tr.boolean >= 0 && bools_[static_cast<std::size_t>(tr.boolean)] != tr.value) continue;
        // The clock does not wrap, so for a looping clip this holds from the end of the first
        // cycle on.
        if (tr.on_end && time_ + kAnimTimeEps < st.length) continue;
        // Only the transition taken uses up its trigger; if another condition failed, the trigger
        // stays pending.
        if (tr.trigger >= 0) triggers_[static_cast<std::size_t>(tr.trigger)] = false;
        enter(tr.to);
        return true;
    }
    return false;
}

void Animator::advance(float dt) {
    const AnimState& st = ctl_->states[static_cast<std::size_t>(state_)];
    double prev = time_;
    // A negative speed counts as 0, so a clip can pause but not run backwards.
    double cur = time_ + static_cast<double>(dt) * std::max(0.0f, speed);
    const double len = st.length;
    // Land exactly on a clip end that float steps only nearly reach, so an end
    // event fires in this frame and not again in the next.
    if (len > 0) {
        double cycles = std::round(cur / len);
        // With length 0.5, a time of 0.499999 becomes 0.5; in a loop, 1.000004 becomes 1.0.
        if (cycles >= 1 && std::abs(cur - cycles * len) < kAnimTimeEps && (st.loop || cycles == 1)) cur = cycles * len;
    }
    // The clock and entered_ are updated before any event is sent. A handler that calls play sets
    // both anew, and writing them afterwards would undo that.
    time_ = cur;
    bool from_start = entered_;
    entered_ = false;
    if (st.events.empty()) return;

    const unsigned gen = generation_;
    Node* self = node();
    auto fire = [&](const AnimEvent& e) {
        self->send_message(e.method, e.arg);
        return generation_ == gen && !destroyed();  // a handler may switch the state
    };
    // An event exactly at the previous time was already sent, so the start is left out except on
    // entry: a step from 0.4 to 0.5 sends an event at 0.5, the step from 0.5 to 0.6 does not.
    auto in_window = [&](double at) { return (from_start ? at >= prev : at > prev) && at <= cur; };

    // A loop without length is handled here as well, since the cycle count below divides by the
    // length.
    if (!st.loop || len <= 0) {
        for (const auto& e : st.events)
            if (in_window(e.time) && !fire(e)) return;
        return;
    }
    // Looping: every cycle the window touches, capped for absurd steps.
    long first = static_cast<long>(std::floor(prev / len));
    // Event times are shifted by whole cycles. With length 1, an event at 0.2 and a step from 0.9
    // to 2.3, cycles 0 to 2 are tried and it is sent for 1.2 and 2.2.
    long last = static_cast<long>(std::floor(cur / len));
    if (last - first > 1000) first = last - 1000;
    for (long k = first; k <= last; ++k)
        for (const auto& e : st.events)
            if (in_window(static_cast<double>(k) * len + e.time) && !fire(e)) return;
}

void Animator::apply_clip() {
    if (!ctl_ || state_ < 0) return;
    const AnimState& st = ctl_->states[static_cast<std::size_t>(state_)];
    if (st.tracks.empty()) return;
    double t = time_;
    // The exact end of a loop wraps to its start, while a clip that does not loop holds its last
    // pose.
    if (st.loop && st.length > 0)
        t = std::fmod(t, static_cast<double>(st.length));
    else
        t = std::min(t, static_cast<double>(st.length));
    // Calm mode changes only the pose written here; clock, events and transitions run as usual.
    const bool leaves = motion::calm && ends_hidden(st);
    for (std::size_t i = 0; i < st.tracks.size() && i < targets_.size(); ++i) {
        const AnimTrack& tr = st.tracks[i];
        Node* n = targets_[i].get();
        // A reference with a non-zero id that yields no node is not looked up again; its track is
        // skipped.
        if (!n && targets_[i].id() == 0 && node()) {
            // The node may have been created since the state began.
            n = tr.path.empty() ? node() : find_path_any(node(), tr.path);
            targets_[i] = NodeRef(n);
        }
        if (!n || n->destroying()) continue;
        const bool moves = tr.prop != AnimProp::Alpha && tr.prop != AnimProp::Color && tr.prop != AnimProp::Active;
        // Calm: what moves holds where the node is seen, the clip's end, or its
        // start when the clip takes the node away.
        const double at = motion::calm && moves ? (leaves ? 0.0 : static_cast<double>(st.length)) : t;
        // In calm mode a slide from 0 to 100 stays at 100 while a fade beside it still follows the
        // clock; if the clip ends hidden, it stays at 0.
        apply_key(*n, tr.prop, sample(tr, static_cast<float>(at)));
    }
}

void Animator::animate(float dt) {
    if (!ctl_ || state_ < 0 || destroyed() || !active_and_enabled()) return;
    // Transitions come before the clock moves, so a trigger set since the last frame starts its
    // state now. A clip that ends in this frame sends its end events and shows its end pose before
    // "on_end" is considered in the next.
    take_transition();
    advance(dt);
    // An event handler may have destroyed this animator, and then no pose must be written.
    if (destroyed()) return;
    apply_clip();
}

void Animator::dump(nlohmann::json& out) const {
    // Falls back to the configured path when no controller is loaded, so a failed load can still
    // be identified.
    out["controller"] = ctl_ ? ctl_->file : controller;
    out["state"] = current_state();
    out["normalized_time"] = normalized_time();
    nlohmann::json b = nlohmann::json::object();
    if (ctl_)
        for (std::size_t i = 0; i < ctl_->bools.size(); ++i) b[ctl_->bools[i]] = static_cast<bool>(bools_[i]);
    out["bools"] = b;
    nlohmann::json t = nlohmann::json::array();
    if (ctl_)
        for (std::size_t i = 0; i < ctl_->triggers.size(); ++i)
            if (triggers_[i]) t.push_back(ctl_->triggers[i]);
    out["triggers_set"] = t;
}

}  // namespace engine
