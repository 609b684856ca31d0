#pragma once
// The controller of the "Splash" scene: counts the start, fills the bar for about
// a second and goes on to "Home".
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class SplashScene : public engine::Component {
public:
    int appStartedNumber = 0;
    engine::Ref<engine::Image> progressBar;
    float myProgress = 0;
    std::string sceneToLoad;

    void start() override;
    engine::Routine LoadScene();
    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "SplashScene"; }
};

}  // namespace tidy
