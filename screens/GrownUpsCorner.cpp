/*
 * Turns presses on the settings pop-up into stored play settings and shows them back. A button
 * sends one code to Choose, which checks it against kSwitches, stores the value through
 * PlaySettings and calls Refresh; Refresh reads the settings again, so the rings follow what is
 * stored and no copy is kept here.
 */
#include "screens/GrownUpsCorner.hpp"

#include <string>

#include "audio/SoundManager.hpp"
#include "common/MenuManager.hpp"
#include "common/PlaySettings.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<GrownUpsCorner>("GrownUpsCorner");

// The switch buttons by row: their node names and the value each stands for.
struct Switch {
    int row, value;
    const char* name;
};
// Serves both as the list of valid codes and as the map from node name to value; a new switch
// needs a row here to be accepted and ringed.
constexpr Switch kSwitches[] = {
    {GrownUpsCorner::kTime, 0, "Time0"},   {GrownUpsCorner::kTime, 1, "Time1"},
    {GrownUpsCorner::kTime, 2, "Time2"},   {GrownUpsCorner::kVoice, 1, "Voice1"},
    {GrownUpsCorner::kVoice, 0, "Voice0"}, {GrownUpsCorner::kMotion, 0, "Motion0"},
    {GrownUpsCorner::kMotion, 1, "Motion1"}, {GrownUpsCorner::kHand, 0, "Hand0"},
    {GrownUpsCorner::kHand, 1, "Hand1"},
};

int in_force(int row) {
    switch (row) {
        case GrownUpsCorner::kTime:
            return static_cast<int>(PlaySettings::TimeMode());
        case GrownUpsCorner::kVoice:
            return PlaySettings::VoiceOn() ? 1 : 0;
        case GrownUpsCorner::kMotion:
            return PlaySettings::CalmMotion() ? 1 : 0;
        case GrownUpsCorner::kHand:
            return PlaySettings::TrayRight() ? 1 : 0;
        default:
            // No switch has the value -1, so an unknown row would show no ring.
            return -1;
    }
}
}  // namespace

void GrownUpsCorner::Choose(int code) {
    // Code 12 splits into row 1 and value 2, the "Time2" switch.
    const int row = code / 10, value = code % 10;
    bool known = false;
    for (const Switch& s : kSwitches) known = known || (s.row == row && s.value == value);
    // A code such as 23 has no switch and is dropped before the click sounds or anything is
    // stored; the cast to Time below relies on this.
    if (!known) return;
    if (auto* s = SoundManager::Instance()) s->Play_ButtonClick();
    switch (row) {
        case kTime:
            PlaySettings::SetTimeMode(static_cast<PlaySettings::Time>(value));
            break;
        case kVoice:
            PlaySettings::SetVoiceOn(value == 1);
            break;
        case kMotion:
            PlaySettings::SetCalmMotion(value == 1);
            break;
        case kHand:
            PlaySettings::SetTrayRight(value == 1);
            break;
        default:
            break;
    }
    engine::Log::line("grown-ups' settings: " + std::to_string(code));
    Refresh();
}

void GrownUpsCorner::Refresh() {
    for (const Switch& s : kSwitches) {
        engine::Node* btn = engine::find_path_any(node(), s.name);
        engine::Node* ring = btn ? btn->find_child("Chosen") : nullptr;
        // Every ring is set, on or off, so the previous choice in the row loses its ring. Missing
        // buttons or rings are skipped.
        if (ring) ring->set_active(in_force(s.row) == s.value);
    }
}

void GrownUpsCorner::btnCloseSettingsClick() {
    if (auto* s = SoundManager::Instance()) s->Play_ButtonClick();
    // Without a MenuManager in the scene the pop-up hides itself, so it can still be closed.
    if (auto* m = engine().find_component<MenuManager>())
        m->ClosePopUpMenu(node());
    else
        node()->set_active(false);
}

const engine::MessageTableBase* GrownUpsCorner::messages() const {
    static const auto table = engine::MessageTable<GrownUpsCorner>()
                                  .on(names::Choose, &GrownUpsCorner::Choose)
                                  .on(names::Refresh, &GrownUpsCorner::Refresh)
                                  .on(names::btnCloseSettingsClick, &GrownUpsCorner::btnCloseSettingsClick);
    return &table;
}

}  // namespace tidy
