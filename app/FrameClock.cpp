#include "app/FrameClock.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "app/QuitSignals.hpp"
#include "devtools/AutoPlayer.hpp"
#include "devtools/CampaignPlayer.hpp"
#include "engine/Engine.hpp"
#include "engine/InputRecorder.hpp"
#include "engine/InputScript.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/sdl/SdlPlatform.hpp"

namespace tidy {
namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 10.0;
// A headless script run goes on this long after its last step, so what the last
// step set off can finish, and then ends; a replay ends with its recording.
constexpr double kAfterScriptSeconds = 1.0;

}  // namespace

FrameClock::FrameClock(const Options& opt, FrameClockParts parts) : opt_(opt), parts_(parts) {
    const bool bounded = opt.frames || opt.seconds;
    until_time_ = opt.seconds.value_or(0);
    bounded_time_ = opt.seconds.has_value();
    if (!opt.screenshot.empty()) until_time_ = opt.at.value_or(1.0);
    if (opt.headless && !bounded && !opt.autoplay && !parts.script && opt.screenshot.empty()) {
        until_time_ = kDefaultHeadlessSeconds;
        bounded_time_ = true;
    }
    end_after_script_ = opt.headless && parts.script && !bounded && opt.screenshot.empty();
    if (parts_.script)
        parts_.engine.set_input_hook([this](engine::Engine& e) {
            if (parts_.script->finished()) return;
            // Where the recorded session went away, time stands in the replay too.
            if (auto away = parts_.script->recorded_away(parts_.script->frames_stepped())) e.set_app_paused(*away);
            parts_.script->step(frame_dt_, *parts_.target);
        });
    last_ = parts_.sdl ? parts_.sdl->seconds() : 0;
}

bool FrameClock::should_stop() {
    if (opt_.frames && engine::Time::frame_count >= *opt_.frames) {
        stop(0);
        return true;
    }
    if (bounded_time_ && engine::Time::time >= until_time_ - 1e-9) {
        stop(0);
        return true;
    }
    if (parts_.engine.quitting() || quit_signal_received()) {
        stop(parts_.engine.exit_code());
        return true;
    }
    // A screenshot waits for its moment even after the player is done.
    const bool campaign = !opt_.room && opt_.scene.empty();
    if (opt_.autoplay && opt_.screenshot.empty() && (campaign ? CampaignPlayer::finished() : AutoPlayer::finished())) {
        stop(campaign ? CampaignPlayer::exit_code() : AutoPlayer::exit_code());
        return true;
    }
    if (engine::InputScript* script = parts_.script) {
        if (script->failed()) {
            std::cerr << "tidy-rooms: " << script->error() << "\n";
            {
                stop(2);
                return true;
            }
        }
        if (end_after_script_ && script->finished()) {
            // A recording holds its session's whole length, the tail included.
            if (!script_done_at_)
                script_done_at_ = engine::Time::time + (script->is_recording() ? 0 : kAfterScriptSeconds);
            if (engine::Time::time >= *script_done_at_ - 1e-9) {
                stop(0);
                return true;
            }
        }
    }
    return false;
}

float FrameClock::next_dt() {
    float dt = kHeadlessStep;
    if (parts_.sdl && !opt_.headless) {
        double now = parts_.sdl->seconds();
        dt = static_cast<float>(std::min(0.1, now - last_));
        last_ = now;
    }
    if (parts_.script)
        if (auto d = parts_.script->recorded_dt(static_cast<int>(engine::Time::frame_count))) dt = *d;
    return dt;
}

// The frames of a background load, from one shown frame to the next and the
// work within each; and the time from a scene's request to its first frame.
void FrameClock::measure_shown_frame(bool was_loading, double step_ms) {
    const double shown = parts_.sdl->seconds();
    if (was_loading) {
        bg_longest_ = std::max(bg_longest_, shown - last_shown_);
        bg_work_ = std::max(bg_work_, step_ms);
        ++bg_frames_;
    } else if (bg_frames_ > 0) {
        engine::Log::line("background load: " + std::to_string(bg_frames_) + " frames, the longest " +
                          std::to_string(std::lround(bg_longest_ * 1000)) + " ms from one shown frame to the next, " +
                          "at most " + std::to_string(std::lround(bg_work_)) + " ms of work in one");
        bg_frames_ = 0;
        bg_longest_ = bg_work_ = 0;
    }
    last_shown_ = shown;
    if (auto t = parts_.engine.scenes().take_switch_timing())
        engine::Log::line("scene " + t->first + ": first frame presented " + std::to_string(std::lround(t->second)) +
                          " ms after it was asked for");
}

bool FrameClock::away() const { return parts_.engine.app_paused(); }

bool FrameClock::frame() {
    if (over_ || should_stop()) return false;
    frame_dt_ = next_dt();
    if (parts_.recorder) parts_.recorder->frame(static_cast<int>(engine::Time::frame_count), frame_dt_);
    const bool was_loading = parts_.engine.scenes().loading_in_background();
    const bool was_away = parts_.engine.app_paused();
    const double step_began = parts_.sdl ? parts_.sdl->seconds() : 0;
    // A still frame is not drawn again, and a GPU's back buffer does not keep the
    // last one: a window's screenshot is read from a frame drawn whole.
    if (!opt_.screenshot.empty() && parts_.sdl && !opt_.headless) parts_.sdl->redraw_whole();
    parts_.engine.step(frame_dt_);
    if (parts_.recorder && parts_.engine.app_paused() != was_away)
        parts_.recorder->away(static_cast<int>(engine::Time::frame_count) - 1, !was_away);
    const double step_ms = parts_.sdl ? (parts_.sdl->seconds() - step_began) * 1000 : 0;

    // Changed settings reach the disk within a second, not only at quit: a phone
    // may end the game without notice. After a failed write, wait longer.
    if (parts_.store.dirty() && engine::Time::unscaled_time >= next_save_)
        next_save_ = engine::Time::unscaled_time + (parts_.store.flush() ? 1.0 : 30.0);

    // The frame is drawn but not yet shown: the moment to read its pixels.
    if (!opt_.screenshot.empty() && engine::Time::time >= until_time_ - 1e-9) {
        std::string err;
        if (!parts_.sdl->save_screenshot(opt_.screenshot, &err)) {
            std::cerr << "tidy-rooms: " << err << "\n";
            stop(1);
            return false;
        }
        stop(0);
        return false;
    }
    if (parts_.sdl) {
        parts_.sdl->present();
        const long drawn = parts_.sdl->frames_drawn();
        still_frames_ = drawn == frames_drawn_ ? still_frames_ + 1 : 0;
        frames_drawn_ = drawn;
        measure_shown_frame(was_loading, step_ms);
        if (engine::Time::frame_count == 1) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            parts_.launched);
            engine::Log::line("startup: first frame presented after " + std::to_string(ms.count()) + " ms");
        }
    }
    return true;
}

}  // namespace tidy
