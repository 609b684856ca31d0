#include "screens/SplashScene.hpp"

#include <algorithm>

#include "common/ScreenUtil.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<SplashScene>("SplashScene");
}  // namespace

void SplashScene::start() {
    sceneToLoad = "Home";
    if (engine::Node* bar = ui::find(*this, "ProgressBar")) progressBar.node = engine::NodeRef(bar);
    auto& s = settings();
    appStartedNumber = std::min(s.get_clamped("appStartedNumber", 0, 0, engine::kStoredCountMax) + 1,
                                engine::kStoredCountMax);
    s.set_int("appStartedNumber", appStartedNumber);
    start_routine(LoadScene(), names::LoadScene);
}

engine::Routine SplashScene::LoadScene() {
    while (true) {
        if (myProgress >= 1) {
            ui::switch_scene(*this, sceneToLoad);
            // The switch happens at the end of this frame and ends this routine with
            // its scene; still here a frame later, the next scene did not load.
            co_await engine::next_frame();
            if (engine::Engine* e = try_engine())
                e->quit_failed("start-up: scene " + sceneToLoad + " cannot be loaded (" +
                               engine::escape(e->scenes().last_error()) + "); the game cannot go on");
            co_return;
        }
        myProgress += 0.05f;
        if (auto* bar = progressBar.get()) bar->fill_amount = myProgress;
        co_await engine::wait_seconds(0.05f);
    }
}

const engine::MessageTableBase* SplashScene::messages() const {
    static const auto table = engine::MessageTable<SplashScene>().on(names::LoadScene, &SplashScene::LoadScene);
    return &table;
}

}  // namespace tidy
