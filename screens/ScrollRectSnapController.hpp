#pragma once
// A one-row or one-column list that scrolls by drag, snaps to one element at a
// time, enlarges the focused element and has backward and forward buttons.
// It sits on the list's content node (its parent is the viewport, usually with
// a Mask) and lays the elements out itself: a cell size and a spacing, the
// content centred, so content position p centres element i at snapPositions[i].
// Positions and speeds are world units (100 canvas pixels each).
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace tidy {

class ScrollRectSnapController : public engine::Component {
public:
    std::vector<float> snapPositions;
    float cellSizeX = 1, cellSizeY = 1;
    float spacing = 0;
    float currentCharCheckTemp = 0;
    engine::Vec3 newLerpPosition;
    bool lerping = false;
    float lerpingSpeed = 0.2f;
    bool holdingRect = false;
    float focusedElementScale = 1, unfocusedElementsScale = 0.8f;
    std::vector<engine::NodeRef> listOfCharacters;
    bool horizontalList = true;
    engine::NodeRef backwardButton, forwardButton;
    bool buttonPressed = false;
    int currentCharacter = 0;

    // Below this speed a released list snaps (1 unit = 100 canvas pixels a second).
    static constexpr float kSnapSpeed = 1.0f;

    void awake() override;  // the set-up
    void update() override;
    void BackwardButtonPressed();
    void ForwardButtonPressed();
    void SetButtonActive(engine::Node* button);
    void SetButtonInactive(engine::Node* button);
    void SetLerpPositionToClosestSnapPoint();
    void SetCurrentCharacter();
    engine::Routine ButtonPressed();

    // The scroll view's part: drags move the content; a release keeps its speed
    // and slows down.
    std::uint32_t pointer_mask() const override { return engine::kBeginDrag | engine::kDrag | engine::kEndDrag; }
    void on_begin_drag(const engine::PointerEvent& e) override;
    void on_drag(const engine::PointerEvent& e) override;
    void on_end_drag(const engine::PointerEvent& e) override;
    float velocity() const { return velocity_; }
    void set_velocity(float v) { velocity_ = v; }

    float position() const;  // the content's position along the list axis
    void set_position(float p);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "ScrollRectSnapController"; }

private:
    int element_of(std::size_t snap) const;
    float cell() const { return horizontalList ? cellSizeX : cellSizeY; }
    float drag_from_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    bool was_held_ = false;
};

}  // namespace tidy
