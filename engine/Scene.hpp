#pragma once
// A loaded scene (its root nodes) and the manager that switches scenes by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    // Scenes live in "<assets>/scenes/<name>.json".
    // Switches at the end of this frame.
    void load(std::string_view name);
    // Loads over the next frames, reporting progress, then switches.
    std::shared_ptr<const AsyncLoad> load_async(std::string_view name);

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
    std::shared_ptr<AsyncLoad> async_;
    int async_stage_ = 0;
    std::unique_ptr<Scene> async_scene_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_listener_ = 1;
    std::string last_error_;
    std::string empty_;
};

}  // namespace engine
