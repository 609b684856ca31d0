// The room's menus as a player meets them: the back key, pause and resume, the
// options menu, more apps, the end and time-out pop-ups, next room, and hints
// down to a rewarded video.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RoomTestSupport.hpp"
#include "ads/FBAds.hpp"
#include "ads/LocalAdArt.hpp"
#include "common/EscapeButtonManager.hpp"
#include "common/Menu.hpp"
#include "engine/Animator.hpp"
#include "engine/LocalAds.hpp"
#include "engine/Particles.hpp"
#include "engine/UI.hpp"

namespace {

using roomtest::RoomRun;
using tidy::GameData;
using tidy::MenuManager;
using tidy::RoomScene;

// Holds one room at a time, with an optional local ad service. A test calls start(), usually steps
// past the two seconds in which play is held, then drives the menus by taps, keys or direct calls
// on RoomScene, and reads the result from the pop-up nodes and from static state such as bPause,
// GameData and the escape stack. That static state outlives a single room, which is why the order
// of taking one room down and building the next matters.
class RoomMenusTest : public ::testing::Test {
protected:
    void start(int room, bool with_ads = false, bool offline = false, float video_seconds = 0) {
        run.reset();  // the last room goes first: it resets the class-level state as it goes
        // The service goes in before the room is built, so the room starts with its ads in place.
        // A video_seconds of 0 keeps the configured length.
        if (with_ads) {
            engine::LocalAdConfig cfg = tidy::local_ad_config(offline);
            if (video_seconds > 0) cfg.video_seconds = video_seconds;
            ads = std::make_unique<engine::LocalAdService>(cfg);
            engine::AdService::install(ads.get());
        }
        run = std::make_unique<RoomRun>(room);
        ASSERT_TRUE(run->loaded) << (*run)->last_error();
    }
    // The order matters: the room goes while its service still exists, then the engine lets go of
    // the raw pointer, and only then is the service destroyed.
    void TearDown() override {
        run.reset();
        engine::AdService::install(nullptr);
        ads.reset();
    }
    engine::Harness& h() { return **run; }
    RoomScene* room() { return run->room(); }
    // A node that isn't found counts as closed, so a misspelled pop-up name would also satisfy an
    // EXPECT_FALSE.
    bool open(const std::string& popup) {
        engine::Node* n = h().find("Canvas/PopUps/" + popup);
        return n && n->active_in_hierarchy();
    }
    // True while the full-screen blocker swallows taps. It reads the current room, so a room must
    // be loaded.
    bool blocked() { return room()->BlockAll->blocking; }
    void press_back() { h().key(engine::Key::Escape); }
    // The engine is given only a raw pointer to this, so the fixture owns the service and must
    // keep it alive for as long as it is installed.
    std::unique_ptr<engine::LocalAdService> ads;
    std::unique_ptr<RoomRun> run;
};

TEST_F(RoomMenusTest, TheBackKeyPausesOnlyWhilePlayRuns) {
    start(1);
    press_back();  // the first 2 s hold play
    EXPECT_FALSE(open("PopUpPause"));
    // Just over the two-second hold, so the next press is the first that can be accepted.
    h().step_seconds(2.1f);
    press_back();
    EXPECT_TRUE(open("PopUpPause"));
    EXPECT_TRUE(RoomScene::bPause);
    EXPECT_TRUE(blocked());
    // Paused, a later press asks again and is refused; the pop-up stays.
    h().step_seconds(2.1f);
    press_back();
    h().step_seconds(0.5f);
    EXPECT_TRUE(open("PopUpPause"));
    // The refused press must not fall through to leaving the room either.
    EXPECT_EQ(h().engine().scenes().current_name(), "Room");
}

TEST_F(RoomMenusTest, PauseIsRefusedWhenPlayCannotBePaused) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and touch only
        // static state.
        void (*set)();
    };
    const Case cases[] = {
        {"first 2 seconds", [] { RoomScene::bPause = true; }},
        {"tutorial", [] { tidy::Tutorial::bTutorial = true; }},
        {"task animation", [] { RoomScene::bTaskAnim = true; }},
        {"after the last task", [] { GameData::CompletedTasks = GameData::TotalTasks; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh room for each case, so the flag set for one can't be the reason the next is
        // refused.
        start(1);
        h().step_seconds(2.1f);
        c.set();
        // Cleared just before the click, so an empty list afterwards shows that a refused pause
        // doesn't even make the button sound.
        engine::clear_sounds_played();
        room()->btnPauseClick();
        h().step();
        EXPECT_FALSE(open("PopUpPause"));
        EXPECT_TRUE(h().sounds().empty());
    }
}

// A title off its ribbon leaves an empty banner above a floating word.
TEST_F(RoomMenusTest, EveryPopUpTitleSitsOnItsRibbon) {
    start(1);
    engine::Node* list = h().find("Canvas/PopUps");
    ASSERT_NE(list, nullptr);
    for (const auto& p : list->children()) {
        SCOPED_TRACE(p->name);
        // The pop-ups are closed here and find sees only active nodes, so the titles are looked up
        // with find_path_any. Two layouts exist: the title directly under the pop-up, or nested in
        // its animated body.
        engine::Node* title = engine::find_path_any(p.get(), "Title");
        if (!title) title = engine::find_path_any(p.get(), "AnimationHolder/Body/HeaderHolder/TextHeader");
        ASSERT_NE(title, nullptr);
        engine::Node* ribbon = title->parent()->find_child("Ribbon");
        ASSERT_NE(ribbon, nullptr);
        const auto* text = title->get_component<engine::Text>();
        const auto* band = ribbon->get_component<engine::Image>();
        ASSERT_TRUE(text && band);
        // Title and ribbon share a parent, so their local positions can be subtracted directly.
        const engine::Vec3 d = title->local_position - ribbon->local_position;
        // The offset plus half the text must fit in half the ribbon. A text 3 wide and 0.2 off
        // centre reaches 1.7, so its ribbon must be at least 3.4 wide.
        EXPECT_LE(std::abs(d.x) + text->size.x / 2, band->size.x / 2);
        EXPECT_LE(std::abs(d.y) + text->size.y / 2, band->size.y / 2);
        EXPECT_GE(text->font_size, 0.5f);
    }
}

TEST_F(RoomMenusTest, ResumeLetsTheClockRunAgainAfterAMoment) {
    start(1);
    h().step_seconds(2.1f);
    room()->btnPauseClick();
    h().step_seconds(0.4f);  // the blocker drops once the pop-up has opened
    EXPECT_FALSE(blocked());
    // Taken while paused, as the mark for both halves of the test: the clock must stay on it now
    // and drop below it after Resume.
    const int paused_at = GameData::TimeLeft;
    h().step_seconds(2);
    EXPECT_EQ(GameData::TimeLeft, paused_at);
    ASSERT_TRUE(h().tap("Canvas/PopUps/PopUpPause/BtnResumeGame"));
    // Play is still held 0.6 s after the tap and runs at 0.8 s, so the pop-up has time to close
    // before the clock counts again.
    h().step_seconds(0.6f);
    EXPECT_TRUE(RoomScene::bPause);
    h().step_seconds(0.2f);
    EXPECT_FALSE(RoomScene::bPause);
    h().step_seconds(0.5f);
    EXPECT_FALSE(open("PopUpPause"));
    // Long enough for the whole-second countdown to lose at least one second.
    h().step_seconds(2.2f);
    EXPECT_LT(GameData::TimeLeft, paused_at);
}

// The touch blocker stands exactly while the pause pop-up opens or closes:
// Resume answers as soon as it is seen, and play answers as soon as it is back.
TEST_F(RoomMenusTest, PauseButtonsAnswerOnceThePopUpHasOpened) {
    start(1);
    h().step_seconds(2.1f);
    room()->btnPauseClick();
    auto* anim = h().find("Canvas/PopUps/PopUpPause")->get_component<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    h().step();  // the opening clip starts
    // Read only after a step, because until then the animator has not entered the opening state
    // and would report the length of another one.
    const float opening = anim->current_state_length();
    // The blocker lasts AnimationInactiveTime. Shorter than the clip, it would let taps through to
    // a moving pop-up; longer, it would swallow the first tap on Resume.
    EXPECT_NEAR(GameData::AnimationInactiveTime, opening, 1e-4f) << "the blocker outlasts the opening";
    auto* menu = h().find("Canvas/PopUps/PopUpPause")->get_component<tidy::Menu>();
    // The count caps the wait at 120 frames, so a pop-up that never opens fails the test and
    // doesn't hang it.
    int frames = 0;
    while (!menu->is_open() && frames < 120) h().step(), ++frames;
    // One more frame, for the blocker to drop after the menu reports itself open.
    h().step();
    EXPECT_FALSE(blocked()) << "opened after " << frames << " frames";
    ASSERT_TRUE(h().tap("Canvas/PopUps/PopUpPause/BtnResumeGame"));
    h().step_seconds(0.8f);  // closing, then play back
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(RoomScene::bPause);
    EXPECT_FALSE(open("PopUpPause"));
}

TEST_F(RoomMenusTest, TheOptionsMenuFoldsAfterFiveSecondsOfPlayButNotWhilePaused) {
    start(1);
    h().step_seconds(2.1f);
    ASSERT_TRUE(h().tap("Canvas/TopBar/BtnMenu"));
    EXPECT_TRUE(RoomScene::bMoreOptionsMenu);
    // The button's background is mirrored while the menu is open and turns back when it folds.
    EXPECT_FLOAT_EQ(room()->BtnMenuBG.node->local_scale.x, -1);
    h().step_seconds(0.4f);
    EXPECT_NE(h().find("Canvas/TopBar/MoreOptions/Items/BtnSound"), nullptr);
    // Now 4.6 s after opening, still short of the five seconds. The next 0.6 s brings it to 5.2 s,
    // past the limit.
    h().step_seconds(4.2f);
    EXPECT_TRUE(RoomScene::bMoreOptionsMenu);
    h().step_seconds(0.6f);
    EXPECT_FALSE(RoomScene::bMoreOptionsMenu);
    EXPECT_TRUE(h().logged("HIDE MORE OPTIONS"));
    EXPECT_FLOAT_EQ(room()->BtnMenuBG.node->local_scale.x, 1);
    h().step_seconds(0.4f);
    // Once the folding clip is over the items are inactive, so find no longer returns them.
    EXPECT_EQ(h().find("Canvas/TopBar/MoreOptions/Items/BtnSound"), nullptr);

    // Opened again, then more apps holds play: it stays open.
    ASSERT_TRUE(h().tap("Canvas/TopBar/BtnMenu"));
    h().step_seconds(0.4f);
    ASSERT_TRUE(h().tap("Canvas/TopBar/MoreOptions/Items/BtnMoreApps"));
    EXPECT_TRUE(open("PopUpCrossPromotion"));
    // Well past five seconds. The menu survives only because the pop-up pauses play, and the
    // folding timer counts play time.
    h().step_seconds(8);
    EXPECT_TRUE(RoomScene::bMoreOptionsMenu);
}

TEST_F(RoomMenusTest, PausingWithTheOptionsMenuOpenFoldsItAndBlocksWhileThePopUpOpens) {
    start(1);
    h().step_seconds(2.1f);
    room()->btnMenuClick();
    engine::clear_sounds_played();
    room()->btnPauseClick();
    // Checked without a step in between: the pause call itself must fold the menu, not a later
    // frame.
    EXPECT_FALSE(RoomScene::bMoreOptionsMenu);
    EXPECT_TRUE(h().played("button_click"));
    EXPECT_TRUE(open("PopUpPause"));
    // The two checks bracket the opening: blocked at 0.3 s, free at 0.4 s.
    h().step_seconds(0.3f);
    EXPECT_TRUE(blocked());
    h().step_seconds(0.1f);
    EXPECT_FALSE(blocked());
}

TEST_F(RoomMenusTest, MoreAppsPausesAndTheBackKeyClosesIt) {
    start(1);
    h().step_seconds(2.1f);
    room()->btnMoreAppsClick();
    EXPECT_TRUE(open("PopUpCrossPromotion"));
    EXPECT_TRUE(RoomScene::bPause);
    // The stack holds the names of the functions the back key calls, and the last entry answers
    // first. An open pop-up must therefore have its own close function on top.
    EXPECT_EQ(tidy::EscapeButtonManager::EscapeButonFunctionStack.back(), "btnCloseMoreAppsClick");
    h().step_seconds(0.5f);
    press_back();
    h().step_seconds(0.5f);
    EXPECT_FALSE(open("PopUpCrossPromotion"));
    // Closing must take off just the pop-up's entry. Leaving it there would make the next back
    // press close something already closed.
    EXPECT_EQ(tidy::EscapeButtonManager::EscapeButonFunctionStack.size(), 1u);
    h().step_seconds(0.3f);
    EXPECT_FALSE(RoomScene::bPause);
    // After the last task it does nothing.
    GameData::CompletedTasks = GameData::TotalTasks;
    room()->btnMoreAppsClick();
    EXPECT_FALSE(open("PopUpCrossPromotion"));
}

TEST_F(RoomMenusTest, NoTapGetsThroughWhileAPopUpOpens) {
    start(1);
    h().step_seconds(2.1f);
    // One task short, so a single TaskCompleted message finishes the room without playing through
    // it.
    GameData::CompletedTasks = GameData::TotalTasks - 1;
    h().find("Main Camera")->send_message("TaskCompleted", engine::Vec3{0, 0, 0});
    h().step_seconds(1.05f);  // the pop-up starts to open
    ASSERT_TRUE(open("PopUpLevelCompleted"));
    // Active but not yet open: the node is already found, while the menu doesn't count as open
    // until its opening has ended.
    EXPECT_FALSE(MenuManager::active_menu_open(h().engine()));
    const int level = GameData::CurrentLevel;
    EXPECT_FALSE(h().tap("Canvas/PopUps/PopUpLevelCompleted/BtnNextLevel")) << "no button before the stars";
    h().step_seconds(2.0f);
    EXPECT_TRUE(MenuManager::active_menu_open(h().engine()));
    // The same tap that was refused above now works, which shows that the earlier refusal came
    // from timing and not from a wrong path.
    ASSERT_TRUE(h().tap("Canvas/PopUps/PopUpLevelCompleted/BtnNextLevel"));
    EXPECT_EQ(GameData::CurrentLevel, level + 1);
}

// A finished room celebrates before it offers to go: the counter bursts, the
// stars pop in one by one, each with a chime, confetti flies, then the buttons.
TEST_F(RoomMenusTest, AFinishedRoomCelebratesBeforeItsButtons) {
    for (int room : {1, 8}) {
        SCOPED_TRACE(room);
        start(room);
        // Room 8 is the last one and ends with its own pop-up; the celebration must be the same in
        // both.
        const std::string popup = room == 8 ? "PopUpWIN" : "PopUpLevelCompleted";
        h().step_seconds(2.1f);
        GameData::CompletedTasks = GameData::TotalTasks - 1;
        h().find("Main Camera")->send_message("TaskCompleted", engine::Vec3{0, 0, 0});
        auto* counter = h().get<engine::Animator>("Canvas/TopBar/TaskCounter");
        ASSERT_NE(counter, nullptr);
        // Cleared after the message, so a sound made by the message itself isn't counted among the
        // star chimes below.
        engine::clear_sounds_played();
        // The pop-up is still inactive at this point, so find would miss it.
        engine::Node* pop = engine::find_path_any(h().find("Canvas"), "PopUps/" + popup);
        ASSERT_NE(pop, nullptr);
        // Counts by active_self, which looks at the star's own switch and not at whether its
        // pop-up is showing.
        auto stars_shown = [&] {
            int n = 0;
            for (int i = 1; i <= 3; ++i)
                if (engine::Node* s = pop->find_child("Star" + std::to_string(i)); s && s->active_self()) ++n;
            return n;
        };
        auto buttons_shown = [&] {
            int n = 0;
            for (auto& c : pop->children())
                if (c->get_component<engine::Button>() && c->active_self()) ++n;
            return n;
        };
        h().step();
        EXPECT_EQ(counter->current_state(), "AllDone") << "the counter bursts";
        std::vector<double> star_times;
        // Starts from the present count, so only stars that appear during the loop get a time.
        int last = stars_shown(), confetti = 0;
        bool buttons_before_stars = false;
        // Goes frame by frame to catch the order of events. Two stars appearing in one frame would
        // add a single time, so three entries prove that they came separately.
        for (float t = 0; t < 3.5f; t += h().dt) {
            h().step();
            const int now = stars_shown();
            if (now > last) star_times.push_back(engine::Time::time);
            last = now;
            // Remembered across frames, because by the end both stars and buttons are showing and
            // the order could no longer be seen.
            if (buttons_shown() > 0 && now < 3) buttons_before_stars = true;
            for (auto& c : pop->children())
                if (auto* ps = c->get_component<engine::ParticleSystem>())
                    confetti = std::max(confetti, ps->alive_count());
        }
        ASSERT_EQ(star_times.size(), 3u) << "one star at a time";
        EXPECT_GT(star_times[1] - star_times[0], 0.3);
        EXPECT_GT(star_times[2] - star_times[1], 0.3);
        EXPECT_FALSE(buttons_before_stars);
        EXPECT_GE(buttons_shown(), 2);
        EXPECT_GT(confetti, 0) << "no confetti";
        int chimes = 0;
        // Adds one for each clip whose name contains "task", so the three stars must give exactly
        // three.
        for (auto& s : h().sounds()) chimes += s.clip.find("task") != std::string::npos;
        EXPECT_EQ(chimes, 3);
        for (int i = 1; i <= 3; ++i)
            EXPECT_FLOAT_EQ(pop->find_child("Star" + std::to_string(i))->local_scale.x, 1.0f) << i;
    }
}

TEST_F(RoomMenusTest, NextRoomFromRoomSevenIsRoomEightAndRoomEightHasNone) {
    start(7);
    room()->btnNextLevelClick();
    // The switch takes effect on a later frame, so the room is fetched anew after the steps; the
    // pointer from before would belong to the old one.
    h().step(2);
    EXPECT_EQ(GameData::CurrentLevel, 8);
    EXPECT_EQ(RoomScene::selectedRoom, 8);
    ASSERT_NE(room(), nullptr);
    // The static level numbers could change without a new room, so the task total shows that the
    // room itself was rebuilt.
    EXPECT_EQ(GameData::TotalTasks, 40);  // room 8 was built

    room()->btnNextLevelClick();
    h().step(2);
    EXPECT_EQ(GameData::CurrentLevel, 8);
    EXPECT_TRUE(h().logged("is the last; no next room"));
}

TEST_F(RoomMenusTest, HomeShowsAnAdAndGoesToTheMap) {
    start(1, true);
    // With 0 an interstitial may come this early in a session; otherwise the test would have to
    // wait for the first one to be allowed.
    tidy::FBAds::FirstInterstitialAfter = 0;
    h().step_seconds(2.1f);  // the ads have loaded
    room()->btnHomeClick();
    h().step(2);
    EXPECT_EQ(h().engine().scenes().current_name(), "Map");
    EXPECT_NE(h().find("LocalAds/AdPanel"), nullptr);  // the interstitial, over the map
}

TEST_F(RoomMenusTest, ASwitchThatFailsIsLoggedAndTheRoomPlaysOn) {
    start(1);
    // A copy of the content without the map: load the room from it.
    const auto marker = h().write_asset("scenes/Marker.json", "{}");
    std::filesystem::remove(marker.parent_path() / "Map.json");
    std::ifstream in(std::string(TIDY_ASSETS_DIR) + "/scenes/Room.json");
    ASSERT_TRUE(h().load_scene_json(nlohmann::json::parse(in), "Room"));
    h().step_seconds(2.2f);
    // Kept to compare identity: the same object afterwards means that the failed switch neither
    // destroyed nor rebuilt the room.
    tidy::RoomScene* before = room();
    ASSERT_NE(before, nullptr);
    room()->btnHomeClick();
    h().step(3);
    EXPECT_TRUE(h().logged("Can't load scene: "));
    EXPECT_EQ(room(), before);
    // A blocker left standing by the failed switch would leave a room that can be seen but not
    // played.
    EXPECT_FALSE(blocked());
}

TEST_F(RoomMenusTest, TimeOutOpensLevelFailedOrOnceTheOfferOfMoreTime) {
    start(1);
    h().step_seconds(2.1f);
    // Set by hand, as no ad service runs in this test. It is what makes the time-out offer a video
    // first.
    GameData::bWatchVideoReady = true;
    room()->OutOfTime();
    EXPECT_TRUE(open("PopUpWatchVideoForTime"));
    h().step_seconds(0.5f);
    ASSERT_TRUE(h().tap("Canvas/PopUps/PopUpWatchVideoForTime/BtnTimeNoThanks"));
    // The offer has to close before the failure appears: nothing yet at 0.3 s, open by 0.7 s.
    h().step_seconds(0.3f);
    EXPECT_FALSE(open("PopUpLevelFailed"));
    h().step_seconds(0.4f);
    EXPECT_TRUE(open("PopUpLevelFailed"));
    EXPECT_FALSE(open("PopUpWatchVideoForTime"));

    // The offer comes once a room.
    room()->OutOfTime();
    // Still 1 after the second time-out, so the count did not grow and no second offer was made.
    EXPECT_EQ(room()->videoBonusTime, 1);
}

TEST_F(RoomMenusTest, AcceptedTimeVideoGivesSixtySecondsAndPlayResumes) {
    start(1);
    h().step_seconds(2.1f);
    GameData::bWatchVideoReady = true;
    // Puts the room in the state of a clock that has really run out, so the reward has something
    // to undo.
    GameData::TimeLeft = 0;
    GameData::bOutOfTime = true;
    room()->OutOfTime();
    h().step_seconds(0.5f);
    room()->btnWatchVideoTime();
    // The name records which reward is pending. FinishWatchingVideo goes by it and clears it, so a
    // later video can't pay out the same reward again.
    EXPECT_EQ(room()->menuWatchVideoName, "Time");
    // Called directly in place of an ad service reporting a finished video. The time goes from 0
    // to exactly 60.
    room()->FinishWatchingVideo();
    EXPECT_EQ(GameData::TimeLeft, 60);
    EXPECT_FALSE(GameData::bOutOfTime);
    h().step_seconds(0.8f);
    EXPECT_FALSE(RoomScene::bPause);
    EXPECT_EQ(room()->menuWatchVideoName, "");
}

TEST_F(RoomMenusTest, AFailedTimeVideoTurnsIntoLevelFailedWhenTheMessageCloses) {
    start(1);
    h().step_seconds(2.1f);
    GameData::bWatchVideoReady = true;
    room()->OutOfTime();
    h().step_seconds(0.5f);
    room()->btnWatchVideoTime();
    // The pending name is "Time" here. With time run out there is no play to return to, so closing
    // the message must lead to the failed pop-up, unlike a failed hint video.
    room()->FinishWatchingVideoError();
    h().step_seconds(0.6f);
    EXPECT_TRUE(open("PopUpMessage"));
    EXPECT_EQ(
        h().get<engine::Text>("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage")->text,
        "Video not available at the moment");
    h().step_seconds(0.5f);
    ASSERT_TRUE(h().tap("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/BtnClosePopUpVideoNotAvailable"));
    h().step_seconds(0.7f);
    EXPECT_TRUE(open("PopUpLevelFailed"));
}

TEST_F(RoomMenusTest, HintsRunOutThenALocalVideoBuysOne) {
    start(1, true);
    h().step_seconds(2.1f);
    for (int i = 0; i < 3; ++i) {
        room()->ShowHint();
        // A hint shows for about two seconds, so each must end before the next is asked for; three
        // of them use up the room's stock.
        h().step_seconds(2.7f);
    }
    ASSERT_EQ(GameData::HintsLeft, 0);
    room()->ShowHint();
    EXPECT_EQ(room()->menuWatchVideoName, "HintsButton");
    h().step_seconds(0.5f);
    EXPECT_EQ(h().find("LocalAds/AdPanel"), nullptr) << "asked first";
    ASSERT_TRUE(h().tap("Canvas/PopUps/PopUpWatchVideoForHint/BtnHintVideoPlay"));
    h().step();
    ASSERT_NE(h().find("LocalAds/AdPanel"), nullptr);
    // Outlasts the video, so that its close button can be tapped.
    h().step_seconds(5.2f);
    ASSERT_TRUE(h().tap("LocalAds/AdPanel/BtnClose"));
    EXPECT_EQ(GameData::HintsLeft, 1);
    EXPECT_TRUE(room()->imgHintsLeft->enabled());
    // The counter's picture must be entry 1, matching the single hint gained, and the button
    // itself goes back to entry 4.
    EXPECT_EQ(room()->imgHintsLeft->sprite, room()->hintsLeft[1]);
    EXPECT_EQ(room()->btnHintsLeft.node->get_component<engine::Image>()->sprite, room()->hintsLeft[4]);
}

// The hint button with no hints left never starts a video by surprise: it asks
// with a picture, or says there is none.
TEST_F(RoomMenusTest, TheHintButtonAtNoHintsAsksFirstOrSaysThereIsNoVideo) {
    struct Case {
        const char* name;
        bool ads, offline;
        const char* answer;  // the ask's button tapped; "" none
        bool video;          // a video shows
    };
    const Case cases[] = {
        {"asked, yes", true, false, "BtnHintVideoPlay", true},
        {"asked, no", true, false, "BtnHintVideoNo", false},
        {"--ads none", true, true, "", false},
        {"no ad service", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1, c.ads, c.offline);
        h().step_seconds(2.1f);
        GameData::HintsLeft = 0;
        ASSERT_TRUE(h().tap("Canvas/TopBar/BtnHint"));
        h().step_seconds(0.5f);
        EXPECT_EQ(h().find("LocalAds/AdPanel"), nullptr) << "no video before an answer";
        // Tests the first character, so an empty answer means that no question is expected and the
        // message must show instead.
        if (*c.answer) {
            EXPECT_TRUE(open("PopUpWatchVideoForHint"));
            EXPECT_TRUE(RoomScene::bPause);
            ASSERT_TRUE(h().tap(std::string("Canvas/PopUps/PopUpWatchVideoForHint/") + c.answer));
            h().step_seconds(1.0f);
            // Under a video the room's time stands, its closing with it.
            if (!c.video) {
                EXPECT_FALSE(open("PopUpWatchVideoForHint"));
            }
        } else {
            EXPECT_FALSE(open("PopUpWatchVideoForHint"));
            EXPECT_TRUE(open("PopUpMessage")) << "the video-not-available message";
            EXPECT_EQ(h().get<engine::Text>("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/"
                                            "TextMessage")
                          ->text,
                      "Video not available at the moment");
            // Nobody taps the message away; it must close by itself within this time and give play
            // back.
            h().step_seconds(3.5f);
            EXPECT_FALSE(open("PopUpMessage"));
        }
        // One comparison covers both directions: a panel where the case wants a video, and none
        // where it doesn't.
        EXPECT_EQ(h().find("LocalAds/AdPanel") != nullptr, c.video);
        if (!c.video) {
            EXPECT_FALSE(RoomScene::bPause) << "play goes on";
        }
    }
}

// A full-screen ad over the room holds the room's time: the countdown and every
// timed sequence stand until it closes (a time-out under an ad is no fair end),
// then go on from where they stood.
TEST_F(RoomMenusTest, TheClockWaitsWhileAFullScreenAdCoversTheRoom) {
    enum class Way { Interstitial, AfterReplay, HintVideo };
    struct Case {
        const char* name;
        Way way;
        // For the hint video this must not be shorter than video_seconds, or the close button
        // would not be there to tap.
        float stands;         // seconds the ad stands over the room
        float video_seconds;  // the video's length
    };
    const Case cases[] = {{"an interstitial over play, the hint showing", Way::Interstitial, 12, 0},
                          {"an interstitial after Replay, over the next room's start", Way::AfterReplay, 12, 0},
                          {"a 15 s rewarded video for a hint", Way::HintVideo, 15, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1, true, false, c.video_seconds);
        tidy::FBAds::FirstInterstitialAfter = 0;
        h().step_seconds(2.1f);
        // Each way has a timed sequence under way when the ad comes: the hint's
        // two seconds, the new room's start pause, the hint offer's closing.
        auto sequence_runs = [&] {
            switch (c.way) {
                case Way::Interstitial:
                    return room()->bHintActivated;
                case Way::AfterReplay:
                    return RoomScene::bPause;
                case Way::HintVideo:
                    return open("PopUpWatchVideoForHint");
            }
            return false;
        };
        switch (c.way) {
            case Way::Interstitial:
                // The hint starts before the ad is shown, so its two seconds are already running
                // when the room's time stops.
                room()->ShowHint();
                tidy::FBAds::instance->ShowInterstitial();
                break;
            case Way::AfterReplay:
                room()->btnReplayClick();
                break;
            case Way::HintVideo:
                GameData::HintsLeft = 0;
                room()->ShowHint();
                // Lets the offer finish opening, so that accepting it starts the closing which the
                // video then holds up.
                h().step_seconds(0.5f);
                room()->btnHintVideoPlayClick();
                break;
        }
        h().step_seconds(0.2f);
        ASSERT_NE(h().find("LocalAds/AdPanel"), nullptr);
        // Replay has put a new room in place of the old one, so this checks that it has arrived
        // before its state is read.
        ASSERT_NE(room(), nullptr);
        ASSERT_TRUE(sequence_runs());
        const int left = GameData::TimeLeft;
        // The countdown alone could stand still for another reason, such as a pause. The engine's
        // own time shows that everything timed has stopped.
        const double game_time = engine::Time::time;
        h().step_seconds(c.stands);
        EXPECT_EQ(GameData::TimeLeft, left) << "the countdown ran under the ad";
        // The tolerance is tiny beside the 12 or 15 seconds just stepped through.
        EXPECT_NEAR(engine::Time::time, game_time, 0.02) << "timed play went on under the ad";
        EXPECT_TRUE(sequence_runs()) << "a timed sequence ran on under the ad";
        ASSERT_NE(h().find("LocalAds/AdPanel/BtnClose"), nullptr);
        ASSERT_TRUE(h().tap("LocalAds/AdPanel/BtnClose"));
        if (c.way == Way::HintVideo) {
            EXPECT_EQ(GameData::HintsLeft, 1) << "the video's hint";
        }
        // After Replay nearly two seconds of the start pause are still to run, which leaves about
        // a second and a half for the countdown to drop.
        h().step_seconds(3.5f);
        EXPECT_LT(GameData::TimeLeft, left) << "the clock runs again";
        EXPECT_FALSE(sequence_runs()) << "the sequence goes on after the ad";
    }
}

TEST_F(RoomMenusTest, AHintVideoErrorShowsTheMessageAndClosesItselfLater) {
    start(1);
    h().step_seconds(2.1f);
    // Stands in for an accepted hint offer, so that the error is handled as a hint video's and not
    // as a time video's.
    room()->menuWatchVideoName = "HintsButton";
    room()->FinishWatchingVideoError();
    EXPECT_TRUE(RoomScene::bPause);
    EXPECT_TRUE(open("PopUpMessage"));
    h().step_seconds(2.6f);
    // In all 3.4 s after the error, with no tap: the message has closed itself and play is running
    // again.
    h().step_seconds(0.8f);
    EXPECT_FALSE(open("PopUpMessage"));
    EXPECT_FALSE(RoomScene::bPause);
}

TEST_F(RoomMenusTest, AVideoThatClosesAfterTheRoomWentGrantsNothing) {
    start(1, true);
    h().step_seconds(2.1f);
    GameData::HintsLeft = 0;
    room()->ShowHint();
    h().step_seconds(0.5f);
    room()->btnHintVideoPlayClick();
    h().step();
    ASSERT_NE(h().find("LocalAds/AdPanel"), nullptr);
    // The room goes while the video plays.
    ASSERT_TRUE(h().load_empty_scene());
    h().step_seconds(5.2f);
    ASSERT_TRUE(h().tap("LocalAds/AdPanel/BtnClose"));
    // HintsLeft is static and can be read without a room, so a hint granted late would show here.
    EXPECT_EQ(GameData::HintsLeft, 0);
    EXPECT_TRUE(h().logged("Rewarded video closed with no room to reward"));
}

TEST(RoomIcons, SwitchesStoredOffShowOffFromTheFirstFrame) {
    // Runs as the room's setup step, before the switches are read. The fixture's start() takes no
    // such step, so this test builds its RoomRun itself.
    auto store_off = [](engine::Harness& h) {
        h.settings().set_int("SoundOn", 0);
        h.settings().set_int("MusicOn", 0);
    };
    RoomRun run(1, 1, {1280, 720}, store_off);
    ASSERT_TRUE(run.loaded);
    RoomScene* room = run.room();
    EXPECT_EQ(tidy::SoundManager::soundOn, 0);
    EXPECT_EQ(tidy::SoundManager::musicOn, 0);
    // No step is taken after loading, so the icons must already be right when the room is built
    // and not after a first update.
    EXPECT_EQ(room->BtnSoundIcon->sprite, room->SoundOff);
    EXPECT_EQ(room->BtnMusicIcon->sprite, room->MusicOff);
    // The icon alone isn't enough: the music itself must not have started.
    EXPECT_FALSE(run->get<engine::AudioSource>("SoundManager/GameplayMusic")->is_playing());
}

}  // namespace
