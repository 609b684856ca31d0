#pragma once
// What the items and the tools ask of the running tutorial: the markers holding
// the item its tap step and its drag step show, and the demonstration tool for
// a finger. Below them, so that they need not include the tutorial, which plays
// them; Tutorial implements it.
#include "engine/Node.hpp"

namespace tidy {

class TutorialSteps {
public:
    engine::NodeRef F2Start;  // holds the item the tap step shows
    engine::NodeRef F3Start;  // holds the item the drag step shows

    // A finger on tool 1 while the hand shows it: the tool is the finger's.
    virtual void GiveToolToFinger() = 0;

    // The live tutorial, or nullptr.
    static TutorialSteps* Live() { return live_; }

protected:
    ~TutorialSteps() = default;
    static inline TutorialSteps* live_ = nullptr;  // Tutorial::Instance()
};

}  // namespace tidy
