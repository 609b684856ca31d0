#include "app/WebLoop.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#include <utility>

#include "app/FrameClock.hpp"

namespace tidy {
namespace {

FrameClock* g_clock = nullptr;
std::function<int()> g_finish;

void step() {
    if (g_clock->frame()) return;
    emscripten_cancel_main_loop();
    const int code = g_finish();
    std::fflush(nullptr);
    emscripten_force_exit(code);
}

}  // namespace

void run_in_browser(FrameClock& clock, std::function<int()> finish) {
    g_clock = &clock;
    g_finish = std::move(finish);
    // fps 0: the browser's animation frames pace the loop. The simulated infinite
    // loop leaves run_app here without unwinding it, so what it built stays alive.
    emscripten_set_main_loop(step, 0, true);
    __builtin_unreachable();
}

}  // namespace tidy
#endif
