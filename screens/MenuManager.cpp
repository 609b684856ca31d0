#include "screens/MenuManager.hpp"

#include "engine/Registry.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<MenuManager>("MenuManager");
}  // namespace

void MenuManager::ShowPopUpMenu(engine::Node* menu) {
    if (!menu) return;
    menu->set_active(true);
    activeMenu = menu->name;
}

void MenuManager::ClosePopUpMenu(engine::Node* menu) {
    if (!menu) return;
    menu->set_active(false);
    if (activeMenu == menu->name) activeMenu.clear();
}

}  // namespace tidy
