#pragma once
// A cleaning tool in the tray: dragged out of its cell and dropped over dirty
// items, it cleans every fitting item within 0.5 world units on its slot's
// layer, plays its cleaning animation and flies back. Its budget is
// RoomScene::ToolActionsLeft[ToolNo - 1]; once spent, the tool is used up.
#include <array>
#include <string_view>

#include "common/catalogue/ToolType.hpp"
#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "room/RoomFlags.hpp"

namespace tidy {

class CleaningTool : public engine::Component, public ToolFlags {
public:
    // activeToolNo, bCleaning: ToolFlags

    ToolType toolType = ToolType::none;
    engine::Vec3 StartPosition;
    bool bIskoriscen = false;  // kept name: "used up" (its cleanings are spent)
    bool bDrag = false;
    engine::NodeRef StartParent;
    engine::NodeRef ActiveToolParent;
    float x = 0, y = 0;    // the touch in screen pixels, last move
    engine::Vec3 diffPos;  // tool minus touch in world units, so the tool keeps its grip
    int ToolNo = 0;
    bool bMovingBack = false;
    bool bLifted = false;  // tapped up out of its cell, waiting for the tap on a dirt

    // Tap, then tap: the same as a drag, in two taps (TapSelect routes them).
    bool CanLift() const;  // a drag start here would be taken
    void Lift();
    void PutBack();  // flies back to its cell
    // Whether a drop at p would clean something.
    bool CleansAt(engine::Vec3 p) const;
    // Glides to p as if carried there, then drops.
    engine::Routine GlideAndClean(engine::Vec3 p);

    static std::array<ToolType, 3> ReturnRoomTools(int room);

    void start() override;
    void update() override;

    std::uint32_t pointer_mask() const override {
        return engine::kPointerDown | engine::kBeginDrag | engine::kDrag | engine::kEndDrag;
    }
    void on_pointer_down(const engine::PointerEvent& e) override;
    void on_begin_drag(const engine::PointerEvent& e) override;
    void on_drag(const engine::PointerEvent& e) override;
    void on_end_drag(const engine::PointerEvent& e) override;

    void StartMoveBack();
    void StopMoveBack();  // a flight home cut short where it is (a finger took the tool)
    // poz2, kept name: "position 2", where the tool scrubs (beside the last item it cleaned).
    engine::Routine CleanAndMoveBack(engine::Vec3 poz2);
    engine::Routine MoveBack();

    // The physics layer this tool's slot cleans ("Tool1Interact" ...).
    std::string InteractLayer() const;

    const engine::MessageTableBase* messages() const override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "CleaningTool"; }
    static void ResetForTests();

private:
    void SetCellClipping(bool on);
    engine::Routine FlyBack();
    engine::Node* InactiveOverlay() const;
    engine::Vec3 TouchToWorld(const engine::PointerEvent& e);
    void DropHere();
};

}  // namespace tidy
