#pragma once
// The frame step of a run: picks the frame's time step, feeds the script, steps
// the engine, saves changed settings, takes the screenshot, shows the frame, and
// decides when the run is over. Whatever drives frames calls frame() once per
// frame: the plain loop of run_app, or a browser's animation callback.
#include <chrono>
#include <optional>

#include "app/Options.hpp"

namespace engine {
class Engine;
class InputRecorder;
class InputScript;
class InputTarget;
class SdlPlatform;
class SettingsStore;
}  // namespace engine

namespace tidy {

struct FrameClockParts {
    engine::Engine& engine;
    engine::SettingsStore& store;
    engine::SdlPlatform* sdl = nullptr;         // null when headless
    engine::InputScript* script = nullptr;      // a script or a recording to play
    engine::InputTarget* target = nullptr;      // where the script's input goes
    engine::InputRecorder* recorder = nullptr;  // records the session
    std::chrono::steady_clock::time_point launched;
};

class FrameClock {
public:
    // Installs the script's input hook on the engine; the clock must outlive the run.
    FrameClock(const Options& opt, FrameClockParts parts);
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Runs one frame; false once the run is over (nothing was stepped then).
    bool frame();
    // Set once frame() has returned false.
    int exit_code() const { return exit_code_; }
    bool over() const { return over_; }
    // Frames in a row, up to the last one, that changed nothing on screen (0
    // without a window), and whether the game is away (hidden, minimised).
    int still_frames() const { return still_frames_; }
    bool away() const;
    engine::SdlPlatform* window_platform() const { return parts_.sdl; }

private:
    bool should_stop();
    float next_dt();
    void measure_shown_frame(bool was_loading, double step_ms);
    void stop(int code) {
        over_ = true;
        exit_code_ = code;
    }

    const Options& opt_;
    FrameClockParts parts_;
    bool bounded_time_ = false;  // stop at until_time_
    double until_time_ = 0;
    bool end_after_script_ = false;
    std::optional<double> script_done_at_;  // when a headless script run ends
    double next_save_ = 0;
    double last_ = 0;
    float frame_dt_ = 0;
    double last_shown_ = 0, bg_longest_ = 0, bg_work_ = 0;
    int bg_frames_ = 0;
    long frames_drawn_ = 0;
    int still_frames_ = 0;
    bool over_ = false;
    int exit_code_ = 0;
};

}  // namespace tidy
