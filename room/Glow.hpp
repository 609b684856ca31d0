#pragma once
// The highlight under the item in hand: follows ActiveItem in late update and
// hides while no live item is marked.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"

namespace tidy {

class Glow : public engine::Component {
public:
    engine::Drawable* imgGlow = nullptr;  // the glow's picture on its own node
    engine::NodeRef ActiveItem;

    void start() override;
    void late_update() override;
    bool showing() const;
    std::string_view type_name() const override { return "Glow"; }

private:
    void SetShown(bool on);
};

}  // namespace tidy
