#include "engine/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "engine/UI.hpp"

namespace engine {

enum class AnimProp { Scale, ScaleX, ScaleY, PosX, PosY, Rot, Alpha, Color, Active };
enum class AnimEase { Linear, In, Out, InOut };

struct AnimKey {
    float t = 0;
    float v[4] = {0, 0, 0, 0};
};

struct AnimTrack {
    std::string path;
    AnimProp prop = AnimProp::Scale;
    AnimEase ease = AnimEase::Linear;
    std::vector<AnimKey> keys;
};

struct AnimEvent {
    float time = 0;
    MessageId method;
    MsgArg arg;
};

struct AnimState {
    std::string name;
    bool has_clip = false;
    bool loop = false;
    float length = 0;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // by time
};

struct AnimTransition {
    int from = -1;  // -1: any state
    int to = 0;
    int trigger = -1;
    int boolean = -1;
    bool value = true;
    bool on_end = false;
};

struct AnimController {
    std::string file;
    std::vector<std::string> triggers;
    std::vector<std::string> bools;
    std::vector<bool> bool_defaults;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int default_state = 0;

    int find_state(std::string_view n) const {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == n) return static_cast<int>(i);
        return -1;
    }
    static int find_in(const std::vector<std::string>& v, std::string_view n) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] == n) return static_cast<int>(i);
        return -1;
    }
};

namespace {

constexpr double kTimeEps = 1e-5;  // float frame steps do not add up exactly

const bool registered = register_component<Animator>("Animator", [](Fields<Animator>& f) {
    f.custom("controller", [](Animator& a, const nlohmann::json& j, LoadContext&) {
        std::string path;
        read_value(j, path);
        a.controller = path;
        a.set_controller(path);
    });
    f.add("speed", &Animator::speed);
});

// --- parsing -------------------------------------------------------------------

struct Parser {
    const std::string& file;
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LoadError(file + ": " + where + ": " + what);
    }
    void only_keys(const nlohmann::json& j, const std::string& where, std::initializer_list<const char*> keys) const {
        for (auto& item : j.items()) {
            const std::string& k = item.key();  // a lambda cannot capture a structured binding in clang 14
            if (std::none_of(keys.begin(), keys.end(), [&](const char* x) { return k == x; }))
                fail(where + "." + k, "unknown key");
        }
    }
    float number(const nlohmann::json& j, const std::string& where) const {
        if (!j.is_number()) fail(where, "expected a number");
        float v = j.get<float>();
        if (!std::isfinite(v)) fail(where, "expected a finite number");
        return v;
    }
    std::string text(const nlohmann::json& j, const std::string& where) const {
        if (!j.is_string()) fail(where, "expected a text");
        return j.get<std::string>();
    }
};

AnimProp parse_prop(const Parser& p, const std::string& s, const std::string& where) {
    static const std::pair<const char*, AnimProp> names[] = {
        {"scale", AnimProp::Scale}, {"scale.x", AnimProp::ScaleX}, {"scale.y", AnimProp::ScaleY},
        {"pos.x", AnimProp::PosX},  {"pos.y", AnimProp::PosY},     {"rot", AnimProp::Rot},
        {"alpha", AnimProp::Alpha}, {"color", AnimProp::Color},    {"active", AnimProp::Active}};
    for (auto& [n, v] : names)
        if (s == n) return v;
    p.fail(where, "unknown property '" + s + "' (scale, scale.x, scale.y, pos.x, pos.y, rot, alpha, color, active)");
}

AnimKey parse_key(const Parser& p, const nlohmann::json& j, AnimProp prop, const std::string& where) {
    if (!j.is_array() || j.size() != 2) p.fail(where, "expected [time, value]");
    AnimKey k;
    k.t = p.number(j[0], where + "[0]");
    const auto& v = j[1];
    std::string vw = where + "[1]";
    if (prop == AnimProp::Color) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) p.fail(vw, "expected [r, g, b, a]");
        k.v[3] = 1;
        for (std::size_t i = 0; i < v.size(); ++i) k.v[i] = p.number(v[i], vw + "[" + std::to_string(i) + "]");
    } else if (prop == AnimProp::Scale && v.is_array()) {
        if (v.size() != 2) p.fail(vw, "expected a number or [x, y]");
        k.v[0] = p.number(v[0], vw + "[0]");
        k.v[1] = p.number(v[1], vw + "[1]");
    } else if (prop == AnimProp::Active && v.is_boolean()) {
        k.v[0] = v.get<bool>() ? 1.0f : 0.0f;
    } else {
        k.v[0] = p.number(v, vw);
        k.v[1] = k.v[0];
    }
    return k;
}

