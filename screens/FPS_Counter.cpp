/*
 * Averages the frame rate over an interval and writes it to the Text on the same node. start()
 * finds the label, and update() adds up one rate per frame until timeleft runs out. Show() builds
 * such a node in code, among the nodes that survive scene switches.
 */
#include "screens/FPS_Counter.hpp"

#include <cstdio>

#include "engine/Engine.hpp"
#include "engine/Registry.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<FPS_Counter>(
    "FPS_Counter", [](engine::Fields<FPS_Counter>& f) { f.add("updateInterval", &FPS_Counter::updateInterval); });
}  // namespace

void FPS_Counter::start() {
    timeleft = updateInterval;
    FPS_Text = node()->get_component<engine::Text>();
}

void FPS_Counter::update() {
    const float dt = engine::Time::delta_time;
    if (dt <= 0) return;  // a paused frame has no rate
    timeleft -= dt;
    // Adds this frame's own rate: at time scale 1, a dt of 0.02 adds 50. The result is the mean of
    // these rates.
    accum += engine::Time::time_scale / dt;
    ++frames;
    if (timeleft > 0) return;
    const float fps = accum / static_cast<float>(frames);
    if (FPS_Text) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(fps));
        FPS_Text->text = buf;
        // The colour follows the unrounded rate, so 24.999 prints as "25.00 FPS" and is still
        // yellow.
        FPS_Text->color = fps < 25 ? engine::Color{1, 0.92f, 0.016f, 1} : engine::Color{0, 1, 0, 1};
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

void FPS_Counter::Show(engine::Engine& e) {
    engine::Node* n = e.scenes().survivors().create_root("FPS");
    auto* canvas = n->add_component<engine::Canvas>();
    canvas->sorting_layer = "POPUP";
    canvas->order = 1000;
    auto* anchor = n->add_component<engine::UIAnchor>();
    anchor->anchor = {0.5f, 1};
    anchor->offset = {0, -0.3f};
    auto* label = n->add_component<engine::Text>();
    label->size = {3, 0.5f};
    label->font_size = 0.36f;
    label->text = "-- FPS";
    n->add_component<FPS_Counter>();
    e.run_awake(*n);
}

}  // namespace tidy
