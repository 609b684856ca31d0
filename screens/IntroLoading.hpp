#pragma once
// Switches to the splash screen when scene content asks it to.
#include <string_view>

#include "engine/Component.hpp"

namespace tidy {

class IntroLoading : public engine::Component {
public:
    void LoadSpashScreen();
    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "IntroLoading"; }
};

}  // namespace tidy
