// What the grown-ups' settings do to a room, each read from the settings store
// at the room's start; the defaults leave the room as designed.
#include <gtest/gtest.h>

#include "common/PlaySettings.hpp"
#include "engine/Animator.hpp"
#include "engine/UI.hpp"
#include "room/GameTimer.hpp"
#include "RoomTestSupport.hpp"

namespace {

using tidy::GameData;

// The values are template arguments, so each combination of settings is a plain function whose
// address can go to RoomRun as its setup step. All three keys are written every time, zeros
// included, so a case spells out its whole set.
template <int Time, int Tray, int Calm>
void store(engine::Harness& h) {
    h.settings().set_int("TimeMode", Time);
    h.settings().set_int("TrayRight", Tray);
    h.settings().set_int("CalmMotion", Calm);
}

TEST(PlaySettingsRoom, RelaxedTimeGivesThreeTimesTheAllowance) {
    roomtest::RoomRun run(2, 1, {1280, 720}, &store<1, 0, 0>);
    ASSERT_TRUE(run.loaded);
    EXPECT_EQ(GameData::TimeLeft, 3 * GameData::LastAllowance);
}

TEST(PlaySettingsRoom, NoClockNeverRunsOutShowsTheSunAndStillCountsTheSeconds) {
    roomtest::RoomRun run(2, 1, {1280, 720}, &store<2, 0, 0>);
    ASSERT_TRUE(run.loaded);
    const int start = GameData::TimeLeft;
    // Five seconds more than the allowance: a clock that still counted would have reached zero and
    // raised bOutOfTime by now.
    run->step_seconds(static_cast<float>(start) + 5);
    EXPECT_FALSE(GameData::bOutOfTime);
    EXPECT_EQ(GameData::TimeLeft, start);
    EXPECT_FALSE(run->find("Canvas/TopBar/Timer/TimerText"));  // hidden: find sees active nodes
    EXPECT_EQ(run->get<engine::Image>("Canvas/TopBar/Timer")->sprite.image, "art/ui/panel_timer_off.svg");
    EXPECT_TRUE(tidy::MenuManager::activeMenu.empty());  // no time-out pop-up
    auto* timer = run->find("Main Camera")->get_component<tidy::GameTimer>();
    ASSERT_NE(timer, nullptr);
    // At least, not exactly: the five extra seconds are slack for any time in which play is held
    // and not counted.
    EXPECT_GE(timer->secondsPlayed, start);
    // The win pop-up still says how long the room took.
    timer->StopTimer();
    ASSERT_NE(timer->completedtext.get(), nullptr);
    EXPECT_EQ(timer->completedtext->text, tidy::GameTimer::FormatCompleted(timer->secondsPlayed));
}

TEST(PlaySettingsRoom, TheOtherHandMirrorsTrayAndTrash) {
    // Index 0 is TrayRight off, index 1 is on. Each pass builds its own room, because the setting
    // is read only at the start.
    float tray_x[2], trash_x[2];
    for (int right = 0; right < 2; ++right) {
        roomtest::RoomRun run(1, 1, {1280, 720}, right ? &store<0, 1, 0> : &store<0, 0, 0>);
        ASSERT_TRUE(run.loaded);
        run->step();
        tray_x[right] = run->find("Canvas/ToolTray/F1Start/Tool01Mask")->world_position().x;
        trash_x[right] = run->find("Trash")->world_position().x;
    }
    EXPECT_LT(tray_x[0], 0);
    EXPECT_NEAR(tray_x[1], -tray_x[0], 1e-3f);
    EXPECT_GT(trash_x[0], 0);
    // With the trash at x = 4 by default, the mirrored one must lie between -4.5 and -3.99.
    EXPECT_LT(trash_x[1], -trash_x[0] + 0.01f);  // mirrored, a little deeper into its corner
    EXPECT_GT(trash_x[1], -trash_x[0] - 0.5f);
}

TEST(PlaySettingsRoom, CalmMotionFadesAPopUpInWithoutGrowing) {
    for (int calm = 0; calm < 2; ++calm) {
        SCOPED_TRACE(calm);
        roomtest::RoomRun run(1, 1, {1280, 720}, calm ? &store<0, 0, 1> : &store<0, 0, 0>);
        ASSERT_TRUE(run.loaded);
        // Pause is refused during the first two seconds.
        run->step_seconds(2.2f);
        ASSERT_TRUE(run->tap("Canvas/TopBar/BtnPause"));
        // The check has to fall inside the opening. Later, the growing pop-up could have reached
        // full size too, and the two cases would look alike.
        run->step_seconds(0.1f);
        engine::Node* pause = run->find("Canvas/PopUps/PopUpPause");
        ASSERT_NE(pause, nullptr);
        if (calm)
            EXPECT_FLOAT_EQ(pause->local_scale.x, 1.0f);
        else
            EXPECT_LT(pause->local_scale.x, 1.0f);
    }
}

}  // namespace
