// The app going away (minimised, unfocused, a hidden page) in the middle of a
// room: the countdown and the room's timed sequences stand, the sound pauses,
// and on return play goes on where it was.
#include <gtest/gtest.h>

#include "RoomTestSupport.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

namespace {

using roomtest::RoomRun;
using tidy::GameData;
using tidy::RoomScene;

TEST(AppPauseTest, CountdownAndRoomStartStandWhileAwayAndNothingRushesOnReturn) {
    RoomRun run(1);
    ASSERT_TRUE(run.loaded) << run->last_error();
    auto& audio = static_cast<engine::SilentAudio&>(run->platform().audio());
    const int allowance = GameData::TimeLeft;
    run->step_seconds(1);
    ASSERT_TRUE(RoomScene::bPause);  // the room's first two seconds

    // Away one second into the room: its start pause does not run out meanwhile.
    run->engine().set_app_paused(true);
    EXPECT_TRUE(audio.paused);
    run->step_seconds(10);
    EXPECT_TRUE(RoomScene::bPause);
    EXPECT_EQ(GameData::TimeLeft, allowance);
    run->engine().set_app_paused(false);
    EXPECT_FALSE(audio.paused);
    run->step_seconds(0.5f);
    EXPECT_TRUE(RoomScene::bPause) << "the start pause ended early";
    run->step_seconds(1);
    EXPECT_FALSE(RoomScene::bPause);

    run->step_seconds(3);
    const int ticking = GameData::TimeLeft;
    EXPECT_LT(ticking, allowance);
    // Away while the clock runs: it stands, then takes up its pace again.
    run->engine().set_app_paused(true);
    run->step_seconds(30);
    EXPECT_EQ(GameData::TimeLeft, ticking);
    run->engine().set_app_paused(false);
    run->step_seconds(1.02f);
    EXPECT_GE(GameData::TimeLeft, ticking - 1) << "the countdown caught up on return";
    run->step_seconds(2);
    EXPECT_LT(GameData::TimeLeft, ticking - 1);
}

}  // namespace
