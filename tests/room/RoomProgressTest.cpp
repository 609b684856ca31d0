// Task counting, the room's end and the hint button, on the real Room scene.
#include <string>

#include <gtest/gtest.h>

#include "RoomTestSupport.hpp"
#include "engine/Animator.hpp"
#include "engine/UI.hpp"

namespace {

using roomtest::RoomRun;
using tidy::GameData;
using tidy::RoomScene;

// Counts "StopTimer" deliveries on the main camera's node.
class StopTimerProbe : public engine::Component {
public:
    int stops = 0;
    void StopTimer() { ++stops; }
    // The table is static, so it is built on the first call and the returned pointer stays valid
    // afterwards.
    const engine::MessageTableBase* messages() const override {
        static const auto table = engine::MessageTable<StopTimerProbe>().on("StopTimer", &StopTimerProbe::StopTimer);
        return &table;
    }
    std::string_view type_name() const override { return "StopTimerProbe"; }
};

class RoomProgressTest : public ::testing::Test {
protected:
    // Adds the probe only after the start-up pause, so nothing sent earlier is counted. GameData
    // values have to be set after this call, because constructing a RoomRun resets the class-level
    // state and the room start fills in its own. A failed assertion here leaves start() only; the
    // test body goes on.
    void start(int room) {
        run = std::make_unique<RoomRun>(room);
        ASSERT_TRUE(run->loaded) << (*run)->last_error();
        run->h->step_seconds(2.1f);  // past the start-up pause
        probe = (*run)->find("Main Camera")->add_component<StopTimerProbe>();
    }
    void complete_task() { (*run)->find("Main Camera")->send_message("TaskCompleted", engine::Vec3{1, 1, 0}); }
    engine::Animator* counter() { return (*run)->get<engine::Animator>("Canvas/TopBar/TaskCounter"); }
    std::string counter_text() { return (*run)->get<engine::Text>("Canvas/TopBar/TaskCounter/Completed")->text; }
    // A node that is missing and one that is switched off, itself or through a parent, both give
    // false.
    bool popup_active(const std::string& name) {
        engine::Node* n = (*run)->find("Canvas/PopUps/" + name);
        return n && n->active_in_hierarchy();
    }
    std::unique_ptr<RoomRun> run;
    StopTimerProbe* probe = nullptr;
};

TEST_F(RoomProgressTest, ATaskBeforeTheLastBumpsTheCounter) {
    start(1);
    GameData::CompletedTasks = 11;  // 3 of 14 open
    complete_task();
    EXPECT_EQ(GameData::CompletedTasks, 12);
    EXPECT_EQ(counter_text(), "12");
    EXPECT_TRUE(counter()->get_trigger("tTaskCompleted"));
    EXPECT_FALSE(counter()->get_trigger("tAllTasksCompleted"));
    EXPECT_FALSE(RoomScene::bPause);
    EXPECT_TRUE((*run)->played("task_completed"));
    EXPECT_EQ(probe->stops, 0);
}

TEST_F(RoomProgressTest, TheLastTaskEndsTheRoom) {
    struct Case {
        int room;
        const char* popup;
        int expect_stored;  // "LastLevel" after the end; -1: absent
    };
    // Rooms 1 and 7 have a successor, so the stored level becomes 2 and 8. Room 8 is the last: it
    // opens another pop-up and stores nothing, which get_int reports as its fallback -1.
    const Case cases[] = {{1, "PopUpLevelCompleted", 2}, {7, "PopUpLevelCompleted", 8}, {8, "PopUpWIN", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        start(c.room);
        GameData::LastLevel = c.room;
        // One short of the total, so a single message is the last task; in room 1 that is 13 of
        // 14.
        GameData::CompletedTasks = GameData::TotalTasks - 1;
        complete_task();
        EXPECT_EQ(counter_text(), std::to_string(GameData::TotalTasks));
        EXPECT_TRUE(RoomScene::bPause);
        EXPECT_TRUE(counter()->get_trigger("tAllTasksCompleted"));
        EXPECT_EQ(probe->stops, 1);  // at once
        (*run)->step_seconds(0.9f);
        // The pop-up and the storing of the level share a delay of about one second: neither has
        // happened at 0.9 s, and by 1.1 s (0.9 + 0.2) both are due.
        EXPECT_FALSE(popup_active(c.popup));
        EXPECT_FALSE((*run)->settings().has_key("LastLevel"));
        (*run)->step_seconds(0.2f);
        EXPECT_TRUE(popup_active(c.popup));
        EXPECT_EQ(tidy::MenuManager::activeMenu, c.popup);
        EXPECT_EQ((*run)->settings().get_int("LastLevel", -1), c.expect_stored);
        EXPECT_TRUE(RoomScene::bPause);
        // The old run must go before the next start(). Otherwise make_unique would build the new
        // room first, and the assignment would then destroy the old RoomRun, whose destructor
        // resets the class-level state under the new room.
        run.reset();
    }
}

TEST_F(RoomProgressTest, ALateTaskStaysAtTheTotal) {
    start(1);
    // The count is already full, so one more report must leave it there and show the total.
    GameData::CompletedTasks = GameData::TotalTasks;
    complete_task();
    EXPECT_EQ(GameData::CompletedTasks, GameData::TotalTasks);
    EXPECT_EQ(counter_text(), std::to_string(GameData::TotalTasks));
}

TEST_F(RoomProgressTest, HintShowsTheHelpLayerForAboutTwoSeconds) {
    start(1);
    RoomScene* room = run->room();
    ASSERT_TRUE((*run)->tap("Canvas/TopBar/BtnHint"));
    EXPECT_EQ(GameData::HintsLeft, 2);
    EXPECT_TRUE(room->bHintActivated);
    EXPECT_TRUE(room->hint_layer()->active_self());
    EXPECT_EQ(room->HintBg->alpha, 1);
    EXPECT_TRUE(room->BlockAll->blocking);
    // The room start builds these pictures with alpha 0; the hint makes them opaque.
    for (auto& ref : room->HintSprites)
        EXPECT_EQ(ref->get_component<engine::SpriteRenderer>()->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE((*run)->played("button_click"));

    // A press while it shows only clicks.
    room->ShowHint();
    EXPECT_EQ(GameData::HintsLeft, 2);

    (*run)->step_seconds(1.9f);
    EXPECT_TRUE(room->hint_layer()->active_self());
    (*run)->step_seconds(0.8f);
    // 1.9 s plus 0.8 s makes 2.7 s, by when the layer, the input block and the background are all
    // taken back.
    EXPECT_FALSE(room->hint_layer()->active_self());
    EXPECT_FALSE(room->bHintActivated);
    EXPECT_FALSE(room->BlockAll->blocking);
    EXPECT_EQ(room->HintBg->alpha, 0);
}

TEST_F(RoomProgressTest, TheLastHintSwitchesTheBadgeOffThenAVideoIsAskedFor) {
    start(3);
    RoomScene* room = run->room();
    // Room 3 starts with two hints; setting one makes the next press the last.
    GameData::HintsLeft = 1;
    room->ShowHint();
    EXPECT_EQ(GameData::HintsLeft, 0);
    EXPECT_FALSE(room->imgHintsLeft->enabled());
    EXPECT_EQ(room->btnHintsLeft.node->get_component<engine::Image>()->sprite, room->hintsLeft[0]);
    (*run)->step_seconds(3);
    // The first hint must be over, since a press while one shows is ignored and would not reach
    // the request for a video.
    ASSERT_FALSE(room->bHintActivated);
    room->ShowHint();
    // No ad service in this run: no video to offer, and the room says so.
    EXPECT_TRUE((*run)->logged("ERROR HintsButton"));
    engine::Node* message = engine::find_path_any((*run)->find("Canvas"), "PopUps/PopUpMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->active_self());
    EXPECT_FALSE(room->bHintActivated);
}

TEST_F(RoomProgressTest, NoHintWithLessThanThreeSecondsLeft) {
    start(1);
    // Sounds from the room start would otherwise spoil the check that the refused press is silent.
    engine::clear_sounds_played();
    GameData::TimeLeft = 2;
    run->room()->ShowHint();
    EXPECT_EQ(GameData::HintsLeft, 3);
    EXPECT_FALSE(run->room()->bHintActivated);
    EXPECT_TRUE((*run)->sounds().empty());
}

TEST_F(RoomProgressTest, AHintInTheTutorialsLastPhaseEndsTheTutorial) {
    start(1);
    // A fresh launch counts the tutorial as shown, so its last phase is set up by hand after the
    // start.
    tidy::Tutorial::bTutorial = true;
    GameData::TutorialShown = 0;
    tidy::Tutorial::TutorialPhase = 9;
    run->room()->ShowHint();
    EXPECT_EQ(GameData::HintsLeft, 3);  // free in the tutorial
    EXPECT_EQ(tidy::Tutorial::TutorialPhase, 10);
    (*run)->step_seconds(4.0f);
    EXPECT_TRUE(run->room()->bHintActivated);  // shown longer at the tutorial's end
    (*run)->step_seconds(0.7f);
    // At 4.7 s the hint is over and has closed the tutorial with it: the phase goes from 10 to 100
    // and "TUTORIAL" is stored as 1.
    EXPECT_FALSE(run->room()->bHintActivated);
    EXPECT_FALSE(tidy::Tutorial::bTutorial);
    EXPECT_EQ(tidy::Tutorial::TutorialPhase, 100);
    EXPECT_EQ((*run)->settings().get_int("TUTORIAL", -1), 1);
}

TEST_F(RoomProgressTest, OutOfTimePausesPlayAndOpensTheLevelFailedPopUp) {
    start(1);
    (*run)->find("Main Camera")->send_message("OutOfTime");
    // No frame is stepped, so both effects come from the message itself, not from a later update.
    EXPECT_TRUE(RoomScene::bPause);
    EXPECT_TRUE(popup_active("PopUpLevelFailed"));
}

TEST_F(RoomProgressTest, SoundAndMusicButtonsFlipTheSwitchesAndIcons) {
    start(1);
    RoomScene* room = run->room();
    ASSERT_NE(tidy::SoundManager::Instance(), nullptr);
    // The switches sit in the fold-out options menu.
    ASSERT_TRUE((*run)->tap("Canvas/TopBar/BtnMenu"));
    (*run)->step_seconds(0.3f);
    ASSERT_TRUE((*run)->tap("Canvas/TopBar/MoreOptions/Items/BtnSound"));
    EXPECT_EQ(tidy::SoundManager::soundOn, 0);
    EXPECT_EQ((*run)->settings().get_int("SoundOn", -1), 0);
    EXPECT_EQ(room->BtnSoundIcon->sprite, room->SoundOff);
    ASSERT_TRUE((*run)->tap("Canvas/TopBar/MoreOptions/Items/BtnSound"));
    EXPECT_EQ(tidy::SoundManager::soundOn, 1);
    EXPECT_EQ(room->BtnSoundIcon->sprite, room->SoundOn);
    ASSERT_TRUE((*run)->tap("Canvas/TopBar/MoreOptions/Items/BtnMusic"));
    EXPECT_EQ(tidy::SoundManager::musicOn, 0);
    EXPECT_EQ(room->BtnMusicIcon->sprite, room->MusicOff);
    // Switching the music off stops its source; it does not play on unheard.
    EXPECT_FALSE((*run)->get<engine::AudioSource>("SoundManager/GameplayMusic")->is_playing());
}

}  // namespace
