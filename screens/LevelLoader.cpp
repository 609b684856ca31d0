/*
 * Runs the room load as a chain of steps. LoadLevel shows the panel and starts loadScreen, which
 * after a short wait starts LoadYourAsyncScene; that routine polls the load once a frame and moves
 * the bar. If the load fails, it hides the panel and sends RoomLoadFailed to the "Main Camera"
 * node. Other screens reach LoadLevel through _instance, which is set in start and cleared in
 * on_destroy.
 */
#include "screens/LevelLoader.hpp"

#include <algorithm>
#include <cstdio>

#include "common/ScreenUtil.hpp"
#include "engine/Log.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<LevelLoader>("LevelLoader", [](engine::Fields<LevelLoader>& f) {
    f.add("loadingScene", &LevelLoader::loadingScene).add("Slider", &LevelLoader::Slider);
});

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

void LevelLoader::start() {
    _instance = this;
    ui::set_active(loadingScene, false);
    // The panel shows in one frame, all at once: its pictures are made before.
    if (auto* e = try_engine())
        if (engine::Node* panel = loadingScene.get()) e->keep_ready(*panel);
}

void LevelLoader::on_destroy() {
    // Clears the pointer only while it is still this loader's, so one that started later keeps its
    // place.
    if (_instance == this) _instance = nullptr;
}

// A reported progress of 0.9 already fills the bar: 0.45 gives 0.5, and 0.95 gives about 1.06,
// which is clamped to 1.
float LevelLoader::BarValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

void LevelLoader::LoadLevel() {
    ui::set_active(loadingScene, true);
    start_routine(loadScreen(), names::loadScreen);
    engine::Log::line("gdgdgdgbbbb");
}

engine::Routine LevelLoader::loadScreen() {
    // The load begins only after this pause, so the panel can be drawn first.
    co_await engine::wait_seconds(0.1f);
    start_routine(LoadYourAsyncScene(), names::LoadYourAsyncScene);
}

engine::Routine LevelLoader::LoadYourAsyncScene() {
    auto* e = try_engine();
    if (!e) co_return;
    auto op = e->scenes().load_async("Room");
    while (true) {
        if (op->done) {
            // A load that worked has replaced this scene by now; one that failed
            // gives the map back.
            if (op->failed) {
                engine::Log::line("room load failed; back to the map");
                ui::set_active(loadingScene, false);
                if (engine::Node* cam = ui::find(*this, "Main Camera")) cam->send_message(names::RoomLoadFailed);
            }
            co_return;
        }
        // Repeated on each pass, so the panel comes back if something hid it during the load.
        ui::set_active(loadingScene, true);
        float progress = BarValue(op->progress);
        engine::Log::line(number(progress));
        if (auto* bar = Slider.get()) bar->fill_amount = progress;
        co_await engine::next_frame();
    }
}

const engine::MessageTableBase* LevelLoader::messages() const {
    static const auto table = engine::MessageTable<LevelLoader>()
                                  .on(names::LoadLevel, &LevelLoader::LoadLevel)
                                  .on(names::loadScreen, &LevelLoader::loadScreen)
                                  .on(names::LoadYourAsyncScene, &LevelLoader::LoadYourAsyncScene);
    return &table;
}

}  // namespace tidy
