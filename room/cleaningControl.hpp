#pragma once
// Switches the tray's touch targets off while a tool cleans and on again when a
// tool flies back.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"

namespace tidy {

class cleaningControl : public engine::Component {
public:
    static cleaningControl* instance();  // the live one, or nullptr

    engine::NodeRef cleaningtool1, cleaningtool2, cleaningtool3;  // scene objects with an image each, not the tools

    void awake() override;
    void on_destroy() override;
    // Kept names, in their two cases: the tray's touch targets off / on.
    void stopRaycast();
    void StartRaycast();

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "cleaningControl"; }

private:
    void SetRaycast(bool on);
    static inline cleaningControl* instance_ = nullptr;
};

}  // namespace tidy
