#include "screens/ButtonControll.hpp"

#include <nlohmann/json.hpp>

#include "engine/Registry.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<ButtonControll>(
    "ButtonControll",
    [](engine::Fields<ButtonControll>& f) { f.add("changeInteractable", &ButtonControll::changeInteractable); });
}  // namespace

void ButtonControll::start() {
    anim = node()->get_component<engine::Animator>();
    btn = node()->get_component<engine::Button>();
}

void ButtonControll::on_pointer_down(const engine::PointerEvent&) {
    if (!btn) start();
    if (!(changeInteractable || (btn && btn->interactable)) || !bPointerUp) return;
    if (btn) btn->interactable = true;
    bPointerIn = true;
    bPointerUp = false;
    if (anim) anim->set_bool("bPointerIn", true);
}

void ButtonControll::on_pointer_up(const engine::PointerEvent&) {
    bPointerIn = false;
    bPointerUp = true;
    if (anim) anim->set_bool("bPointerIn", false);
}

void ButtonControll::on_pointer_exit(const engine::PointerEvent&) {
    bPointerIn = false;
    if (anim) anim->set_bool("bPointerIn", false);
    if (changeInteractable) {
        if (btn) btn->interactable = false;
        if (anim) anim->set_trigger("Highlighted");
    }
}

void ButtonControll::dump(nlohmann::json& out) const {
    out["bPointerIn"] = bPointerIn;
    out["bPointerUp"] = bPointerUp;
}

}  // namespace tidy