void parse_clip(const Parser& p, const nlohmann::json& j, AnimState& st, const std::string& where) {
    if (!j.is_object()) p.fail(where, "expected an object or null");
    p.only_keys(j, where, {"length", "tracks", "events"});
    st.has_clip = true;
    float max_t = 0;
    if (j.contains("tracks")) {
        const auto& tj = j["tracks"];
        if (!tj.is_array()) p.fail(where + ".tracks", "expected an array");
        for (std::size_t i = 0; i < tj.size(); ++i) {
            std::string w = where + ".tracks[" + std::to_string(i) + "]";
            const auto& t = tj[i];
            if (!t.is_object()) p.fail(w, "expected an object");
            p.only_keys(t, w, {"path", "property", "keys", "ease"});
            AnimTrack tr;
            if (t.contains("path")) tr.path = p.text(t["path"], w + ".path");
            if (!t.contains("property")) p.fail(w + ".property", "missing");
            tr.prop = parse_prop(p, p.text(t["property"], w + ".property"), w + ".property");
            if (t.contains("ease")) {
                std::string e = p.text(t["ease"], w + ".ease");
                if (e == "linear")
                    tr.ease = AnimEase::Linear;
                else if (e == "in")
                    tr.ease = AnimEase::In;
                else if (e == "out")
                    tr.ease = AnimEase::Out;
                else if (e == "in_out")
                    tr.ease = AnimEase::InOut;
                else
                    p.fail(w + ".ease", "unknown ease '" + e + "' (linear, in, out, in_out)");
            }
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                p.fail(w + ".keys", "expected a non-empty array of [time, value]");
            for (std::size_t k = 0; k < t["keys"].size(); ++k) {
                std::string kw = w + ".keys[" + std::to_string(k) + "]";
                AnimKey key = parse_key(p, t["keys"][k], tr.prop, kw);
                if (key.t < 0) p.fail(kw, "negative time");
                if (!tr.keys.empty() && key.t < tr.keys.back().t) p.fail(kw, "keys out of time order");
                tr.keys.push_back(key);
                max_t = std::max(max_t, key.t);
            }
            st.tracks.push_back(std::move(tr));
        }
    }
    if (j.contains("events")) {
        const auto& ej = j["events"];
        if (!ej.is_array()) p.fail(where + ".events", "expected an array");
        for (std::size_t i = 0; i < ej.size(); ++i) {
            std::string w = where + ".events[" + std::to_string(i) + "]";
            const auto& e = ej[i];
            if (!e.is_object()) p.fail(w, "expected an object");
            p.only_keys(e, w, {"time", "method", "arg"});
            AnimEvent ev;
            if (!e.contains("time")) p.fail(w + ".time", "missing");
            ev.time = p.number(e["time"], w + ".time");
            if (ev.time < 0) p.fail(w + ".time", "negative time");
            if (!e.contains("method")) p.fail(w + ".method", "missing");
            std::string m = p.text(e["method"], w + ".method");
            if (m.empty()) p.fail(w + ".method", "empty method name");
            ev.method = intern(m);
            if (e.contains("arg")) {
                try {
                    read_value(e["arg"], ev.arg);
                } catch (const LoadError& err) {
                    p.fail(w + ".arg", err.what());
                }
            }
            max_t = std::max(max_t, ev.time);
            st.events.push_back(std::move(ev));
        }
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    if (j.contains("length")) {
        st.length = p.number(j["length"], where + ".length");
        if (st.length < 0) p.fail(where + ".length", "negative length");
        if (max_t > st.length + kTimeEps) p.fail(where + ".length", "a key or event lies beyond the clip's length");
    } else {
        st.length = max_t;
    }
}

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
    if (t <= k.front().t) return k.front();
    if (t >= k.back().t) return k.back();
    auto it = std::upper_bound(k.begin(), k.end(), t, [](float x, const AnimKey& a) { return x < a.t; });
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    AnimKey out;
    out.t = t;
    if (tr.prop == AnimProp::Active) return a;  // steps
    float span = b.t - a.t;
    float u = span > 0 ? ease(tr.ease, (t - a.t) / span) : 1;
    for (int i = 0; i < 4; ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
    return out;
}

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

std::map<std::string, std::shared_ptr<const AnimController>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> c;
    return c;
}

}  // namespace

