#include "engine/Scene.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "engine/Workers.hpp"

namespace engine {

Scene::~Scene() {
    // Last root first, like a stack unwinding.
    while (!roots_.empty()) roots_.pop_back();
}

Node* Scene::add_root(std::unique_ptr<Node> n) {
    Node* raw = n.get();
    raw->parent_ = nullptr;
    raw->scene_ = this;
    roots_.push_back(std::move(n));
    return raw;
}

Node* Scene::create_root(std::string node_name) { return add_root(std::make_unique<Node>(std::move(node_name))); }

std::unique_ptr<Node> Scene::take_root(Node* n) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == n; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    return out;
}

Node* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (!r->active_self()) continue;
        if (r->name == first) {
            if (slash == std::string_view::npos) return r.get();
            if (Node* n = r->find_path(path.substr(slash + 1))) return n;
        }
    }
    // Otherwise the first segment may name an active node anywhere ("ImageBG/Room3/A7"
    // where ImageBG sits under the canvas): breadth-first, rest of the path below it.
    std::vector<Node*> q;
    for (auto& r : roots_)
        if (r->active_self()) q.push_back(r.get());
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i]->name == first) {
            if (slash == std::string_view::npos) return q[i];
            if (Node* n = q[i]->find_path(path.substr(slash + 1))) return n;
        }
        for (auto& c : q[i]->children())
            if (c->active_self()) q.push_back(c.get());
    }
    return nullptr;
}

std::vector<Node*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<Node*> out, q;
    for (auto& r : roots_)
        if (r->active_self()) q.push_back(r.get());
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i]->tag == tag) out.push_back(q[i]);
        for (auto& c : q[i]->children())
            if (c->active_self()) q.push_back(c.get());
    }
    return out;
}

Node* Scene::find_with_tag(std::string_view tag) const {
    // Same order as find_all_with_tag, stopping at the first. The roots come
    // first, so the camera is found without building a queue.
    for (auto& r : roots_)
        if (r->active_self() && r->tag == tag) return r.get();
    std::vector<Node*> q;
    for (auto& r : roots_)
        if (r->active_self()) q.push_back(r.get());
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i]->tag == tag) return q[i];
        for (auto& c : q[i]->children())
            if (c->active_self()) q.push_back(c.get());
    }
    return nullptr;
}

// --- SceneManager ---------------------------------------------------------

SceneManager::SceneManager(Engine& engine) : engine_(engine) { survivors_.engine_ = &engine; }

const std::string& SceneManager::current_name() const { return current_ ? current_->name() : empty_; }

void SceneManager::load(std::string_view name) {
    requested_ = std::string(name);
    asked_ = Clock::now();
    asked_name_ = requested_;
}

static std::filesystem::path scene_file(std::string_view name);

std::shared_ptr<const AsyncLoad> SceneManager::load_async(std::string_view name) {
    async_ = std::make_shared<AsyncLoad>();
    async_->scene = std::string(name);
    async_builder_.reset();
    async_scene_.reset();
    async_frames_ = 0;
    async_longest_ms_ = 0;
    asked_ = Clock::now();
    asked_name_ = async_->scene;
    // Reading and parsing touch nothing shared: a worker does them.
    std::filesystem::path file = scene_file(name);
    async_rel_ = scene_rel_name(file);
    async_file_ = run_on_worker([file] {
        return std::shared_ptr<const nlohmann::json>(std::make_shared<nlohmann::json>(read_json_file(file)));
    });
    return async_;
}

std::optional<std::pair<std::string, double>> SceneManager::take_switch_timing() {
    if (!switched_) return std::nullopt;
    switched_ = false;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - asked_).count();
    return std::make_pair(current_name(), ms);
}

int SceneManager::add_load_listener(Listener fn) {
    listeners_.emplace_back(next_listener_, std::move(fn));
    return next_listener_++;
}

void SceneManager::remove_load_listener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

static std::filesystem::path scene_file(std::string_view name) {
    return Resources::root() / "scenes" / (std::string(name) + ".json");
}

bool SceneManager::load_now(std::string_view name) {
    try {
        auto scene = build_scene(scene_file(name), std::string(name));
        return switch_to(std::move(scene));
    } catch (const LoadError& e) {
        last_error_ = e.what();
        Log::line(std::string("scene load failed: ") + e.what());
        return false;
    } catch (const std::exception& e) {  // never let content end the game
        last_error_ = scene_file(name).string() + ": " + e.what();
        Log::line("scene load failed: " + last_error_);
        return false;
    }
}

bool SceneManager::switch_to(std::unique_ptr<Scene> scene) {
    engine_.input().cancel_all();
    // The old scene goes first, so its components see a consistent world while
    // they are torn down, then the new one wakes.
    current_.reset();
    current_ = std::move(scene);
    current_->engine_ = &engine_;
    // A snapshot: an awake may move its root to the survivors or add new roots.
    std::vector<NodeRef> roots;
    for (auto& r : current_->roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Node* n = r.get(); n && n->survives()) n->dont_destroy_on_load();  // "survive" in the file
    for (auto& r : roots)
        if (Node* n = r.get()) engine_.run_awake(*n);
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(current_->name());
    switched_ = asked_name_ == current_->name();
    asked_name_.clear();
    return true;
}

void SceneManager::advance_async() {
    if (!async_ || async_->done) return;
    ++async_frames_;
    try {
        if (!async_builder_ && !async_scene_) {
            // A fixed number of frames for the read, then one root a frame: the
            // same frames on every machine, so a recorded session replays alike.
            // The worker is almost always done by then; if not, this frame waits.
            if (async_frames_ < kReadFrames) {
                async_->progress = 0.2f * static_cast<float>(async_frames_) / kReadFrames;
                return;
            }
            std::shared_ptr<const nlohmann::json> file;
            {
                MainWait waiting;
                file = async_file_.get();
            }
            async_builder_ = std::make_unique<SceneBuilder>(std::move(file), async_rel_, async_->scene);
        }
        if (async_builder_) {
            const auto began = Clock::now();
            if (!async_builder_->step()) {
                async_scene_ = async_builder_->finish();
                async_builder_.reset();
            }
            async_longest_ms_ =
                std::max(async_longest_ms_, std::chrono::duration<double, std::milli>(Clock::now() - began).count());
            // Reading is the first fifth; building runs on to 0.9, where the switch waits.
            async_->progress = async_scene_ ? 0.9f : 0.2f + 0.7f * async_builder_->fraction();
        }
    } catch (const std::exception& err) {
        last_error_ = err.what();
        if (!dynamic_cast<const LoadError*>(&err)) last_error_ = async_rel_ + ": " + last_error_;
        Log::line("scene load failed: " + last_error_);
        async_builder_.reset();
        async_scene_.reset();
        async_->failed = true;
        async_->done = true;
        async_.reset();
    }
}

void SceneManager::end_of_frame() {
    if (async_ && async_scene_) {
        auto a = async_;
        async_.reset();
        Log::line("scene " + a->scene + ": built in the background over " + std::to_string(async_frames_) +
                  " frames, at most " + std::to_string(static_cast<int>(std::lround(async_longest_ms_))) +
                  " ms of a frame");
        switch_to(std::move(async_scene_));
        a->progress = 1;
        a->done = true;
        return;
    }
    if (!requested_.empty()) {
        std::string name = std::move(requested_);
        requested_.clear();
        load_now(name);
    }
}

}  // namespace engine
