#pragma once
// Kept name, misspelt: "button control". A button's press look: its animator's "bPointerIn" while pressed, and the
// "Highlighted" trigger when the finger slides off. A press that slides off
// leaves the button not interactable until the next press on it, so lifting the
// finger elsewhere clicks nothing.
#include <string_view>

#include "engine/Animator.hpp"
#include "engine/Component.hpp"
#include "engine/UI.hpp"

namespace tidy {

class ButtonControll : public engine::Component {
public:
    bool changeInteractable = true;
    bool bPointerIn = false;
    bool bPointerUp = true;
    engine::Animator* anim = nullptr;
    engine::Button* btn = nullptr;

    void start() override;
    std::uint32_t pointer_mask() const override {
        return engine::kPointerDown | engine::kPointerUp | engine::kPointerExit;
    }
    void on_pointer_down(const engine::PointerEvent&) override;
    void on_pointer_up(const engine::PointerEvent&) override;
    void on_pointer_exit(const engine::PointerEvent&) override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "ButtonControll"; }
};

}  // namespace tidy
