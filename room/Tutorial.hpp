#pragma once
// The first-room tutorial: a hand shows the tool drag, the tap, the item drag
// and the hint button in turn, and the room accepts only the gesture shown.
// Each step is demonstrated, then waits for the player; 5 s without a touch
// replays the demonstration. The hint of the last step ends it (RoomScene).
//
// Phases (TutorialPhase), strictly forward except the two idle replays:
//   1 tool demo, 2 waiting for tool 1 on a dirt (5 s idle -> 1), 3 done
//   4 waiting for the tap on F2Start's item, 5-6 item-drag demo,
//   7 waiting for the drag (5 s idle -> 6), 8 done, 9 waiting for the hint,
//   10 last hint showing, 100 finished.
//
// Its markers are scene content that must hold the room's items; a room whose
// markers do not hold them removes the tutorial at start with one log line.
#include <string>
#include <string_view>
#include <vector>

#include "common/TutorialFlags.hpp"
#include "engine/Animator.hpp"
#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"
#include "room/TutorialSteps.hpp"

namespace tidy {

class CleaningTool;

class Tutorial : public engine::Component, public TutorialFlags, public TutorialSteps {
public:
    // bTutorial, TutorialPhase: TutorialFlags
    // The live tutorial, or nullptr.
    static Tutorial* Instance();

    engine::Ref<engine::Animator> animPointer;  // the hand; its parent is the overlay
    engine::Ref<engine::Button> btnHints;
    engine::NodeRef F1Start;  // holds "Tool01Mask", the slot of tool 1
    engine::NodeRef F1End;    // a dirt tool 1 cleans
    // F2Start, F3Start: TutorialSteps
    engine::NodeRef F3End;    // where that item belongs
    engine::NodeRef F4Start;  // at the hint button

    void awake() override;
    void start() override;
    void on_destroy() override;
    // Removes the tutorial from the room: its overlay, its routines, itself.
    void DestroyTut();
    bool removed() const { return removed_; }
    engine::Routine TutorialProgress();

    // The tool of the demonstration, or nullptr.
    CleaningTool* ct1() const;
    // A finger on tool 1 during its demonstration or its flight home: the
    // demonstration stops and the tool is the finger's (the waiting phase).
    void GiveToolToFinger() override;
    // What the markers lack for this room ("" when they hold what the steps need).
    std::string MissingMarkers() const;

    const engine::MessageTableBase* messages() const override;
    void dump(nlohmann::json& out) const override;
    static void ResetForTests();
    std::string_view type_name() const override { return "Tutorial"; }

    static constexpr float kIdleReplaySeconds = 5;

private:
    engine::Routine ToolStep();
    engine::Routine ToolWait();  // phase 2: waiting for tool 1 on a dirt
    engine::Routine TapStep();
    engine::Routine DragStep();
    engine::Routine HintStep();
    // Waits until the phase is success, or kIdleReplaySeconds pass without tool 1
    // in the hand.
    engine::Routine WaitForPlayer(int success);
    // After a wait for the player: on to the next step, or a replay from replay.
    engine::Routine AfterWait(int waiting, int success, int replay);
    void NextRun();
    engine::Node* Pointer() const;
    void PlacePointer(const engine::NodeRef& marker, float scaleX);
    void Trigger(std::string_view set, std::string_view reset = {});

    bool removed_ = false;
    engine::NodeRef ct1_;
};

}  // namespace tidy
