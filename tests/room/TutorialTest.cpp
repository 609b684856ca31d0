// The first-room tutorial as a new player meets it: the hand's demonstrations,
// the idle replay, the one gesture accepted at each step, the free hint that
// ends it, and a room whose markers do not fit.
#include <algorithm>

#include <gtest/gtest.h>

#include "RoomTestSupport.hpp"
#include "devtools/AutoPlayer.hpp"
#include "engine/Render.hpp"
#include "room/GameTimer.hpp"

using roomtest::RoomRun;
using tidy::GameData;
using tidy::Tutorial;

namespace {

void tutorial_due(engine::Harness& h) { h.settings().set_int("TUTORIAL", 0); }

Tutorial* tutorial() { return Tutorial::Instance(); }

engine::Node* pointer() { return tutorial() ? tutorial()->animPointer.node.get() : nullptr; }

// Steps until the phase is reached, at most max_seconds; false on time-out.
bool step_until_phase(engine::Harness& h, int phase, float max_seconds = 30) {
    for (float t = 0; t < max_seconds; t += h.dt) {
        if (Tutorial::TutorialPhase == phase) return true;
        h.step();
    }
    return Tutorial::TutorialPhase == phase;
}

engine::Vec2 xy(const engine::Node* n) { return n->world_position().xy(); }

}  // namespace

TEST(Tutorial, ReplaysTheToolDemonstrationAfterFiveIdleSecondsWithTheClockStill) {
    RoomRun run(1, 1, {1280, 720}, tutorial_due);
    ASSERT_TRUE(run.loaded) << run->last_error();
    ASSERT_TRUE(Tutorial::bTutorial);
    EXPECT_EQ(Tutorial::TutorialPhase, 1);
    const int allowance = GameData::TimeLeft;
    ASSERT_NE(pointer(), nullptr);
    EXPECT_TRUE(pointer()->active_in_hierarchy());
    EXPECT_EQ(pointer()->local_scale.x, -1);  // mirrored at the tool's slot
    EXPECT_NEAR((xy(pointer()) - xy(tutorial()->F1Start.get())).length(), 0, 1e-3);

    ASSERT_TRUE(step_until_phase(*run, 2, 5));
    // The demonstration ended with the hand at the dirt and the tool going home.
    EXPECT_NEAR((xy(pointer()) - xy(tutorial()->F1End.get())).length(), 0, 1e-3);
    const double waitingFrom = engine::Time::time;
    ASSERT_TRUE(step_until_phase(*run, 1, 6));
    EXPECT_NEAR(engine::Time::time - waitingFrom, Tutorial::kIdleReplaySeconds, 0.1);
    run->step();
    EXPECT_EQ(pointer()->local_scale.x, -1);
    EXPECT_NEAR((xy(pointer()) - xy(tutorial()->F1Start.get())).length(), 0, 1e-3);

    // A minute of nothing: the demonstration keeps coming back, the clock stands.
    int replays = 0;
    for (float t = 0; t < 60; t += run->dt) {
        const int before = Tutorial::TutorialPhase;
        run->step();
        if (before == 2 && Tutorial::TutorialPhase == 1) ++replays;
    }
    EXPECT_GE(replays, 6);
    EXPECT_LE(replays, 8);
    EXPECT_EQ(GameData::TimeLeft, allowance);
    // The tool is back in its slot after every demonstration.
    run->step_seconds(1);
    tidy::CleaningTool* tool = tutorial()->ct1();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->node()->parent()->name, "Tool01Mask");
}

