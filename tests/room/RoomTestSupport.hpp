#pragma once
// Shared by the room tests: class-level state back to a fresh launch, a
// headless room started at a chosen room number, and the pieces of the small
// scenes built in code (a camera that records the task messages, a sound manager).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Audio.hpp"
#include "engine/Message.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"

namespace roomtest {

inline void reset_class_state() { tidy::reset_class_state(); }

// Class-level state for a small scene built in code: a fresh launch with ten
// tasks to go (one task never ends the room), play running, no tutorial.
inline void reset_fixture_state() {
    tidy::reset_class_state();
    tidy::GameData::TotalTasks = 10;
    tidy::RoomScene::bPause = false;
    tidy::Tutorial::bTutorial = false;
}

// On a small scene's camera: what reached the room controller, and whether play
// was paused at each task.
class TaskSink : public engine::Component {
public:
    std::vector<engine::Vec3> tasks;
    std::vector<bool> pausedAtTask;
    void TaskCompleted(engine::Vec3 p) {
        tasks.push_back(p);
        pausedAtTask.push_back(tidy::RoomScene::bPause);
    }
    const engine::MessageTableBase* messages() const override {
        static const auto table = engine::MessageTable<TaskSink>().on("TaskCompleted", &TaskSink::TaskCompleted);
        return &table;
    }
};

// Loads a small scene built in code (its first node the camera), puts a task
// sink on the camera and runs the first frame; the sounds of the start are
// forgotten. Null when the scene does not load (the failure says why).
inline TaskSink* start_fixture(engine::Harness& h, const nlohmann::json& nodes, const std::string& name) {
    const bool loaded = h.load_scene_json({{"nodes", nodes}}, name);
    EXPECT_TRUE(loaded) << h.last_error();
    if (!loaded) return nullptr;
    TaskSink* sink = h.find("Main Camera")->add_component<TaskSink>();
    h.step();
    engine::clear_sounds_played();
    return sink;
}

// A sound manager with the error and tool-click sounds.
inline nlohmann::json sound_manager_node() {
    auto src = [](const char* name, const char* clip) {
        return nlohmann::json{{"name", name}, {"components", {{{"type", "AudioSource"}, {"clip", clip}}}}};
    };
    return {{"name", "SoundManager"},
            {"components",
             {{{"type", "SoundManager"}, {"error", "SoundManager/Error"}, {"toolClick", "SoundManager/ToolClick"}}}},
            {"children", {src("Error", "sounds/error.wav"), src("ToolClick", "sounds/tool_click.wav")}}};
}

// A Room scene loaded headless; the first frame (the room start) has run.
struct RoomRun {
    std::unique_ptr<engine::Harness> h;
    explicit RoomRun(int room, std::uint64_t seed = 1, engine::Vec2 screen = {1280, 720},
                     void (*before)(engine::Harness&) = nullptr) {
        reset_class_state();
        h = std::make_unique<engine::Harness>(TIDY_ASSETS_DIR, screen);
        h->engine().random().seed(seed);
        if (before) before(*h);
        tidy::RoomScene::selectedRoom = room;
        loaded = h->load_scene("Room");
        if (loaded) h->step();
    }
    ~RoomRun() {
        h.reset();
        reset_class_state();
    }
    bool loaded = false;
    engine::Harness& operator*() { return *h; }
    engine::Harness* operator->() { return h.get(); }
    tidy::RoomScene* room() const { return tidy::RoomScene::_instance; }
};

}  // namespace roomtest
