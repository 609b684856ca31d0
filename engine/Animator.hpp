#pragma once
// Plays the clips of an animation controller (engine/AnimController.hpp) on a
// node and the nodes below it.
//
// Each frame (step 5), in this order: at most one transition is taken (the first
// in file order whose conditions all hold; a trigger it uses is consumed), the
// state's time advances by dt * speed and the events it passes fire, then the
// clip is applied at the state's time. A transition enters its state at time 0.
// A "*" transition does not re-enter the state already playing unless a trigger
// takes it. A state left early does not fire its later events.
// While its node is hidden or the animator is disabled nothing advances; when it
// comes back it starts again in the default state (parameters are kept).
// Under calm motion (engine/Motion.hpp) the tracks that move hold where their
// clip ends, or where it starts when it ends with the node faded out or off (a
// closing pop-up fades at its full size); fades and colours still play, lengths
// and events are unchanged.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/AnimController.hpp"
#include "engine/Component.hpp"
#include "engine/Engine.hpp"

namespace engine {

class Animator : public Component, public Animated {
public:
    Animator();
    ~Animator() override;

    // Content field: controller path under assets/ ("anim/popup.json").
    std::string controller;
    float speed = 1;

    // Loads (once per path, cached) and uses the controller. Throws LoadError
    // naming the file and the place of the fault.
    void set_controller(const std::string& path);
    void set_controller(std::shared_ptr<const AnimController> c);
    bool has_controller() const { return ctl_ != nullptr; }

    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool get_trigger(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    // Switches at once to the state, at time 0.
    void play(std::string_view state);
    bool has_state(std::string_view state) const;

    const std::string& current_state() const;
    float current_state_length() const;  // seconds; 0 for a state without a clip
    // Time in the state over its length: grows past 1 (a loop counts whole
    // cycles); 1 for a state of no length.
    float normalized_time() const;
    float state_time() const { return static_cast<float>(time_); }  // seconds in the current state

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void animate(float dt) override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "Animator"; }

    // The controller files (engine/AnimController.hpp).
    static std::shared_ptr<const AnimController> load_controller(const std::string& path) {
        return load_anim_controller(path);
    }
    static std::shared_ptr<const AnimController> parse_controller(const nlohmann::json& j, const std::string& file) {
        return parse_anim_controller(j, file);
    }
    static void clear_cache() { clear_anim_controller_cache(); }

private:
    void enter(int state);
    bool take_transition();
    void advance(float dt);
    void apply_clip();
    void resolve_targets();

    std::shared_ptr<const AnimController> ctl_;
    int state_ = -1;
    double time_ = 0;          // seconds in the state, past the end too
    bool entered_ = true;      // the first advance in a state includes time 0
    unsigned generation_ = 0;  // bumped on every state change
    bool restart_on_enable_ = false;
    bool registered_ = false;
    std::vector<bool> triggers_;
    std::vector<bool> bools_;
    std::vector<NodeRef> targets_;  // per track of the current state's clip
};

}  // namespace engine
