#pragma once
// The grown-ups' settings pop-up on the home screen, behind the grown-ups'
// gate: big picture switches for the clock (as designed, relaxed, off), the
// voice (on, off), motion (full, calm) and the hand (tray left, tray right).
// Each switch is a button calling Choose(row * 10 + value); a ring ("Chosen")
// marks the value in force. Every choice is stored at once (PlaySettings).
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"

namespace tidy {

class GrownUpsCorner : public engine::Component {
public:
    static constexpr int kTime = 1, kVoice = 2, kMotion = 3, kHand = 4;

    void start() override { Refresh(); }
    void Choose(int code);
    void Refresh();  // the rings to the values in force
    void btnCloseSettingsClick();

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "GrownUpsCorner"; }
};

}  // namespace tidy
