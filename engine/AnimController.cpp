#include "engine/AnimController.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"

namespace engine {
namespace {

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
        // Within what content may hold: a cast of a number past a float is undefined.
        if (!j.is_number() || !(j.get<double>() >= -1e6 && j.get<double>() <= 1e6))
            fail(where, "expected a number from -1000000 to 1000000");
        return static_cast<float>(j.get<double>());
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
    p.fail(where, "unknown property " + quote(s) + " (scale, scale.x, scale.y, pos.x, pos.y, rot, alpha, color, active)");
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
                    p.fail(w + ".ease", "unknown ease " + quote(e) + " (linear, in, out, in_out)");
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
        if (max_t > st.length + kAnimTimeEps) p.fail(where + ".length", "a key or event lies beyond the clip's length");
    } else {
        st.length = max_t;
    }
}

std::map<std::string, std::shared_ptr<const AnimController>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> c;
    return c;
}

}  // namespace

std::shared_ptr<const AnimController> parse_anim_controller(const nlohmann::json& j, const std::string& file) {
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
    if (c->default_state < 0) p.fail("default", "no state " + quote(def));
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
                if (tr.from < 0) p.fail(w + ".from", "no state " + quote(from));
            }
            if (!t.contains("to")) p.fail(w + ".to", "missing");
            std::string to = p.text(t["to"], w + ".to");
            tr.to = c->find_state(to);
            if (tr.to < 0) p.fail(w + ".to", "no state " + quote(to));
            if (t.contains("trigger")) {
                std::string n = p.text(t["trigger"], w + ".trigger");
                tr.trigger = AnimController::find_in(c->triggers, n);
                if (tr.trigger < 0) p.fail(w + ".trigger", quote(n) + " is not in parameters.triggers");
            }
            if (t.contains("bool")) {
                std::string n = p.text(t["bool"], w + ".bool");
                tr.boolean = AnimController::find_in(c->bools, n);
                if (tr.boolean < 0) p.fail(w + ".bool", quote(n) + " is not in parameters.bools");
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

std::shared_ptr<const AnimController> load_anim_controller(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    if (path.empty()) throw LoadError("(controller): no controller file named");
    auto j = read_json_file(Resources::root() / path);
    auto ctl = parse_anim_controller(j, path);
    c[path] = ctl;
    return ctl;
}

void clear_anim_controller_cache() { cache().clear(); }

}  // namespace engine
