#pragma once
// Demo: a node that follows the finger while it is dragged.
#include "engine/Component.hpp"

class DemoDrag : public engine::Component {
public:
    std::uint32_t pointer_mask() const override { return engine::kBeginDrag | engine::kDrag | engine::kEndDrag; }
    void on_begin_drag(const engine::PointerEvent& e) override;
    void on_drag(const engine::PointerEvent& e) override;
    void on_end_drag(const engine::PointerEvent& e) override;
    bool dragging() const { return dragging_; }
    std::string_view type_name() const override { return "DemoDrag"; }

private:
    engine::Vec2 grab_;  // node position minus the finger, so it does not jump
    bool dragging_ = false;
};
