#pragma once
// The engine: owns the scene manager, input and the routine scheduler, and runs
// one frame in this order:
//   1. platform events (pointer, keys, window)
//   2. start() of components that became live since the last frame
//   3. pointer handlers, then update() of every enabled component
//   4. routines waiting on time, the next frame or a condition resume;
//      repeating calls fire
//   5. animators, tweens and particles advance (animate()); animation events fire
//   6. late_update()
//   7. render
//   8. routines waiting for the end of the frame resume
//   9. requested destructions are carried out; a requested scene switch happens
// Lists are never changed while they are walked: additions wait for step 2 of the
// next frame, removals for step 9.
//
// Game time can be held (hold_time) for a reason: the app is away, an ad covers
// the game. While any hold stands, and in the frame after the last one ends,
// scaled time does not move: delta_time is 0 and time stays, so waits of seconds,
// repeating calls (the countdown), animators, tweens, particles and everything
// that counts delta_time stand where they are; unscaled time, input, update(),
// drawing and waits of frames go on. Nothing catches up on return: the held
// time is not owed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.hpp"
#include "engine/Input.hpp"
#include "engine/Platform.hpp"
#include "engine/Render.hpp"
#include "engine/Scene.hpp"

namespace engine {

class AdService;
class SettingsStore;

struct Time {
    static inline float delta_time = 0;  // scaled
    static inline double time = 0;       // scaled seconds since start
    static inline float time_scale = 1;
    static inline float unscaled_delta = 0;
    static inline double unscaled_time = 0;
    static inline long frame_count = 0;
};

// Why game time stands still (Engine::hold_time); any number may hold at once.
enum class TimeHold : std::uint8_t {
    AppAway = 1,   // minimised, unfocused, a hidden page, a phone's background
    AdCovers = 2,  // a full-screen ad covers the game
};

// Something that advances in step 5 (animators, tweens, particles).
class Animated {
public:
    virtual ~Animated() = default;
    virtual void animate(float dt) = 0;
};

class Engine {
public:
    explicit Engine(Platform& platform, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, for code that has no node to ask (Node::engine(),
    // Component::engine() are the way in). get() throws std::logic_error, naming
    // what to do, when no engine runs.
    static Engine& get();
    static Engine* current();  // nullptr when none

    void step(float dt);  // one frame
    Platform& platform() { return platform_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    std::mt19937_64& random() { return random_; }
    // The settings store and the ad service the app installed (SettingsStore::install,
    // AdService::install): what the game reaches through its components.
    SettingsStore& settings();
    AdService* ads();  // nullptr when none
    // Uniform integer in [lo, hi).
    int random_range(int lo, int hi);
    float random_range(float lo, float hi);

    // Active node by path from a root ("Canvas/BlockAll") or by name anywhere,
    // in the scene and then among the survivors.
    Node* find(std::string_view path_or_name) const;
    Node* find_with_tag(std::string_view tag) const;
    // The Camera on the active node tagged "MainCamera". Kept between calls and
    // looked for again only when that camera is gone, inactive or re-tagged.
    Camera* main_camera() const;
    template <class T>
    T* find_component() const;  // first live one, scene then survivors

    // Walks every root: the scene's, then the survivors'.
    void for_each_root(const std::function<void(Node&)>& fn) const;

    // Class-level state reports for --dump-state: name -> function.
    void add_state_reporter(std::string name, std::function<nlohmann::json()> fn);
    nlohmann::json dump_state() const;

    // The last frame's draw list (rebuilt in step 7).
    const DrawList& draw_list() const { return draw_list_; }
    void set_render_enabled(bool on) { render_enabled_ = on; }
    // Keeps the pictures of root's subtree ready to draw, hidden parts included,
    // from the next frame until the node goes: for what must not stall the frame
    // in which it first shows (a pop-up).
    void keep_ready(Node& root);

    // Component bookkeeping (Node and Component call these).
    void component_live(Component* c);
    void component_gone(Component* c);
    void node_destroy_requested(Node* n);
    void run_awake(Node& root);  // awake for every component below root, once

    // Routines.
    void start_routine(Component* owner, Routine r, MessageId name);
    void stop_routines(Component* owner, std::optional<MessageId> name);
    bool has_routine(const Component* owner, MessageId name) const;
    std::size_t routine_count() const;

    // Runs in step 1 right after the platform's events: scripted input feeds here.
    void set_input_hook(std::function<void(Engine&)> fn) { input_hook_ = std::move(fn); }

    // Holds game time for a reason, or lets go of it (see the top of this file).
    // Takes effect from the next frame; holding twice for one reason is one hold.
    void hold_time(TimeHold why, bool on);
    bool time_held() const { return holds_ != 0; }
    bool time_held(TimeHold why) const { return (holds_ & static_cast<std::uint8_t>(why)) != 0; }

    // The app went away (minimised, unfocused, a hidden page, a phone's
    // background) or came back: holds game time for TimeHold::AppAway, pauses the
    // platform's sound, and gives every component on_application_pause(), once
    // per change.
    void set_app_paused(bool paused);
    bool app_paused() const { return time_held(TimeHold::AppAway); }

    void quit() { quit_ = true; }
    // The game cannot go on (a scene it needs at start-up does not load): says why
    // in the log and on standard error, and quits with a non-zero status rather
    // than waiting for ever.
    void quit_failed(const std::string& why);
    bool quitting() const { return quit_ || platform_.quit_requested(); }
    int exit_code() const { return exit_code_; }  // 0 unless quit_failed
    void notify_quit();

    void add_animated(Animated* a);
    void remove_animated(Animated* a);

private:
    struct RoutineRec {
        Routine::Handle handle;
        Component* owner;
        MessageId name;
        WaitKind kind = WaitKind::None;
        double wake_time = 0;
        long wake_frame = 0;
        std::function<bool()> until;
        bool done = false;
        bool running = false;
    };
    void resume(RoutineRec& r);
    void schedule(RoutineRec& r);
    void run_routines(bool end_of_frame);
    void flush_destroyed();

    Platform& platform_;
    Input input_;
    SceneManager scenes_;
    std::mt19937_64 random_;
    std::vector<Component*> components_;  // live, in creation order
    std::vector<Component*> pending_start_;
    std::vector<NodeRef> destroy_queue_;  // checked: a scene switch may free them first
    std::vector<std::unique_ptr<RoutineRec>> routines_;
    std::vector<std::unique_ptr<RoutineRec>> new_routines_;
    std::vector<Animated*> animated_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> reporters_;
    std::function<void(Engine&)> input_hook_;
    DrawList draw_list_;
    std::vector<NodeRef> keep_ready_;
    std::optional<long> keep_asked_;  // the frame of a keep_ready() not yet prepared
    void prepare_kept();
    mutable NodeRef main_camera_node_;
    mutable Camera* main_camera_ = nullptr;  // valid while main_camera_node_ holds it
    bool render_enabled_ = true;
    bool quit_ = false;
    int exit_code_ = 0;
    bool in_routines_ = false;
    std::uint8_t holds_ = 0;        // TimeHold bits
    bool held_since_step_ = false;  // a hold stood at some moment since the last step
};

template <class T>
T* Engine::find_component() const {
    T* found = nullptr;
    for_each_root([&](Node& r) {
        if (!found && r.active_in_hierarchy()) found = r.get_component_in_children<T>();
    });
    return found;
}

}  // namespace engine