std::shared_ptr<const AnimController> Animator::parse_controller(const nlohmann::json& j, const std::string& file) {
    Parser p{file};
    auto c = std::make_shared<AnimController>();
    c->file = file;
    if (!j.is_object()) p.fail("(top)", "expected an object");
    p.only_keys(j, "(top)", {"parameters", "default", "states", "transitions", "comment"});
    if (j.contains("parameters")) {
        const auto& pj = j["parameters"];
        if (!pj.is_object()) p.fail("parameters", "expected an object");
        p.only_keys(pj, "parameters", {"triggers", "bools"});
        if (pj.contains("triggers")) {
            if (!pj["triggers"].is_array()) p.fail("parameters.triggers", "expected an array of names");
            for (std::size_t i = 0; i < pj["triggers"].size(); ++i)
                c->triggers.push_back(p.text(pj["triggers"][i], "parameters.triggers[" + std::to_string(i) + "]"));
        }
        if (pj.contains("bools")) {
            const auto& bj = pj["bools"];
            if (bj.is_array()) {
                for (std::size_t i = 0; i < bj.size(); ++i) {
                    c->bools.push_back(p.text(bj[i], "parameters.bools[" + std::to_string(i) + "]"));
                    c->bool_defaults.push_back(false);
                }
            } else if (bj.is_object()) {
                for (auto& [k, v] : bj.items()) {
                    if (!v.is_boolean()) p.fail("parameters.bools." + k, "expected true or false");
                    c->bools.push_back(k);
                    c->bool_defaults.push_back(v.get<bool>());
                }
            } else {
                p.fail("parameters.bools", "expected an array of names or an object of defaults");
            }
        }
    }
    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
        p.fail("states", "expected an object of states");
    for (auto& [name, sj] : j["states"].items()) {
        std::string w = "states." + name;
        AnimState st;
        st.name = name;
        if (!sj.is_object()) p.fail(w, "expected an object");
        p.only_keys(sj, w, {"clip", "loop"});
        if (sj.contains("loop")) {
            if (!sj["loop"].is_boolean()) p.fail(w + ".loop", "expected true or false");
            st.loop = sj["loop"].get<bool>();
        }
        if (sj.contains("clip") && !sj["clip"].is_null()) parse_clip(p, sj["clip"], st, w + ".clip");
        c->states.push_back(std::move(st));
    }
    if (!j.contains("default")) p.fail("default", "missing: name the state to start in");
    std::string def = p.text(j["default"], "default");
    c->default_state = c->find_state(def);
    if (c->default_state < 0) p.fail("default", "no state '" + def + "'");
    if (j.contains("transitions")) {
        const auto& tj = j["transitions"];
        if (!tj.is_array()) p.fail("transitions", "expected an array");
        for (std::size_t i = 0; i < tj.size(); ++i) {
            std::string w = "transitions[" + std::to_string(i) + "]";
            const auto& t = tj[i];
            if (!t.is_object()) p.fail(w, "expected an object");
            p.only_keys(t, w, {"from", "to", "trigger", "bool", "value", "on_end"});
            AnimTransition tr;
            if (!t.contains("from")) p.fail(w + ".from", "missing");
            std::string from = p.text(t["from"], w + ".from");
            if (from != "*") {
                tr.from = c->find_state(from);
                if (tr.from < 0) p.fail(w + ".from", "no state '" + from + "'");
            }
            if (!t.contains("to")) p.fail(w + ".to", "missing");
            std::string to = p.text(t["to"], w + ".to");
            tr.to = c->find_state(to);
            if (tr.to < 0) p.fail(w + ".to", "no state '" + to + "'");
            if (t.contains("trigger")) {
                std::string n = p.text(t["trigger"], w + ".trigger");
                tr.trigger = AnimController::find_in(c->triggers, n);
                if (tr.trigger < 0) p.fail(w + ".trigger", "'" + n + "' is not in parameters.triggers");
            }
            if (t.contains("bool")) {
                std::string n = p.text(t["bool"], w + ".bool");
                tr.boolean = AnimController::find_in(c->bools, n);
                if (tr.boolean < 0) p.fail(w + ".bool", "'" + n + "' is not in parameters.bools");
            }
            if (t.contains("value")) {
                if (tr.boolean < 0) p.fail(w + ".value", "only goes with \"bool\"");
                if (!t["value"].is_boolean()) p.fail(w + ".value", "expected true or false");
                tr.value = t["value"].get<bool>();
            }
            if (t.contains("on_end")) {
                if (!t["on_end"].is_boolean()) p.fail(w + ".on_end", "expected true or false");
                tr.on_end = t["on_end"].get<bool>();
            }
            if (tr.trigger < 0 && tr.boolean < 0 && !tr.on_end)
                p.fail(w, "needs a \"trigger\", a \"bool\" or \"on_end\": true");
            c->transitions.push_back(tr);
        }
    }
    return c;
}

std::shared_ptr<const AnimController> Animator::load_controller(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    if (path.empty()) throw LoadError("(controller): no controller file named");
    auto j = read_json_file(Resources::root() / path);
    auto ctl = parse_controller(j, path);
    c[path] = ctl;
    return ctl;
}

