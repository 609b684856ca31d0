#pragma once
// Shared by the room tests: class-level state back to a fresh launch, and a
// headless room started at a chosen room number.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "devtools/StateReport.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"

namespace roomtest {

inline void reset_class_state() { tidy::reset_class_state(); }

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
