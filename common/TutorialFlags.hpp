#pragma once
// The tutorial's class-level flags. GameData::Init starts them on the home
// screen and in the room, so they live below both; Tutorial inherits them, and
// they read as Tutorial::bTutorial and Tutorial::TutorialPhase.
namespace tidy {

struct TutorialFlags {
    static inline bool bTutorial = false;
    static inline int TutorialPhase = 0;
};

}  // namespace tidy