void Animator::clear_cache() { cache().clear(); }

// --- the animator ------------------------------------------------------------------

Animator::Animator() = default;

Animator::~Animator() {
    if (registered_)
        if (Engine* e = try_engine()) e->remove_animated(this);
}

void Animator::set_controller(const std::string& path) { set_controller(load_controller(path)); }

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
            Log::line(std::string("Animator: ") + e.what());
        }
    }
    if (Engine* e = try_engine()) {
        e->add_animated(this);
        registered_ = true;
    }
    resolve_targets();
}

void Animator::on_enable() {
    if (restart_on_enable_ && ctl_) enter(ctl_->default_state);
    restart_on_enable_ = false;
}

void Animator::on_disable() { restart_on_enable_ = true; }

void Animator::on_destroy() {
    if (registered_)
        if (Engine* e = try_engine()) e->remove_animated(this);
    registered_ = false;
}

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
            Log::once("Animator on " + node()->path() + ": " + ctl_->file + ": no node '" + tr.path + "' for state " +
                      ctl_->states[static_cast<std::size_t>(state_)].name);
        targets_.emplace_back(n);
    }
}

static std::string where_of(const Node* n) { return n ? n->path() : std::string("(no node)"); }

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

bool Animator::get_trigger(std::string_view name) const {
    int i = ctl_ ? AnimController::find_in(ctl_->triggers, name) : -1;
    return i >= 0 && triggers_[static_cast<std::size_t>(i)];
}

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
    static const std::string none;
    return ctl_ && state_ >= 0 ? ctl_->states[static_cast<std::size_t>(state_)].name : none;
}

float Animator::current_state_length() const {
    return ctl_ && state_ >= 0 ? ctl_->states[static_cast<std::size_t>(state_)].length : 0;
}

float Animator::normalized_time() const {
    float len = current_state_length();
    return len > 0 ? static_cast<float>(time_ / len) : 1.0f;
}

bool Animator::take_transition() {
    const AnimState& st = ctl_->states[static_cast<std::size_t>(state_)];
    for (const auto& tr : ctl_->transitions) {
        if (tr.from >= 0 && tr.from != state_) continue;
        if (tr.from < 0 && tr.to == state_ && tr.trigger < 0) continue;
        if (tr.trigger >= 0 && !triggers_[static_cast<std::size_t>(tr.trigger)]) continue;
        if (tr.boolean >= 0 && bools_[static_cast<std::size_t>(tr.boolean)] != tr.value) continue;
        if (tr.on_end && time_ + kTimeEps < st.length) continue;
        if (tr.trigger >= 0) triggers_[static_cast<std::size_t>(tr.trigger)] = false;
        enter(tr.to);
        return true;
    }
    return false;
}

void Animator::advance(float dt) {
    const AnimState& st = ctl_->states[static_cast<std::size_t>(state_)];
    double prev = time_;
    double cur = time_ + static_cast<double>(dt) * std::max(0.0f, speed);
    const double len = st.length;
    // Land exactly on a clip end that float steps only nearly reach, so an end
    // event fires in this frame and not again in the next.
    if (len > 0) {
        double cycles = std::round(cur / len);
        if (cycles >= 1 && std::abs(cur - cycles * len) < kTimeEps && (st.loop || cycles == 1)) cur = cycles * len;
    }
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
    auto in_window = [&](double at) { return (from_start ? at >= prev : at > prev) && at <= cur; };

    if (!st.loop || len <= 0) {
        for (const auto& e : st.events)
            if (in_window(e.time) && !fire(e)) return;
        return;
    }
    // Looping: every cycle the window touches, capped for absurd steps.
    long first = static_cast<long>(std::floor(prev / len));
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
    if (st.loop && st.length > 0)
        t = std::fmod(t, static_cast<double>(st.length));
    else
        t = std::min(t, static_cast<double>(st.length));
    for (std::size_t i = 0; i < st.tracks.size() && i < targets_.size(); ++i) {
        const AnimTrack& tr = st.tracks[i];
        Node* n = targets_[i].get();
        if (!n && targets_[i].id() == 0 && node()) {
            // The node may have been created since the state began.
            n = tr.path.empty() ? node() : find_path_any(node(), tr.path);
            targets_[i] = NodeRef(n);
        }
        if (!n || n->destroying()) continue;
        apply_key(*n, tr.prop, sample(tr, static_cast<float>(t)));
    }
}

void Animator::animate(float dt) {
    if (!ctl_ || state_ < 0 || destroyed() || !active_and_enabled()) return;
    take_transition();
    advance(dt);
    if (destroyed()) return;
    apply_clip();
}

void Animator::dump(nlohmann::json& out) const {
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
