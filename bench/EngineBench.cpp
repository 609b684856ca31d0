// Engine costs per frame: a routine resume, a message by name, and one headless
// frame of a busy scene (500 nodes, 100 running routines, 50 colliders, drawn).
#include <benchmark/benchmark.h>

#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"

using namespace engine;

namespace {

// Supplies endless routines, resumed each frame or on a timer. Both are member coroutines that use
// this object, so the Looper has to outlive them.
class Looper : public Component {
public:
    long steps = 0;
    Routine every_frame() {
        while (true) {
            ++steps;
            co_await next_frame();
        }
    }
    Routine every(float seconds) {
        while (true) {
            ++steps;
            co_await wait_seconds(seconds);
        }
    }
};

class Pinged : public Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    void Other() {}
    const MessageTableBase* messages() const override {
        static const auto table = MessageTable<Pinged>()
                                      .on("TaskCompleted", &Pinged::Other)
                                      .on("StopTimer", &Pinged::Other)
                                      .on("Ping", &Pinged::Ping);
        return &table;
    }
};

// Turns a little every frame, like a spinning hint.
class Spinner : public Component {
public:
    // Scaled by the frame time, so the turn is 30 a second at any frame rate, for example 0.5 in a
    // frame of 1/60 s.
    void update() override { node()->local_rotation += 30 * Time::delta_time; }
};

