#pragma once
// What an item does once its tap, drop or tool has been accepted: it snaps into
// place, glides back, swaps its picture for its replacement, turns, erases
// itself or fades away, and each completing action ends with the "TaskCompleted"
// message to the main camera's node. Part of one Item, for as long as it lives.
#include <string>

#include "engine/Routine.hpp"

namespace engine {
class Node;
}

namespace tidy {

class Item;

class ItemActions {
public:
    explicit ItemActions(Item& item);
    ItemActions(const ItemActions&) = delete;
    ItemActions& operator=(const ItemActions&) = delete;

    // Tap actions.
    void Rotate();
    void ChangeSprite();
    void EraseSprite();
    // A cleaning tool cleaned the item.
    void FadeOut_CleaningTool();

    // Timed sequences.
    engine::Routine SnapToPosition();
    engine::Routine MoveBack();
    engine::Routine RotateSprite(float waitTime, float rotateTime);
    engine::Routine FadeOutSprite(float waitTime, float fadeTime);
    // Kept name: "cleaning in progress" (Item::bCleaning for half a second after a swap).
    engine::Routine CiscenjeJeUToku();

private:
    void LastTaskCheck();
    void Notify();
    engine::Node* BuildReplacement(const std::string& resourceName);
    void HolderBookkeeping(engine::Node* placed);
    void DisableTouches();

    Item& item_;
    bool pausedByLastTask_ = false;  // this action set the pause flag (undone on a fault)
    bool fading_ = false;
};

}  // namespace tidy
