// The frame in which a pop-up starts to open, against an ordinary frame of the
// same room, drawn by the SDL platform (software renderer, 1280x720, offscreen).
// Each run is a fresh room (fresh textures) played for 2.5 s, then one measured
// frame: the first frame of the pause pop-up's first opening, a plain frame, or
// the third frame of the opening (the pop-up scaling in).
//   ./build/release/tidy_bench --benchmark_filter=PopUp
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "devtools/StateReport.hpp"
#include "engine/Engine.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "engine/sdl/SdlPlatform.hpp"
#include "room/RoomScene.hpp"

namespace {

struct RoomWindow {
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    bool ok = false;
    RoomWindow() {
        tidy::reset_class_state();
        engine::Resources::set_root(TIDY_ASSETS_DIR);
        engine::load_layers();
        engine::SdlConfig cfg;
        cfg.headless = true;
        cfg.audio = false;
        cfg.max_fps = 0;
        std::string err;
        platform = engine::SdlPlatform::create(cfg, &err);
        if (!platform) return;
        engine = std::make_unique<engine::Engine>(*platform);
        tidy::RoomScene::selectedRoom = 1;
        if (!engine->scenes().load_now("Room")) return;
        for (int i = 0; i < 150; ++i) engine->step(1.0f / 60);  // past the start-up pause
        ok = tidy::RoomScene::_instance != nullptr;
    }
    ~RoomWindow() {
        engine.reset();
        platform.reset();
        tidy::reset_class_state();
    }
};

void measure(benchmark::State& state, bool open_popup) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<RoomWindow>();
        if (!w->ok) {
            state.SkipWithError("no room");
            break;
        }
        state.ResumeTiming();
        if (open_popup) tidy::RoomScene::_instance->btnPauseClick();
        w->engine->step(1.0f / 60);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void BM_PopUpFirstOpeningFrame(benchmark::State& state) { measure(state, true); }
void BM_PopUpOrdinaryRoomFrame(benchmark::State& state) { measure(state, false); }
BENCHMARK(BM_PopUpFirstOpeningFrame)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_PopUpOrdinaryRoomFrame)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
namespace {
void BM_PopUpThirdOpeningFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<RoomWindow>();
        tidy::RoomScene::_instance->btnPauseClick();
        w->engine->step(1.0f / 60);
        w->engine->step(1.0f / 60);
        state.ResumeTiming();
        w->engine->step(1.0f / 60);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopUpThirdOpeningFrame)->Unit(benchmark::kMillisecond)->Iterations(12);
}  // namespace
