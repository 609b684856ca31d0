// A quick child's drag, as the window delivers it: a press, a few large moves
// and the release, through the SDL platform's own event reading. What is carried
// keeps its place under the finger, so the drop lands where the finger let go.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "devtools/StateReport.hpp"
#include "engine/Engine.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "tests/sdl/SdlTestSupport.hpp"

namespace {

using namespace engine;

class FastDrag : public ::testing::Test {
protected:
    // Room 1 in a fresh engine, play open.
    void open() {
        engine_.reset();
        platform_.reset();
        tidy::reset_class_state();
        load_layers();
        store_ = std::make_unique<SettingsStore>();
        SettingsStore::install(store_.get());
        std::string err;
        platform_ = sdltest::hidden_platform(&err, 1280, 720);
        ASSERT_TRUE(platform_) << err;
        engine_ = std::make_unique<Engine>(*platform_);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        tidy::RoomScene::selectedRoom = 1;
        ASSERT_TRUE(engine_->scenes().load_now("Room")) << engine_->scenes().last_error();
        for (int i = 0; i < 150; ++i) frame();  // play opens two seconds in
        ASSERT_FALSE(tidy::RoomScene::bPause);
    }
    void SetUp() override { open(); }
    void TearDown() override {
        engine_.reset();
        platform_.reset();
        SettingsStore::install(nullptr);
        store_.reset();
        tidy::reset_class_state();
    }
    void frame() {
        engine_->input().begin_frame();
        platform_->poll_events(*engine_);
        engine_->step(1.0f / 60);
    }
    static void mouse(Uint32 type, Vec2 at) {
        SDL_Event e = sdltest::mouse(type, static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        SDL_PushEvent(&e);
    }
    // From a point of `from` to the same point of `to`, in `moves` moves of one
    // frame each, released where the last move ended.
    void drag(const Node* from, const Node* to, Vec2 grip, int moves) {
        Camera* cam = Camera::main();
        const Vec2 a = cam->world_to_screen(from->world_position().xy() + grip);
        const Vec2 b = cam->world_to_screen(to->world_position().xy() + grip);
        mouse(SDL_MOUSEBUTTONDOWN, a);
        frame();
        for (int k = 1; k <= moves; ++k) {
            mouse(SDL_MOUSEMOTION, a + (b - a) * (static_cast<float>(k) / static_cast<float>(moves)));
            frame();
        }
        mouse(SDL_MOUSEBUTTONUP, b);
        frame();
    }
    std::unique_ptr<SettingsStore> store_;  // in memory
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<Engine> engine_;
};

// The paper ball into the bin: 0.1 s at sixty frames a second is six frames,
// so two or three moves of a few hundred pixels each.
TEST_F(FastDrag, AThrownBallLandsInTheBin) {
    for (int moves : {1, 2, 3, 6}) {
        SCOPED_TRACE(std::to_string(moves) + " moves");
        open();
        Node* ball = engine_->find("ImageBG/Room1/A10/Object10");
        Node* bin = engine_->find("Trash");
        ASSERT_TRUE(ball && bin);
        drag(ball, bin, {0.25f, 0.2f}, moves);
        auto* item = ball->get_component<tidy::Item>();
        EXPECT_TRUE(item->bTaskCompleted) << "dropped at " << ball->world_position().x << ","
                                          << ball->world_position().y;
        EXPECT_FALSE(item->bMovingBack);
    }
}

// The sponge carried onto the stain it cleans: the tool's grip is where the
// finger went down on it, not where the first big move arrived.
TEST_F(FastDrag, AToolFlungOntoAStainCleansIt) {
    Node* sponge = engine_->find("Canvas/ToolTray/Tool03Mask/Sponge");
    Node* stain = engine_->find("ImageBG/Room1/A1/Object2");
    ASSERT_TRUE(sponge && stain);
    const int before = tidy::RoomScene::ToolActionsLeft[2];
    drag(sponge, stain, {0.2f, -0.15f}, 2);
    EXPECT_EQ(tidy::RoomScene::ToolActionsLeft[2], before - 1) << "the sponge cleaned nothing";
}

}  // namespace
