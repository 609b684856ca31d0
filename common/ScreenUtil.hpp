#pragma once
// Small helpers the screen controllers share.
#include <string>
#include <string_view>

#include "engine/Engine.hpp"
#include "engine/Registry.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/UI.hpp"

namespace tidy::screens {

inline engine::Engine* eng() { return engine::Engine::current(); }

inline engine::Node* find(std::string_view path) {
    auto* e = eng();
    return e ? e->find(path) : nullptr;
}

inline engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

inline void set_sprite(const engine::Ref<engine::Image>& img, const engine::Sprite& s) {
    if (auto* i = img.get()) i->set_sprite(s);
}

inline void set_active(const engine::NodeRef& ref, bool on) {
    if (engine::Node* n = ref.get()) n->set_active(on);
}

inline void switch_scene(std::string_view name) {
    if (auto* e = eng()) e->scenes().load(name);
}

}  // namespace tidy::screens
