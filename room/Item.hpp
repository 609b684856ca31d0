#pragma once
// An object of the room the player acts on: tap it, drag it onto its anchor or
// into the trash, or let a cleaning tool clean it. Item takes or refuses the
// touches and decides which action follows, and carries it out (the actions
// are in ItemActions.cpp).
#include <string>
#include <string_view>
#include <vector>

#include "common/catalogue/ItemActionType.hpp"
#include "engine/Component.hpp"
#include "engine/Physics.hpp"
#include "engine/Registry.hpp"
#include "engine/Routine.hpp"
#include "room/RoomFlags.hpp"

namespace tidy {

class Item : public engine::Component, public ItemFlags {
public:
    // Class-level state shared by all items: ItemFlags.

    bool bTaskCompleted = false;
    ItemActionType itemActionType = ItemActionType::rotate;
    float startRotation = 0;
    float endRotation = 0;
    float endScaleFactor = 1.0f;
    bool bDrag = false;
    engine::Vec3 StartPosition;
    engine::NodeRef EndPosition;
    float SnapItemOffset = 1.13f;
    float x = 0, y = 0;    // the touch in screen pixels, last move
    engine::Vec3 diffPos;  // item minus touch in world units, so the item keeps its grip
    int sortingOrder = 0;
    std::string itemHolder;
    bool destroyWithItemHolder = false;
    std::string DepnedentItemsList;   // kept name, misspelt: "dependent items", needed before the tap acts
    std::string ContainingItemsList;  // ";"-ended names of the items placed on this one
    std::vector<engine::NodeRef> alternativeEndPositions;
    std::string alternativePrefabsName;
    std::string selectedAltPrefabName;
    bool bMovingBack = false;
    bool bRotated = false;
    bool bLifted = false;  // tapped up: shown as in hand, waiting for the tap that places it

    // Tap, then tap: the same way as a drag, in two taps (TapSelect routes them).
    bool CanLift() const;  // a drag start here would be taken, and the item is loose
    void Lift();
    void PutBack();  // down where it lies, as before the lift
    // Whether a drop with the item at p would be taken (its anchor, or the trash).
    bool TakenAt(engine::Vec3 p) const;
    // Glides to p as if carried there, then drops.
    engine::Routine GlideAndDrop(engine::Vec3 p);

    void start() override;
    void update() override;

    std::uint32_t pointer_mask() const override {
        return engine::kPointerClick | engine::kBeginDrag | engine::kDrag | engine::kEndDrag;
    }
    void on_pointer_click(const engine::PointerEvent&) override;
    void on_begin_drag(const engine::PointerEvent& e) override;
    void on_drag(const engine::PointerEvent& e) override;
    void on_end_drag(const engine::PointerEvent& e) override;

    void SetGlow();
    void ReleaseGlow();

    // What the item does once its tap, drop or tool has been accepted: it snaps
    // into place, glides back, swaps its picture for its replacement, turns,
    // erases itself or fades away, and each completing action ends with the
    // "TaskCompleted" message to the main camera's node (ItemActions.cpp).
    void Rotate();
    void ChangeSprite();
    void EraseSprite();
    void FadeOut_CleaningTool();  // a cleaning tool cleaned the item
    engine::Routine SnapToPosition();
    engine::Routine MoveBack();
    engine::Routine RotateSprite(float waitTime, float rotateTime);
    engine::Routine FadeOutSprite(float waitTime, float fadeTime);
    // Kept name: "cleaning in progress" (Item::bCleaning for half a second after a swap).
    engine::Routine CiscenjeJeUToku();
    // A tap item that is dragged swells twice, to say "tap me"; it moves nowhere.
    void TapCue();
    static constexpr float kTapCueSeconds = 0.5f;

    // Whether a touch may begin on this item: not done, play running, no tool in
    // the hand or on its way back, no pop-up open.
    bool TouchOpen() const;
    // Whether the item is being carried by a drag that still counts.
    bool Carried() const;
    // Whether an anchor takes this item now: free and nearer than SnapItemOffset.
    bool AnchorTakes(const engine::Node* anchor) const;
    bool AnchorTakesAt(const engine::Node* anchor, engine::Vec3 p) const;
    // Resource name of the object that replaces this item ("_A" -> "_B").
    std::string ReplacementName() const;

    const engine::MessageTableBase* messages() const override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "Item"; }
    static void ResetForTests();

    // Shared by the touch handling and the actions.
    engine::Node* FindLive(std::string_view name) const;  // active and not being destroyed
    static void PlayClick();
    static void Refuse();                                     // counts a refused touch and plays the error sound
    void RefuseDrop();                                        // refused, and glides back
    std::string ResourcePath(const std::string& name) const;  // "Items/Room<n>/<name>"
    bool ResourceExists(const std::string& name) const;       // as a prefab

private:
    // The actions' own steps.
    void LastTaskCheck();
    void Notify();
    engine::Node* BuildReplacement(const std::string& resourceName);
    void HolderBookkeeping(engine::Node* placed);
    void DisableTouches();
    bool pausedByLastTask_ = false;  // this action set the pause flag (undone on a fault)
    bool fading_ = false;

    void EndTapCue();  // a tap puts the scale back at once
    void DropOnAnchor();
    void Drop();
    bool Loose() const;
    engine::Vec3 Bordered(engine::Vec3 p) const;  // held inside the top-left border, as a drag is
};

}  // namespace tidy