void BM_RoutineResume(benchmark::State& state) {
    Harness h;
    h.load_empty_scene();
    h.engine().set_render_enabled(false);
    auto* looper = h.add_node("Loops")->add_component<Looper>();
    const int n = 1000;
    for (int i = 0; i < n; ++i) looper->start_routine(looper->every_frame());
    // One untimed step gets the fresh routines under way, so the loop measures steady resumes.
    h.step();
    for (auto _ : state) h.step();
    // Each step resumes all n routines once. The counter below divides by n as well: a step of 50
    // microseconds gives 50 nanoseconds per resume.
    state.SetItemsProcessed(state.iterations() * n);
    // Seconds per resume, frame overhead included.
    state.counters["per_resume"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume);

// The Spinner, added first, defines no message table of its own, so the node also holds a
// component that does not take Ping.
void BM_MessageByName(benchmark::State& state) {
    Harness h;
    h.load_empty_scene();
    Node* n = h.add_node("Target");
    n->add_component<Spinner>();
    auto* p = n->add_component<Pinged>();
    for (auto _ : state) n->send_message("Ping");
    benchmark::DoNotOptimize(p->pings);
}
BENCHMARK(BM_MessageByName);

// The name is interned once before the loop, so the timed part sends a ready id. The node has no
// Spinner here, so the gap to BM_MessageByName is not the name lookup alone.
void BM_MessageById(benchmark::State& state) {
    Harness h;
    h.load_empty_scene();
    Node* n = h.add_node("Target");
    auto* p = n->add_component<Pinged>();
    const MessageId ping = intern("Ping");
    for (auto _ : state) n->send_message(ping);
    benchmark::DoNotOptimize(p->pings);
}
BENCHMARK(BM_MessageById);

// 500 nodes in 10 groups of 49 and their group nodes plus a canvas of 9 UI
// pieces: sprites on two sorting layers, 50 colliders, 100 routines (half every
// frame, half on timers), 20 spinners.
void build_busy_scene(Harness& h) {
    h.load_empty_scene();
    int made = 1;  // the camera
    int colliders = 0, routines = 0, spinners = 0;
    for (int g = 0; g < 10; ++g) {
        Node* group = h.add_node("Group" + std::to_string(g));
        group->local_position = {static_cast<float>(g) - 5, 0, 0};
        ++made;
        for (int i = 0; i < 44; ++i, ++made) {
            Node* n = h.add_node("Item" + std::to_string(i), group);
            n->local_position = {0.1f * static_cast<float>(i % 7), 0.3f * static_cast<float>(i / 7), 0};
            auto* sr = n->add_component<SpriteRenderer>();
            sr->sprite = load_sprite(i % 2 ? "art/ui/coin.svg" : "art/ui/star_full.svg");
            sr->sorting_layer = i % 3 ? "Default" : "MOVE";
            sr->order = i % 5;
            // i % 9 picks 5 of the 44 items, so ten groups make exactly 50 colliders. Their layer
            // must stay Items, which BM_OverlapCircle filters on.
            if (colliders < 50 && i % 9 == 0) {
                n->add_component<Collider2D>()->size = {0.5f, 0.5f};
                n->layer = physics::layer_index("Items");
                ++colliders;
            }
            // 11 items of a group qualify, so the cap of 100 is met at the first item of the tenth
            // group. Even counts run every frame and odd ones on the timer, 50 each.
            if (routines < 100 && i % 4 == 0) {
                auto* l = n->add_component<Looper>();
                l->start_routine(routines % 2 ? l->every(0.25f) : l->every_frame());
                ++routines;
            }
            if (spinners < 20 && i % 22 == 1) {
                n->add_component<Spinner>();
                ++spinners;
            }
        }
    }
    Node* canvas = h.add_node("Canvas");
    canvas->add_component<Canvas>();
    ++made;
    // made is 452 here: the camera, 10 groups, 440 items and the canvas. The loop adds 48 images
    // to reach 500.
    for (; made < 500; ++made) {
        Node* n = h.add_node("Ui" + std::to_string(made), canvas);
        n->local_position = {static_cast<float>(made % 10) - 5, 4, 0};
        auto* img = n->add_component<Image>();
        img->sprite = load_sprite("art/ui/btn_play.svg");
        img->size = {0.8f, 0.8f};
    }
    // The rest of the routines run on the canvas.
    auto* l = canvas->add_component<Looper>();
    while (routines < 100) {
        l->start_routine(l->every_frame());
        ++routines;
    }
    while (colliders < 50) {
        Node* n = h.add_node("Extra" + std::to_string(colliders));
        n->add_component<Collider2D>();
        ++colliders;
    }
}

void BM_Frame500Nodes(benchmark::State& state) {
    Harness h;
    build_busy_scene(h);
    h.step(3);
    for (auto _ : state) h.step();
    // Read after the timed loop, so the counters cost it nothing; they show whether the scene
    // still has the intended load.
    state.counters["draw_cmds"] = static_cast<double>(h.engine().draw_list().cmds.size());
    state.counters["routines"] = static_cast<double>(h.engine().routine_count());
    state.counters["colliders"] = static_cast<double>(physics::all_colliders().size());
}
BENCHMARK(BM_Frame500Nodes)->Unit(benchmark::kMicrosecond);

// Same scene with drawing off from before the warm-up, so the difference from BM_Frame500Nodes
// shows what rendering costs.
void BM_Frame500NodesNoRender(benchmark::State& state) {
    Harness h;
    build_busy_scene(h);
    h.engine().set_render_enabled(false);
    h.step(3);
    for (auto _ : state) h.step();
}
BENCHMARK(BM_Frame500NodesNoRender)->Unit(benchmark::kMicrosecond);

// A finger held on the board: hit testing runs every frame.
void BM_Frame500NodesFingerDown(benchmark::State& state) {
    Harness h;
    build_busy_scene(h);
    h.press({0, 0});
    float x = 0;
    for (auto _ : state) {
        // x climbs by 0.01 to just past 2, then returns to 0, so the finger moves on each
        // iteration and stays near the middle.
        x = x > 2 ? 0 : x + 0.01f;
        h.move({x, 0});
    }
}
BENCHMARK(BM_Frame500NodesFingerDown)->Unit(benchmark::kMicrosecond);

// No frame is stepped, so the time is that of the query alone; the mask is built once, outside the
// loop.
void BM_OverlapCircle(benchmark::State& state) {
    Harness h;
    build_busy_scene(h);
    const auto mask = physics::layer_mask({"Items"});
    for (auto _ : state) benchmark::DoNotOptimize(physics::overlap_circle_all({0, 0}, 1.0f, mask));
}
BENCHMARK(BM_OverlapCircle);

}  // namespace
