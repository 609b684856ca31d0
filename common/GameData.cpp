#include "common/GameData.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "common/TutorialFlags.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "engine/ClassState.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "common/PlaySettings.hpp"

namespace tidy {
void GameData::Init(engine::SettingsStore& store) {
    bOutOfTime = false;
    TutorialShown = store.get_clamped("TUTORIAL", 1, 0, 1);
    engine::Log::line("TutorialShow::" + std::to_string(TutorialShown));
    TutorialFlags::bTutorial = TutorialShown < 1;
    TutorialFlags::TutorialPhase = 0;
}

void GameData::SetNewLevel(std::span<const int> timeOfLevel) {
    bOutOfTime = false;
    // A room the table has no (usable) entry for keeps the last allowance rather
    // than reading past the table or starting with no time at all.
    const int index = CurrentLevel - 1;
    if (index >= 0 && index < static_cast<int>(timeOfLevel.size()) &&
        timeOfLevel[static_cast<std::size_t>(index)] > 0) {
        LastAllowance = timeOfLevel[static_cast<std::size_t>(index)];
    } else {
        engine::Log::line("no time allowance for room " + std::to_string(CurrentLevel) + ", keeping " +
                          std::to_string(LastAllowance));
    }
    // Relaxed time: three times the allowance; the clock itself may be off (GameTimer).
    TimeLeft = LastAllowance * PlaySettings::TimeFactor();
    engine::Log::line("timeLeft" + std::to_string(TimeLeft));
    a = TimeLeft / 60;
    b = TimeLeft % 60;
    engine::Log::line("a is=" + std::to_string(a) + "b is=" + std::to_string(b));
    HintsLeft = CurrentLevel < 3 ? 3 : 2;
    VideoHints = 10;
    CompletedTasks = 0;
}

void GameData::UnlockLevel(engine::SettingsStore& store) {
    // The next room opens whenever a room before the last is won, however the
    // player got there; the stored value and LastLevel never go down.
    if (CurrentLevel < 1 || CurrentLevel >= ItemsData::RoomsWithData()) return;
    const int stored = store.get_clamped("LastLevel", 1, 1, std::max(1, ItemsData::RoomsWithData()));
    const int unlocked = std::max(stored, CurrentLevel + 1);
    if (unlocked > stored) {
        store.set_int("LastLevel", unlocked);
        // The progress a child would miss most is saved at once, not with the
        // next save a second on: the game may be ended right after the win.
        store.flush();
    }
    LastLevel = unlocked;
}

void GameData::TuturialOver(engine::SettingsStore& store) {
    TutorialShown = 1;
    store.set_int("TUTORIAL", 1);
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(
    GameData::CurrentLevel, GameData::LastLevel, GameData::TimeLeft, GameData::bOutOfTime, GameData::VideoBonusTime,
    GameData::CompletedTasks, GameData::TotalTasks, GameData::HintsLeft, GameData::VideoHints,
    GameData::bWatchVideoReady, GameData::AnimationInactiveTime, GameData::TestTutorial, GameData::a, GameData::b,
    GameData::TutorialShown, GameData::LastAllowance);
}  // namespace

void GameData::ResetForTests() { launch(); }

namespace {
const bool class_state_registered = engine::register_class_state("GameData", &GameData::ResetForTests, [] {
    return nlohmann::json{{"CurrentLevel", GameData::CurrentLevel},
                          {"LastLevel", GameData::LastLevel},
                          {"TimeLeft", GameData::TimeLeft},
                          {"bOutOfTime", GameData::bOutOfTime},
                          {"CompletedTasks", GameData::CompletedTasks},
                          {"TotalTasks", GameData::TotalTasks},
                          {"HintsLeft", GameData::HintsLeft},
                          {"VideoHints", GameData::VideoHints},
                          {"TutorialShown", GameData::TutorialShown}};
});
}  // namespace

}  // namespace tidy
