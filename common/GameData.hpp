#pragma once
// Shared state of the running game and the saved progress. Class-level only.
// "LastLevel" (highest unlocked room) and "TUTORIAL" (1 = done) live in the
// settings store; everything else starts afresh on every launch.
#include <span>

namespace engine {
class SettingsStore;
}

namespace tidy {

class GameData {
public:
    GameData() = delete;

    static inline int CurrentLevel = 1;
    static inline int LastLevel = 1;
    static inline int TimeLeft = 285;
    static inline bool bOutOfTime = false;
    static inline int VideoBonusTime = 60;
    static inline int CompletedTasks = 0;
    static inline int TotalTasks = 14;
    static inline int HintsLeft = 3;
    static inline int VideoHints = 2;
    static inline bool bWatchVideoReady = false;
    static inline float AnimationInactiveTime = 0.35f;  // the pop-up's opening: its buttons answer once it is seen
    static inline bool TestTutorial = false;
    static inline int a = 0;  // kept name: minutes of the room's time allowance
    static inline int b = 0;  // kept name: seconds past those minutes
    static inline int TutorialShown = 0;
    // The allowance SetNewLevel last read; kept when a room has none in the table.
    static inline int LastAllowance = 285;

    // The store is the caller's component's (Component::settings()).
    static void Init(engine::SettingsStore& store);
    // The room's time table (RoomScene::timeOfLevel), empty without a room.
    static void SetNewLevel(std::span<const int> timeOfLevel);
    static void UnlockLevel(engine::SettingsStore& store);
    static void TuturialOver(engine::SettingsStore& store);  // kept name, misspelt: "tutorial over" (saved as done)

    // Back to the values of a fresh launch (tests).
    static void ResetForTests();
};

}  // namespace tidy
