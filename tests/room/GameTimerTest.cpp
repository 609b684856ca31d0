// The level timer on a camera node, with its display, the blink animator from
// the real content and a sound manager with the countdown sound.
#include <gtest/gtest.h>

#include <string>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Animator.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/GameTimer.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"

namespace {

using tidy::GameData;
using tidy::GameTimer;
using tidy::RoomScene;

// Receives the OutOfTime message on the camera node. It counts the calls and notes whether
// bOutOfTime was already set when the message came, so a test can check the order of the two.
class TimeOutSink : public engine::Component {
public:
    int calls = 0;
    bool outOfTimeAlreadySet = false;
    void OutOfTime() {
        ++calls;
        outOfTimeAlreadySet = GameData::bOutOfTime;
        RoomScene::bPause = true;  // as the room controller does
    }
    const engine::MessageTableBase* messages() const override {
        // Messages are matched by name through this table. It is static, so it is built on first
        // use and the returned pointer stays valid for every instance.
        static const auto table = engine::MessageTable<TimeOutSink>().on("OutOfTime", &TimeOutSink::OutOfTime);
        return &table;
    }
};

void reset_state() {
    tidy::reset_class_state();
    // The tutorial holds the clock, so the tests here start with it off.
    tidy::Tutorial::bTutorial = false;
}

// The running display leaves minutes unpadded, while the completed form pads them and starts with
// a space. Times below zero show as zero in both, as the -4 row checks.
TEST(GameTimerFormat, MinutesAndTwoDigitSeconds) {
    struct Row {
        int seconds;
        const char* shown;
        const char* completed;
    };
    const Row rows[] = {{285, "4:45", " 04:45"}, {9, "0:09", " 00:09"},    {0, "0:00", " 00:00"},
                        {85, "1:25", " 01:25"},  {600, "10:00", " 10:00"}, {-4, "0:00", " 00:00"}};
    for (const Row& r : rows) {
        EXPECT_EQ(GameTimer::FormatTime(r.seconds), r.shown) << r.seconds;
        EXPECT_EQ(GameTimer::FormatCompleted(r.seconds), r.completed) << r.seconds;
    }
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        h = std::make_unique<engine::Harness>();
        nlohmann::json cam = engine::Harness::camera_node();
        // The timer finds its text, animator and result text by these node paths, so they must
        // match the names in the canvas below.
        cam["components"].push_back({{"type", "GameTimer"},
                                     {"txtTimeLeft", "Canvas/Timer/TimerText"},
                                     {"animTimer", "Canvas/Timer"},
                                     {"completedtext", "Canvas/Done"}});
        nlohmann::json canvas = {{"name", "Canvas"},
                                 {"components", {{{"type", "Canvas"}}}},
                                 {"children",
                                  {{{"name", "Timer"},
                                    {"components", {{{"type", "Animator"}, {"controller", "anim/timer.json"}}}},
                                    {"children", {{{"name", "TimerText"}, {"components", {{{"type", "Text"}}}}}}}},
                                   {{"name", "Done"}, {"components", {{{"type", "Text"}}}}}}}};
        nlohmann::json sounds = {
            {"name", "SoundManager"},
            {"components", {{{"type", "SoundManager"}, {"timeCountdown", "SoundManager/TimeCountdown"}}}},
            {"children",
             {{{"name", "TimeCountdown"},
               {"components", {{{"type", "AudioSource"}, {"clip", "sounds/time_countdown.wav"}}}}}}}};
        ASSERT_TRUE(h->load_scene_json({{"nodes", {cam, canvas, sounds}}}, "TimerFixture")) << h->last_error();
        // Added to the timer's own node once the scene is loaded, so it receives what is sent
        // there.
        sink = h->find("Main Camera")->add_component<TimeOutSink>();
        timer = h->get<GameTimer>("Main Camera");
        text = h->get<engine::Text>("Canvas/Timer/TimerText");
        anim = h->get<engine::Animator>("Canvas/Timer");
    }
    void TearDown() override {
        h.reset();
        reset_state();
    }
    bool countdown_playing() const {
        auto* s = h->get<engine::AudioSource>("SoundManager/TimeCountdown");
        return s && s->is_playing();
    }
    // Counts starts of the countdown sound from the engine's record of sounds played, so a play
    // that has already ended still counts; countdown_playing reports only the present moment.
    int countdown_plays() const {
        int n = 0;
        for (auto& s : engine::sounds_played())
            if (s.clip.find("time_countdown") != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<engine::Harness> h;
    TimeOutSink* sink = nullptr;
    GameTimer* timer = nullptr;
    engine::Text* text = nullptr;
    engine::Animator* anim = nullptr;
};

TEST_F(TimerTest, StandsWhilePausedThenCountsOncePerSecond) {
    GameData::TimeLeft = 285;
    RoomScene::bPause = true;
    // The display is written even while the clock stands. After the pause 285 loses one a second,
    // and 281 reads 4:41.
    h->step_seconds(2);
    EXPECT_EQ(text->text, "4:45");
    RoomScene::bPause = false;
    h->step_seconds(1);
    EXPECT_EQ(text->text, "4:44");
    h->step_seconds(3);
    EXPECT_EQ(GameData::TimeLeft, 281);
    EXPECT_EQ(text->text, "4:41");
}

TEST_F(TimerTest, TutorialHoldsTheClock) {
    GameData::TimeLeft = 100;
    RoomScene::bPause = false;
    // Play is not paused here, so the tutorial flag has to be what stops the count.
    tidy::Tutorial::bTutorial = true;
    h->step_seconds(3);
    EXPECT_EQ(GameData::TimeLeft, 100);
}

struct BlinkCase {
    int timeLeft;
    bool blink;
    bool countdown;
};
class TimerBlink : public TimerTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(TimerBlink, LastTenSecondsBlinkAndCountEvenWhilePaused) {
    const BlinkCase& c = GetParam();
    GameData::TimeLeft = c.timeLeft;
    RoomScene::bPause = true;  // the number stands; the rest goes on
    // Ticks come about once a second, so 2.1 seconds leave room for at least two countdown sounds.
    h->step_seconds(2.1f);
    EXPECT_EQ(GameData::TimeLeft, c.timeLeft);
    EXPECT_EQ(anim->get_bool("bTimerBlink"), c.blink);
    // Compares two booleans: in the cases from 10 down to 1 at least two plays are required, at 11
    // and 0 fewer than two.
    EXPECT_EQ(countdown_plays() >= 2, c.countdown);
    if (c.blink) {
        EXPECT_EQ(anim->current_state(), "Blink");
    }
}

INSTANTIATE_TEST_SUITE_P(Timer, TimerBlink,
                         ::testing::Values(BlinkCase{11, false, false}, BlinkCase{10, true, true},
                                           BlinkCase{7, true, true}, BlinkCase{1, true, true},
                                           BlinkCase{0, false, false}),
                         [](const auto& info) { return "At" + std::to_string(info.param.timeLeft); });

TEST_F(TimerTest, BlinkEndsAndCountdownStopsWhenTheTimeIsUp) {
    // The first tick takes 2 to 1 and plays the sound once. The next, a second later, reaches 0
    // and ends the blink and the sound without another play.
    GameData::TimeLeft = 2;
    RoomScene::bPause = false;
    h->step_seconds(0.5f);  // the first tick comes at once
    EXPECT_TRUE(anim->get_bool("bTimerBlink"));
    EXPECT_EQ(countdown_plays(), 1);
    h->step_seconds(1);
    EXPECT_EQ(text->text, "0:00");
    EXPECT_FALSE(anim->get_bool("bTimerBlink"));
    EXPECT_FALSE(countdown_playing());
    h->step_seconds(2);
    EXPECT_EQ(countdown_plays(), 1);
    EXPECT_TRUE(h->logged("test10s"));
}

TEST_F(TimerTest, TimeOutWaitsUntilNoToolAndNoItemIsBusy) {
    GameData::TimeLeft = 1;
    RoomScene::bPause = false;
    // The clock still runs down to 0 while a tool is busy; only the message is held back. The item
    // flag later takes over from this one, to show that either alone is enough.
    tidy::CleaningTool::bCleaning = true;
    h->step_seconds(2.5f);
    EXPECT_EQ(GameData::TimeLeft, 0);
    EXPECT_EQ(sink->calls, 0);
    tidy::CleaningTool::bCleaning = false;
    tidy::Item::bCleaning = true;
    h->step_seconds(1);
    EXPECT_EQ(sink->calls, 0);
    EXPECT_FALSE(GameData::bOutOfTime);
    tidy::Item::bCleaning = false;
    h->step_seconds(1);
    EXPECT_EQ(sink->calls, 1);
    EXPECT_FALSE(sink->outOfTimeAlreadySet);  // the controller acts first
    EXPECT_TRUE(GameData::bOutOfTime);
    RoomScene::bPause = false;  // even if play went on, it is raised once
    h->step_seconds(3);
    EXPECT_EQ(sink->calls, 1);
    EXPECT_EQ(GameData::TimeLeft, 0);
}

TEST_F(TimerTest, StopTimerFreezesTheDisplayAndWritesTheTimeTaken) {
    // The allowance is 4 * 60 + 45 = 285. Five ticks take 205 to 200, shown as 3:20, and 285 - 200
    // = 85 seconds taken gives 01:25.
    GameData::a = 4;
    GameData::b = 45;
    GameData::TimeLeft = 205;
    RoomScene::bPause = false;
    h->step_seconds(4.5f);  // ticks at once, then every second
    ASSERT_EQ(GameData::TimeLeft, 200);
    h->find("Main Camera")->send_message("StopTimer");
    EXPECT_EQ(text->text, "3:20");
    EXPECT_EQ(h->get<engine::Text>("Canvas/Done")->text, " 01:25");
    EXPECT_TRUE(h->logged("completed in1sec is:25"));
    EXPECT_TRUE(h->logged("TIme lefted is::3"));
    // bPause is still false, so the count staying at 200 is due to StopTimer and not to a pause.
    h->step_seconds(3);
    EXPECT_EQ(GameData::TimeLeft, 200);
    EXPECT_FALSE(anim->get_bool("bTimerBlink"));
}

TEST_F(TimerTest, BonusTimeAboveTheAllowanceNeverShowsANegativeTimeTaken) {
    // The allowance of 30 less the 75 or so still left is negative, and the result is held at
    // zero.
    GameData::a = 0;
    GameData::b = 30;
    GameData::TimeLeft = 75;
    h->step();
    h->find("Main Camera")->send_message("StopTimer");
    EXPECT_EQ(h->get<engine::Text>("Canvas/Done")->text, " 00:00");
}

TEST_F(TimerTest, RunsWithoutASoundManager) {
    h->find("SoundManager")->destroy();
    h->step();
    tidy::SoundManager::ResetForTests();
    // 3 lies in the range where the countdown sounds, so the ticks reach that stretch with no
    // manager in the scene.
    GameData::TimeLeft = 3;
    RoomScene::bPause = false;
    h->step_seconds(5);
    EXPECT_EQ(GameData::TimeLeft, 0);
    EXPECT_EQ(sink->calls, 1);
}

}  // namespace
