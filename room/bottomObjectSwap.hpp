#pragma once
// The tool tray pager: slides a panel between pages at fixed local x positions.
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class bottomObjectSwap : public engine::Component {
public:
    static bottomObjectSwap* instance();  // the live pager, or nullptr

    engine::Ref<engine::Button> next;      // unavailable on the first page
    engine::Ref<engine::Button> previous;  // unavailable on the last page
    int counter = 0;
    engine::NodeRef panelholder;
    std::vector<float> positions;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;
    void left();
    void right();

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "bottomObjectSwap"; }

private:
    void Slide();
    static inline bottomObjectSwap* instance_ = nullptr;
};

}  // namespace tidy
