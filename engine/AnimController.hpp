#pragma once
// An animation controller file (assets/anim/*.json): states, transitions on
// triggers, booleans and clip ends, keyframed properties and events. Animator
// plays it.
//
//   {"parameters": {"triggers": ["tOpen", "tClose"], "bools": ["bTimerBlink"]},
//    "default": "Idle",
//    "states": {
//      "Idle": {"clip": null},
//      "Open": {"loop": false,
//               "clip": {"length": 0.5,
//                        "tracks": [{"path": "", "property": "scale", "ease": "out",
//                                    "keys": [[0, 0.2], [0.5, 1]]}],
//                        "events": [{"time": 0.5, "method": "MenuOpened"}]}}},
//    "transitions": [{"from": "*", "to": "Open", "trigger": "tOpen"},
//                    {"from": "Open", "to": "Idle", "bool": "bTimerBlink", "value": false},
//                    {"from": "Open", "to": "Idle", "on_end": true}]}
//
// Track properties: "scale" (a number, or [x, y]), "scale.x", "scale.y", "pos.x",
// "pos.y", "rot" (degrees), "alpha", "color" ([r, g, b, a]), "active" (steps).
// "path" is below the animator's node ("" is the node itself; hidden nodes count).
// "ease" per track: "linear" (default), "in", "out", "in_out" (quadratic).
// "bools" may also be an object of default values: {"bBlink": true}.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Message.hpp"

namespace engine {

// Float frame steps do not add up exactly.
inline constexpr double kAnimTimeEps = 1e-5;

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

// A parsed controller file, shared by every animator using it.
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

// Controller files by path under assets/ (absolute paths are taken as they
// are), parsed once. Throws LoadError("<file>: <where>: <what>").
std::shared_ptr<const AnimController> load_anim_controller(const std::string& path);
// Parses a controller from JSON; file names it in errors. Throws LoadError.
std::shared_ptr<const AnimController> parse_anim_controller(const nlohmann::json& j, const std::string& file);
void clear_anim_controller_cache();

}  // namespace engine
