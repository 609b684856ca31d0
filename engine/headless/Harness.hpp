#pragma once
// A headless game for tests and benchmarks: a platform, an engine, a clean log,
// a settings store in a temporary data folder, and scripted touches and keys.
//
//   engine::Harness h;
//   ASSERT_TRUE(h.load_scene("Home")) << h.last_error();
//   h.tap("Canvas/BtnPlay");
//   h.step_seconds(1);
//   EXPECT_TRUE(h.logged("play"));
//
// Every touch and key helper steps the frames it needs: a tap presses in one
// frame and releases in the next. Pointer positions are world points unless the
// name says screen.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio.hpp"
#include "engine/Engine.hpp"
#include "engine/Keys.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

namespace engine {

class Harness {
public:
    // assets: the content root (Resources::set_root); the real assets by default.
    explicit Harness(std::filesystem::path assets = TIDY_ASSETS_DIR, Vec2 screen = {1280, 720});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    HeadlessPlatform& platform() { return platform_; }
    Engine& engine() { return *engine_; }
    Scene* scene() const { return engine_->scenes().current(); }
    float dt = 1.0f / 60;  // seconds per step

    // Scenes. On failure the error (file and field) is in last_error().
    bool load_scene(const std::string& name);
    // Writes the scene as "<name>.json" into a private copy of the assets root
    // and loads it. The copy links the real content, so sprites and prefabs resolve.
    bool load_scene_json(const nlohmann::json& scene, const std::string& name = "HarnessScene");
    // A scene holding only the main camera at the origin.
    bool load_empty_scene();
    static nlohmann::json camera_node();
    const std::string& last_error() const { return engine_->scenes().last_error(); }
    // Writes a file (scene, resource, art) under the private assets root.
    std::filesystem::path write_asset(const std::string& relative_path, const std::string& text);

    // A root of the current scene, or a child of parent.
    Node* add_node(const std::string& name, Node* parent = nullptr);

    void step(int frames = 1);
    void step_seconds(float seconds);  // whole frames until that much time has passed

    // Touches: each helper steps one frame per event.
    bool tap(const std::string& node_path);  // false when the node is not found
    void tap_world(Vec2 world);
    void tap_screen(Vec2 screen);
    void press(Vec2 world, int pointer = 0);
    void move(Vec2 world, int pointer = 0);
    void release(Vec2 world, int pointer = 0);
    void press_screen(Vec2 screen, int pointer = 0);
    void move_screen(Vec2 screen, int pointer = 0);
    void release_screen(Vec2 screen, int pointer = 0);
    // Press at from, move a little every frame for seconds, release at to.
    void drag(Vec2 from, Vec2 to, float seconds = 0.25f);
    bool drag(const std::string& from_path, Vec2 to, float seconds = 0.25f);
    bool drag(const std::string& from_path, const std::string& to_path, float seconds = 0.25f);

    // Keys: key() is down for one frame and up the next.
    void key(Key k);
    void key_down(Key k);
    void key_up(Key k);

    Node* find(const std::string& path) const { return engine_->find(path); }
    template <class T>
    T* get(const std::string& path) const {
        Node* n = find(path);
        return n ? n->get_component<T>() : nullptr;
    }

    std::vector<std::string> log() const;
    bool logged(std::string_view text) const;
    const std::vector<PlayedSound>& sounds() const { return sounds_played(); }
    bool played(std::string_view clip_part) const;
    SettingsStore& settings() { return SettingsStore::instance(); }
    const std::filesystem::path& data_dir() const { return data_dir_; }

    // Conversions through the main camera (identity without one).
    Vec2 world_to_screen(Vec2 world) const;
    Vec2 screen_to_world(Vec2 screen) const;
    // A node's screen point: its world position through the camera.
    std::optional<Vec2> screen_of(const std::string& node_path) const;

private:
    void pointer(int id, PointerPhase phase, Vec2 screen);
    const std::filesystem::path& private_root();

    std::filesystem::path base_assets_;
    std::filesystem::path temp_dir_;  // removed on destruction
    std::filesystem::path data_dir_;  // settings store
    std::filesystem::path own_root_;  // private assets copy, made on first use
    HeadlessPlatform platform_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
