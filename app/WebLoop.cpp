#include "app/WebLoop.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#include <utility>

#include "app/FrameClock.hpp"
#include "engine/sdl/SdlPlatform.hpp"

namespace tidy {
namespace {

// A screen that has shown nothing new for this many frames (a room while the
// child thinks: only its clock changes, once a second) is stepped on a timer
// this far apart instead of at every animation frame, which costs the browser
// more than the step itself. Every event (a touch, a key, the page hidden)
// brings the animation frames back at once, for as many frames again, so a touch
// is taken in as soon as ever. On the timer, one new picture (the clock's next
// second) is drawn and the timer goes on; new pictures in this many steps in a
// row are something moving on its own, which goes back to the animation frames
// to move smoothly.
constexpr int kStillFrames = 12;
constexpr int kSlowStepMs = 50;
constexpr int kMovingSteps = 2;

FrameClock* g_clock = nullptr;
std::function<int()> g_finish;
bool g_slow = false;
bool g_stepping = false;
int g_since_event = 0;  // steps since the last event
int g_changed_steps = 0;  // timer steps in a row that drew something new

void animation_frames() {
    g_slow = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// From the event as it is posted, outside the loop: the timer's step that is
// waiting is dropped (pause), and the loop goes on at the next animation frame.
void wake() {
    g_since_event = 0;
    if (!g_slow) return;
    animation_frames();
    if (g_stepping) return;  // an event made during a step: the next one is on an animation frame already
    emscripten_pause_main_loop();
    emscripten_resume_main_loop();
}

void step() {
    g_stepping = true;
    const bool on = g_clock->frame();
    g_stepping = false;
    if (on) {
        ++g_since_event;
        g_changed_steps = g_slow && g_clock->still_frames() == 0 ? g_changed_steps + 1 : 0;
        const bool quiet = g_since_event > kStillFrames && !g_clock->away();
        if (g_slow && (!quiet || g_changed_steps >= kMovingSteps)) {
            animation_frames();
        } else if (!g_slow && quiet && g_clock->still_frames() >= kStillFrames) {
            g_slow = true;
            g_changed_steps = 0;
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kSlowStepMs);
        }
        return;
    }
    emscripten_cancel_main_loop();
    const int code = g_finish();
    std::fflush(nullptr);
    emscripten_force_exit(code);
}

}  // namespace

void run_in_browser(FrameClock& clock, std::function<int()> finish) {
    g_clock = &clock;
    g_finish = std::move(finish);
    if (engine::SdlPlatform* sdl = clock.window_platform()) sdl->set_event_callback(wake);
    // The first frame is made now, not at the first animation frame: a fresh
    // browser gives none until its GPU process is up, and the frame's pictures
    // are rasterised meanwhile.
    step();
    // fps 0: the browser's animation frames pace the loop. The simulated infinite
    // loop leaves run_app here without unwinding it, so what it built stays alive.
    emscripten_set_main_loop(step, 0, true);
    __builtin_unreachable();
}

}  // namespace tidy
#endif
