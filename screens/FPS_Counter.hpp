#pragma once
// Shows the frame rate on the text label of its node, refreshed every
// updateInterval seconds: yellow below 25 frames a second, else green.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/UI.hpp"

namespace engine {
class Engine;
}

namespace tidy {

class FPS_Counter : public engine::Component {
public:
    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    engine::Text* FPS_Text = nullptr;

    void start() override;
    void update() override;
    std::string_view type_name() const override { return "FPS_Counter"; }

    // A label at the top of every screen, kept across scene switches (--fps).
    static void Show(engine::Engine& e);
};

}  // namespace tidy
