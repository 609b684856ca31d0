#pragma once
// The sound and music switches of every screen that has them (Home, the map,
// the room's pause menu), in one place: each screen hands its own icon and the
// two pictures of its switch.
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class SoundSwitches {
public:
    // The icon for the switch as it is now.
    static void ShowSound(const engine::Ref<engine::Image>& icon, const engine::Sprite& on, const engine::Sprite& off);
    static void ShowMusic(const engine::Ref<engine::Image>& icon, const engine::Sprite& on, const engine::Sprite& off);
    // Turns the switch over, shows its icon for the new state, then clicks (heard
    // only with sound on). Without a sound manager nothing changes, the icon
    // neither: it never shows a state the game is not in.
    static void FlipSound(const engine::Ref<engine::Image>& icon, const engine::Sprite& on, const engine::Sprite& off);
    static void FlipMusic(const engine::Ref<engine::Image>& icon, const engine::Sprite& on, const engine::Sprite& off);
};

}  // namespace tidy
