#pragma once
// One pop-up: drives its animator ("tOpen" / "tClose") and blocks every touch on
// the screen while it opens or closes. The opening clip calls MenuOpened at its
// end and the closing clip MenuClosed, which hides the pop-up.
#include <string>
#include <string_view>

#include "engine/Animator.hpp"
#include "engine/Component.hpp"
#include "engine/UI.hpp"

namespace tidy {

class Menu : public engine::Component {
public:
    engine::Animator* _animtor = nullptr;
    engine::InputBlocker* BlockAll = nullptr;

    void awake() override;
    void start() override;

    void OpenMenu();
    void CloseMenu();
    void MenuOpened();
    void MenuClosed();
    void ResetObject();
    void DisableObject(const std::string& gameObjectName);
    // Its opening clip has ended and it has not started to close.
    bool is_open() const { return open_; }

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "Menu"; }

private:
    engine::InputBlocker* blocker();
    void take_blocker(const char* path);
    engine::NodeRef blocker_node_;
    bool open_ = false;
};

}  // namespace tidy
