/*
 * Shows and flips the sound and music switches for icons that callers pass in. No state is kept
 * here: the flags belong to SoundManager, state reads them, and flip changes them through its
 * instance. The four public methods only choose which switch is meant.
 */
#include "common/SoundSwitches.hpp"

#include "audio/SoundManager.hpp"
#include "common/ScreenUtil.hpp"

namespace tidy {
namespace {
enum class Switch { sound, music };

int state(Switch which) { return which == Switch::music ? SoundManager::musicOn : SoundManager::soundOn; }

void flip(Switch which, const engine::Ref<engine::Image>& icon, const engine::Sprite& on, const engine::Sprite& off) {
    SoundManager* s = SoundManager::Instance();
    if (!s) return;
    // Read before the setter changes the flag. The icon below is picked from this old value, so a
    // switch that was on gets the off picture.
    const bool wasOn = state(which) != 0;
    if (which == Switch::music)
        s->SetMusic(!wasOn);
    else
        s->SetSound(!wasOn);
    ui::set_sprite(icon, wasOn ? off : on);
    s->Play_ButtonClick();
}
}  // namespace

void SoundSwitches::ShowSound(const engine::Ref<engine::Image>& icon, const engine::Sprite& on,
                              const engine::Sprite& off) {
    ui::set_sprite(icon, state(Switch::sound) != 0 ? on : off);
}

void SoundSwitches::ShowMusic(const engine::Ref<engine::Image>& icon, const engine::Sprite& on,
                              const engine::Sprite& off) {
    ui::set_sprite(icon, state(Switch::music) != 0 ? on : off);
}

void SoundSwitches::FlipSound(const engine::Ref<engine::Image>& icon, const engine::Sprite& on,
                              const engine::Sprite& off) {
    flip(Switch::sound, icon, on, off);
}

void SoundSwitches::FlipMusic(const engine::Ref<engine::Image>& icon, const engine::Sprite& on,
                              const engine::Sprite& off) {
    flip(Switch::music, icon, on, off);
}

}  // namespace tidy
