// The built-in player on the real Room scene, headless: it must clear every room
// through the touch routing alone, without a refused drop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "devtools/AutoPlayer.hpp"
#include "devtools/StateReport.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"

namespace {

using tidy::AutoPlayer;
using tidy::GameData;

struct AutoRun {
    std::unique_ptr<engine::Harness> h;
    AutoPlayer* player = nullptr;
    bool loaded = false;

    explicit AutoRun(int room, void (*after_start)() = nullptr, bool taps = false) {
        tidy::reset_class_state();
        AutoPlayer::SetByTaps(taps);
        h = std::make_unique<engine::Harness>();
        h->engine().random().seed(7);
        tidy::RoomScene::selectedRoom = room;
        loaded = h->load_scene("Room");
        if (!loaded) return;
        engine::Node* n = AutoPlayer::attach(h->engine());
        player = n->get_component<AutoPlayer>();
        player->printSummary = false;
        h->step();  // the room start
        if (after_start) after_start();
    }
    ~AutoRun() {
        h.reset();
        tidy::reset_class_state();
    }
    // Steps until the player is done; false when it never finished.
    bool play(int max_frames = 60 * 900) {
        for (int i = 0; i < max_frames && !AutoPlayer::finished(); ++i) h->step();
        return AutoPlayer::finished();
    }
};

// Every room by drags alone, and by taps alone (tap, then tap).
class AutoplayRoom : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(AutoplayRoom, ClearsTheRoomWithoutARefusedDrop) {
    const auto [room, taps] = GetParam();
    AutoRun run(room, nullptr, taps);
    ASSERT_TRUE(run.loaded) << run.h->last_error();
    ASSERT_TRUE(run.play());
    const std::string want = "autoplay: room " + std::to_string(room) + " tasks " +
                             std::to_string(GameData::TotalTasks) + "/" + std::to_string(GameData::TotalTasks);
    EXPECT_EQ(AutoPlayer::summary().rfind(want, 0), 0u) << AutoPlayer::summary();
    EXPECT_NE(AutoPlayer::summary().find(" refused 0"), std::string::npos) << AutoPlayer::summary();
    EXPECT_EQ(AutoPlayer::exit_code(), 0);
    EXPECT_GT(GameData::TotalTasks, 0);
    EXPECT_GT(GameData::TimeLeft, 0);
    EXPECT_LE(run.player->gestures, GameData::TotalTasks);
    EXPECT_FALSE(tidy::MenuManager::activeMenu.empty());  // the room's end was reached
}

INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayRoom, ::testing::Combine(::testing::Range(1, 9), ::testing::Bool()),
                         [](const auto& info) {
                             return "Room" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "ByTaps" : "ByDrags");
                         });

TEST(Autoplay, TimeOutEndsTheRunWithAFailingExitCode) {
    AutoRun run(2, [] { GameData::TimeLeft = 6; });
    ASSERT_TRUE(run.loaded) << run.h->last_error();
    ASSERT_TRUE(run.play());
    EXPECT_TRUE(GameData::bOutOfTime);
    EXPECT_LT(GameData::CompletedTasks, GameData::TotalTasks);
    EXPECT_NE(AutoPlayer::summary().find("time-left 0:00"), std::string::npos) << AutoPlayer::summary();
    EXPECT_EQ(AutoPlayer::exit_code(), 1);
}

}  // namespace
