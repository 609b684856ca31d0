#pragma once
// Small helpers the controllers of the screens and the room share.
#include <string>
#include <string_view>

#include "engine/Engine.hpp"
#include "engine/Registry.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/UI.hpp"

namespace tidy::ui {

// An active node by path or name, in the engine the component runs in.
inline engine::Node* find(const engine::Component& c, std::string_view path) {
    auto* e = c.try_engine();
    return e ? e->find(path) : nullptr;
}

inline void set_sprite(const engine::Ref<engine::Image>& img, const engine::Sprite& s) {
    if (auto* i = img.get()) i->set_sprite(s);
}

inline void set_text(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* txt = t.get()) txt->text = s;
}

inline void set_blocking(const engine::Ref<engine::InputBlocker>& b, bool on) {
    if (auto* blocker = b.get()) blocker->blocking = on;
}

inline void set_active(const engine::NodeRef& ref, bool on) {
    if (engine::Node* n = ref.get()) n->set_active(on);
}

inline void switch_scene(const engine::Component& c, std::string_view name) {
    if (auto* e = c.try_engine()) e->scenes().load(name);
}

}  // namespace tidy::ui
