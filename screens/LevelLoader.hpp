#pragma once
// The map's loading screen: shows the loading panel, loads "Room" in the
// background and mirrors the load's progress on the bar.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class LevelLoader : public engine::Component {
public:
    engine::NodeRef loadingScene;
    engine::Ref<engine::Image> Slider;
    // The loader of the current "Map" scene; nullptr once that scene is gone.
    static inline LevelLoader* _instance = nullptr;

    void start() override;
    void on_destroy() override;
    void LoadLevel();
    engine::Routine loadScreen();
    engine::Routine LoadYourAsyncScene();

    // The bar's value for a reported load progress.
    static float BarValue(float progress);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "LevelLoader"; }
};

}  // namespace tidy
