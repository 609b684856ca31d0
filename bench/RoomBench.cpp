// The room at full size: its start, a frame of play, and a whole solved room.
//   ./build/release/tidy_bench --benchmark_filter=Room
#include <benchmark/benchmark.h>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "devtools/AutoPlayer.hpp"
#include "devtools/StateReport.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Glow.hpp"
#include "room/Item.hpp"
#include "room/ParticlesController.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"

namespace {

using engine::Harness;

// Class-level state outlives a scene by design; each run starts from a fresh launch.
void reset_game(int room) {
    tidy::reset_class_state();
    tidy::RoomScene::selectedRoom = room;
}

// Scene load, 40 items and their help pictures, up to the end of the first frame
// (the room start runs in it).
void BM_RoomStart8(benchmark::State& state) {
    Harness h;
    h.engine().set_render_enabled(false);
    for (auto _ : state) {
        reset_game(8);
        if (!h.load_scene("Room")) state.SkipWithError(h.last_error().c_str());
        h.step();
        benchmark::DoNotOptimize(tidy::GameData::TotalTasks);
    }
}
BENCHMARK(BM_RoomStart8)->Unit(benchmark::kMillisecond);

// One frame of room 8 in full play, without rendering: every item live, a tool in
// hand over the dirt, three particle flights, the glow on an item, the timer.
void BM_RoomPlayFrame8(benchmark::State& state) {
    Harness h;
    reset_game(8);
    if (!h.load_scene("Room")) {
        state.SkipWithError(h.last_error().c_str());
        return;
    }
    h.engine().set_render_enabled(false);
    h.step_seconds(2.5f);
    auto* ps = h.engine().find_component<tidy::ParticlesController>();
    auto* glow = h.get<tidy::Glow>("GLOW");
    engine::Node* slot = h.find("Tool01Mask");
    auto* tool = slot ? slot->get_component_in_children<tidy::CleaningTool>() : nullptr;
    if (!ps || !glow || !tool) {
        state.SkipWithError("room content incomplete");
        return;
    }
    engine::Node* item = h.find("ImageBG/Room8")->child(0)->child(0);
    glow->ActiveItem = item;
    auto shoot = [&] {
        for (int i = 0; i < 3; ++i) ps->ShootPS({-2.0f + i, -1, 0}, {-7, 4.3f, 0});
    };
    shoot();
    // Pick the tool up and keep it moving to and fro over the room.
    engine::Vec2 at = tool->node()->world_position().xy();
    h.press(at);
    h.move(at + engine::Vec2{0.5f, 0.5f});
    int frame = 0;
    if (tidy::CleaningTool::activeToolNo != 1) {
        state.SkipWithError("the tool was not picked up");
        return;
    }
    for (auto _ : state) {
        float x = -3.0f + static_cast<float>(frame % 120) * 0.05f;
        h.engine().input().pointer_event(0, engine::PointerPhase::Move, h.world_to_screen({x, -1.5f}));
        h.engine().step(h.dt);
        if (++frame % 60 == 0) {
            state.PauseTiming();
            shoot();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RoomPlayFrame8)->Unit(benchmark::kMicrosecond);

// The whole --autoplay of room 8: reports simulated seconds per wall-clock second.
void BM_Autoplay8(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        Harness h;
        reset_game(8);
        tidy::AutoPlayer::ResetForTests();
        if (!h.load_scene("Room")) {
            state.SkipWithError(h.last_error().c_str());
            return;
        }
        engine::Node* n = tidy::AutoPlayer::attach(h.engine());
        if (auto* ap = n ? n->get_component<tidy::AutoPlayer>() : nullptr) ap->printSummary = false;
        double start = engine::Time::time;
        while (!tidy::AutoPlayer::finished() && engine::Time::time - start < 1200) h.engine().step(h.dt);
        simulated += engine::Time::time - start;
        if (tidy::AutoPlayer::exit_code() != 0)
            state.SkipWithError(("autoplay did not clear room 8: " + tidy::AutoPlayer::summary()).c_str());
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Autoplay8)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
