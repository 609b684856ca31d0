#pragma once
// A loaded scene (its root nodes) and the manager that switches scenes by name.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Node.hpp"

namespace engine {

class Engine;

class Scene {
    friend class Engine;

public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    // The engine that runs it; nullptr while it is being built.
    Engine* engine() const { return engine_; }

    Node* add_root(std::unique_ptr<Node> n);
    Node* create_root(std::string node_name);
    std::unique_ptr<Node> take_root(Node* n);  // detaches without destroying
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

    // Active nodes only. A path starts at a root: "Canvas/BlockAll".
    Node* find(std::string_view path_or_name) const;
    Node* find_with_tag(std::string_view tag) const;
    std::vector<Node*> find_all_with_tag(std::string_view tag) const;

private:
    friend class SceneManager;
    std::string name_;
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<Node>> roots_;
};

struct AsyncLoad {
    std::string scene;
    float progress = 0;  // 0..1
    bool done = false;
    bool failed = false;
};

class LoadContext;

// Builds a scene from its parsed file a few root nodes at a time, so a
// background load spreads the work over frames. build_scene() runs it whole.
class SceneBuilder {
public:
    SceneBuilder(std::shared_ptr<const nlohmann::json> file, std::string rel_name, std::string scene_name);
    ~SceneBuilder();
    // Builds the next root; false once every root is built. Throws LoadError.
    bool step();
    float fraction() const;  // roots built / roots
    // Resolves the references between nodes and hands the scene over. Throws LoadError.
    std::unique_ptr<Scene> finish();

private:
    std::shared_ptr<const nlohmann::json> file_;
    std::string rel_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<LoadContext> ctx_;
    std::size_t next_ = 0, count_ = 0;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    // Scenes live in "<assets>/scenes/<name>.json".
    // Switches at the end of this frame.
    void load(std::string_view name);
    // Loads over the next frames, reporting progress, then switches at the end
    // of the frame in which it is complete. The file is read and parsed on a
    // worker thread over the first kReadFrames frames; then the main thread
    // builds one root node a frame, so the frames keep coming. Nothing of the
    // new scene is live (no awake, no start, no lookups) until the switch. A
    // failure is logged, reported as done and failed, and the current scene stays.
    std::shared_ptr<const AsyncLoad> load_async(std::string_view name);
    static constexpr int kReadFrames = 6;
    bool loading_in_background() const { return async_ != nullptr; }

    // Once after the first frame of a scene that was asked for (load or
    // load_async): its name and the milliseconds from the request. For the log
    // line that measures switches; nullopt otherwise.
    std::optional<std::pair<std::string, double>> take_switch_timing();

    Scene* current() const { return current_.get(); }
    const std::string& current_name() const;

    using Listener = std::function<void(const std::string& scene)>;
    int add_load_listener(Listener fn);
    void remove_load_listener(int id);

    // Nodes marked to survive switches live here.
    Scene& survivors() { return survivors_; }

    // Content error of the last load, if any ("file: field: what").
    const std::string& last_error() const { return last_error_; }

    // Loads at once, outside the frame: for start-up and tests. False on error.
    bool load_now(std::string_view name);

private:
    friend class Engine;
    void end_of_frame();   // carries out a requested switch
    void advance_async();  // one step of a background load
    bool switch_to(std::unique_ptr<Scene> scene);

    Engine& engine_;
    std::unique_ptr<Scene> current_;
    Scene survivors_{"DontDestroyOnLoad"};
    std::string requested_;
    using Clock = std::chrono::steady_clock;
    std::shared_ptr<AsyncLoad> async_;
    std::future<std::shared_ptr<const nlohmann::json>> async_file_;
    std::unique_ptr<SceneBuilder> async_builder_;
    std::unique_ptr<Scene> async_scene_;
    std::string async_rel_;
    int async_frames_ = 0;
    double async_longest_ms_ = 0;  // the longest building step of one frame
    Clock::time_point asked_{};
    std::string asked_name_;
    bool switched_ = false;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_listener_ = 1;
    std::string last_error_;
    std::string empty_;
};

}  // namespace engine