TEST(Tutorial, HoldingToolOneDoesNotReplayAndOnlyItsGestureIsTaken) {
    RoomRun run(1, 1, {1280, 720}, tutorial_due);
    ASSERT_TRUE(run.loaded) << run->last_error();
    ASSERT_TRUE(step_until_phase(*run, 2, 5));
    run->step_seconds(0.5f);  // the tool is home

    // The other tools, the items, pause and more apps do nothing.
    const int allowance = GameData::TimeLeft;
    engine::Node* tap = tutorial()->F2Start->child(0);
    const std::string tapName = tap->name;
    ASSERT_TRUE(run->tap("Canvas/TopBar/BtnPause"));
    run->step_seconds(0.5f);
    EXPECT_TRUE(tidy::MenuManager::activeMenu.empty());
    tidy::RoomScene::_instance->btnMoreAppsClick();
    run->step_seconds(0.5f);
    EXPECT_TRUE(tidy::MenuManager::activeMenu.empty());
    run->tap_world(xy(tap));
    run->step_seconds(0.5f);
    EXPECT_EQ(tutorial()->F2Start->child(0)->name, tapName);
    EXPECT_EQ(Tutorial::TutorialPhase, 2);
    engine::Node* duster = run->find("Tool02Mask")->get_component_in_children<tidy::CleaningTool>()->node();
    run->drag(xy(duster), xy(tutorial()->F1End.get()), 0.3f);
    EXPECT_EQ(tidy::CleaningTool::activeToolNo, 0);
    EXPECT_EQ(Tutorial::TutorialPhase, 2);
    EXPECT_EQ(GameData::CompletedTasks, 0);

    // Tool 1 held still for longer than the idle time: no replay.
    tidy::CleaningTool* tool = tutorial()->ct1();
    const engine::Vec2 from = xy(tool->node());
    run->press(from);
    run->move(from + engine::Vec2{0.5f, 0.5f});
    ASSERT_TRUE(tool->bDrag);
    run->step_seconds(7);
    EXPECT_EQ(Tutorial::TutorialPhase, 2);
    // Dropped on the dirt: 1.5 s later the hand is at the item to tap.
    run->move(xy(tutorial()->F1End.get()));
    run->release(xy(tutorial()->F1End.get()));
    EXPECT_EQ(Tutorial::TutorialPhase, 3);
    run->step_seconds(1.6f);
    EXPECT_NEAR((xy(pointer()) - xy(tutorial()->F2Start.get())).length(), 0, 1e-3);
    EXPECT_EQ(GameData::TimeLeft, allowance);
}

// A child who grabs the brush while the hand shows it, or while it flies home,
// gets it: the demonstration stops and the tool stays under the finger.
TEST(Tutorial, ATouchOnTheToolDuringItsDemonstrationGivesItToTheFinger) {
    struct Case {
        const char* when;
        float seconds;  // into the room
    };
    // The hand takes the tool 1.5 s in, carries it for 1.1 s, lets go 0.5 s later.
    for (Case c : {Case{"carried by the hand", 2.0f}, Case{"just let go", 2.9f}, Case{"flying home", 3.2f}}) {
        SCOPED_TRACE(c.when);
        RoomRun run(1, 1, {1280, 720}, tutorial_due);
        ASSERT_TRUE(run.loaded) << run->last_error();
        run->step_seconds(c.seconds);
        tidy::CleaningTool* tool = tutorial()->ct1();
        ASSERT_NE(tool, nullptr);
        const engine::Vec2 from = xy(tool->node()) + engine::Vec2{0.1f, 0.05f};
        const engine::Vec2 grip = xy(tool->node()) - from;
        run->press(from);
        run->move(from + engine::Vec2{0.6f, 0.4f});
        ASSERT_TRUE(tool->bDrag);
        EXPECT_EQ(Tutorial::TutorialPhase, 2);
        run->step_seconds(0.5f);  // nothing else moves it now
        EXPECT_NEAR((xy(tool->node()) - (from + engine::Vec2{0.6f, 0.4f} + grip)).length(), 0, 1e-3);
        const engine::Vec2 dirt = xy(tutorial()->F1End.get());
        run->move(dirt);
        run->release(dirt);
        EXPECT_EQ(Tutorial::TutorialPhase, 3) << "the dirt was not cleaned";
    }
}

TEST(Tutorial, TheBuiltInPlayerFollowsItToTheFreeHintThatEndsIt) {
    RoomRun run(1, 1, {1280, 720}, tutorial_due);
    ASSERT_TRUE(run.loaded) << run->last_error();
    engine::Node* player = tidy::AutoPlayer::attach(run->engine());
    player->get_component<tidy::AutoPlayer>()->printSummary = false;
    const int hints = GameData::HintsLeft;
    const int allowance = GameData::TimeLeft;
    ASSERT_TRUE(step_until_phase(*run, 9, 40));
    EXPECT_EQ(pointer()->local_scale.x, -1);
    EXPECT_NEAR((xy(pointer()) - xy(tutorial()->F4Start.get())).length(), 0, 1e-3);
    EXPECT_EQ(GameData::TimeLeft, allowance);
    ASSERT_TRUE(step_until_phase(*run, 10, 5));
    const double pressed = engine::Time::time;
    ASSERT_TRUE(step_until_phase(*run, 100, 10));
    EXPECT_NEAR(engine::Time::time - pressed, 4.5, 0.2);
    EXPECT_FALSE(Tutorial::bTutorial);
    EXPECT_EQ(GameData::HintsLeft, hints);  // the tutorial's hint is free
    EXPECT_EQ(run->settings().get_int("TUTORIAL", 0), 1);
    EXPECT_EQ(GameData::TimeLeft, allowance);
    for (int i = 0; i < 120 * 60 && !tidy::AutoPlayer::finished(); ++i) run->step();
    EXPECT_EQ(tidy::AutoPlayer::exit_code(), 0);
    EXPECT_EQ(tidy::AutoPlayer::tutorial_line().rfind("tutorial: done in ", 0), 0u);
    EXPECT_LT(GameData::TimeLeft, allowance);  // the clock ran once it was over
}

