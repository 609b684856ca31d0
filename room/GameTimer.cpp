#include "room/GameTimer.hpp"

#include <algorithm>
#include <cstdio>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/PlaySettings.hpp"
#include "common/TutorialFlags.hpp"
#include "engine/Animator.hpp"
#include "engine/Log.hpp"
#include "names/Names.hpp"
#include "room/RoomFlags.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<GameTimer>("GameTimer", [](engine::Fields<GameTimer>& f) {
    f.add("txtTimeLeft", &GameTimer::txtTimeLeft)
        .add("animTimer", &GameTimer::animTimer)
        .add("bTestWatchVideo3Sec", &GameTimer::bTestWatchVideo3Sec)
        .add("completedtext", &GameTimer::completedtext)
        .add("sunFace", &GameTimer::sunFace);
});

bool in_last_ten(int t) { return t >= 1 && t <= 10; }
}  // namespace

std::string GameTimer::FormatTime(int seconds) {
    seconds = std::max(0, seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

std::string GameTimer::FormatCompleted(int seconds) {
    seconds = std::max(0, seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

const engine::MessageTableBase* GameTimer::messages() const {
    static const auto table = engine::MessageTable<GameTimer>()
                                  .on(names::TimerTick, &GameTimer::TimerTick)
                                  .on(names::StopTimer, &GameTimer::StopTimer);
    return &table;
}

void GameTimer::start() {
    invoke(names::TimerTick, 0, 1);
    engine::Node* holder = animTimer.get();
    if (!holder)
        if (auto* t = txtTimeLeft.get()) holder = t->node();
    if (holder) {
        animTimeLeft = holder->get_component<engine::Animator>();
        if (!animTimeLeft && holder->parent()) animTimeLeft = holder->parent()->get_component<engine::Animator>();
    }
    if (!PlaySettings::Timed()) ShowSun();
}

void GameTimer::ShowSun() {
    engine::Text* t = txtTimeLeft.get();
    if (!t) return;
    t->node()->set_active(false);
    if (engine::Node* panel = t->node()->parent())
        if (auto* img = panel->get_component<engine::Image>(); img && !sunFace.empty()) img->set_sprite(sunFace);
}

void GameTimer::ShowTime() {
    if (!PlaySettings::Timed()) return;
    if (auto* t = txtTimeLeft.get()) t->text = FormatTime(GameData::TimeLeft);
}

void GameTimer::SetBlink(bool on) {
    if (animTimeLeft && !animTimeLeft->destroyed()) animTimeLeft->set_bool("bTimerBlink", on);
}

void GameTimer::TimerTick() {
    if (!PlaySettings::Timed()) {
        // No countdown, no time-out; only the seconds played, for the win pop-up.
        if (!RoomSceneFlags::bPause && !TutorialFlags::bTutorial) ++secondsPlayed;
        return;
    }
    if (!RoomSceneFlags::bPause) {
        if (!TutorialFlags::bTutorial) GameData::TimeLeft -= 1;
        if (GameData::TimeLeft <= 0) {
            GameData::TimeLeft = 0;
            // The time-out waits until no tool and no item action is busy; raised once.
            if (!ToolFlags::bCleaning && !ItemFlags::bCleaning && !GameData::bOutOfTime) {
                static const engine::MessageId msg = engine::intern(names::OutOfTime);
                node()->send_message(msg);
                GameData::bOutOfTime = true;
            }
        }
    }
    ShowTime();
    const int left = GameData::TimeLeft;
    SetBlink(in_last_ten(left));
    if (!bTestWatchVideo3Sec && left <= 3) {
        engine::Log::line("test10s");
        bTestWatchVideo3Sec = true;
    }
    if (auto* s = SoundManager::Instance()) {
        if (in_last_ten(left))
            s->Play_TimeCountdown();
        else
            s->Stop_TimeCountdown();
    }
}

void GameTimer::StopTimer() {
    cancel_invoke(names::TimerTick);
    ShowTime();
    engine::Log::line("TIme lefted is::" + std::to_string(GameData::TimeLeft / 60));
    // A time bonus can leave more on the clock than the allowance; never negative.
    int taken = PlaySettings::Timed() ? std::max(0, 60 * GameData::a + GameData::b - GameData::TimeLeft) : secondsPlayed;
    engine::Log::line("completed in" + std::to_string(taken / 60) + "sec is:" + std::to_string(taken % 60));
    if (auto* t = completedtext.get()) t->text = FormatCompleted(taken);
    SetBlink(false);
    if (auto* s = SoundManager::Instance()) s->Stop_TimeCountdown();
}

}  // namespace tidy
