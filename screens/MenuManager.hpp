#pragma once
// The pop-up manager on each screen's "Canvas" object. Its full behaviour comes
// with the pop-up menus; the room needs the open-menu flag and ShowPopUpMenu.
#include <string>
#include <string_view>

#include "engine/Component.hpp"

namespace tidy {

class MenuManager : public engine::Component {
public:
    // Name of the open pop-up; "" when none.
    static inline std::string activeMenu;

    // Shows a pop-up: activates it and sets activeMenu to its name.
    void ShowPopUpMenu(engine::Node* menu);
    void ClosePopUpMenu(engine::Node* menu);
    std::string_view type_name() const override { return "MenuManager"; }
};

}  // namespace tidy