TEST(Tutorial, LeavingTheRoomMidwayStartsItAgainAtTheFirstStep) {
    RoomRun run(1, 1, {1280, 720}, tutorial_due);
    ASSERT_TRUE(run.loaded) << run->last_error();
    engine::Node* player = tidy::AutoPlayer::attach(run->engine());
    player->get_component<tidy::AutoPlayer>()->printSummary = false;
    ASSERT_TRUE(step_until_phase(*run, 7, 30));
    player->destroy();
    ASSERT_TRUE(run->load_scene("Room")) << run->last_error();
    run->step();
    EXPECT_TRUE(Tutorial::bTutorial);
    EXPECT_EQ(Tutorial::TutorialPhase, 1);
    EXPECT_EQ(run->settings().get_int("TUTORIAL", 1), 0);
    EXPECT_NEAR((xy(pointer()) - xy(tutorial()->F1Start.get())).length(), 0, 1e-3);
}

TEST(Tutorial, TheHandIsDrawnAboveTheTrayThePopUpsAndTheCarriedTool) {
    RoomRun run(1, 1, {1280, 720}, tutorial_due);
    ASSERT_TRUE(run.loaded) << run->last_error();
    run->step_seconds(2);  // carrying the tool
    const auto& cmds = run->engine().draw_list().cmds;
    auto hand = std::find_if(cmds.begin(), cmds.end(), [](const engine::DrawCmd& c) {
        return c.image.find("hand_pointer") != std::string::npos;
    });
    ASSERT_NE(hand, cmds.end());
    const auto key = [](const engine::DrawCmd& c) { return std::tuple(c.sorting_layer, c.order); };
    for (auto it = cmds.begin(); it != cmds.end(); ++it) {
        if (it == hand || it->image.find("tap_ring") != std::string::npos) continue;
        EXPECT_LT(key(*it), key(*hand)) << it->image << it->text;
    }
}

TEST(Tutorial, ARoomWhoseMarkersLackItsItemsPlaysWithoutIt) {
    for (int room : {2, 3}) {
        SCOPED_TRACE(room);
        RoomRun run(room, 1, {1280, 720}, tutorial_due);
        ASSERT_TRUE(run.loaded) << run->last_error();
        EXPECT_TRUE(
            run->logged("Tutorial removed: this room lacks F1End, F2Start, F3Start, F3End; it plays without "
                        "the tutorial"));
        EXPECT_FALSE(Tutorial::bTutorial);
        run->step();
        EXPECT_EQ(run->find("TutorialOverlay"), nullptr);
        EXPECT_TRUE(run->get<engine::Button>("Canvas/TopBar/BtnHint")->interactable);
        run->step_seconds(3);
        const int left = GameData::TimeLeft;
        run->step_seconds(2);
        EXPECT_LT(GameData::TimeLeft, left);  // the clock runs
        ASSERT_TRUE(run->tap("Canvas/TopBar/BtnPause"));
        run->step_seconds(0.5f);
        EXPECT_EQ(tidy::MenuManager::activeMenu, "PopUpPause");
    }
}

TEST(Tutorial, MarkersThatDoNotHoldTheirItemsAreNamed) {
    RoomRun run(1, 1, {1280, 720}, tutorial_due);
    ASSERT_TRUE(run.loaded) << run->last_error();
    Tutorial* tut = tutorial();
    ASSERT_NE(tut, nullptr);
    EXPECT_EQ(tut->MissingMarkers(), "");
    // The tap marker at a dirt's anchor, the drag marker at the tap item's.
    const engine::NodeRef f2 = tut->F2Start, f3 = tut->F3Start;
    tut->F2Start = tut->F1End;
    tut->F3Start = f2;
    EXPECT_EQ(tut->MissingMarkers(), "a changeSprite item in F2Start, an item to drag to its place in F3Start");
    tut->F2Start = f2;
    tut->F3Start = f3;
    tut->F1Start = tut->F1End;
    EXPECT_EQ(tut->MissingMarkers(), "Tool01Mask in F1Start");
}
