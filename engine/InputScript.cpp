#include "engine/InputScript.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/JsonText.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

// Summed time steps drift; a tenth of a millisecond is far below one frame.
constexpr double kTimeSlack = 1e-4;

}  // namespace

std::string script_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

bool InputScript::finished() const {
    if (failed()) return true;
    return recording_ ? frame_ >= recorded_frames_ : next_ >= steps_.size();
}

std::optional<float> InputScript::recorded_dt(int frame) const {
    auto it =
        std::upper_bound(dt_runs_.begin(), dt_runs_.end(), frame, [](int f, const DtRun& r) { return f < r.start; });
    if (it == dt_runs_.begin()) return std::nullopt;
    --it;
    if (frame >= it->start + it->count) return std::nullopt;
    return it->dt;
}

std::optional<bool> InputScript::recorded_away(int frame) const {
    auto it = std::lower_bound(away_.begin(), away_.end(), frame,
                               [](const std::pair<int, bool>& a, int f) { return a.first < f; });
    if (it == away_.end() || it->first != frame) return std::nullopt;
    return it->second;
}

void InputScript::step(float dt, InputTarget& target) {
    if (recording_) {
        for (; next_ < events_.size() && events_[next_].frame <= frame_; ++next_) {
            const RecordedEvent& e = events_[next_];
            if (e.is_key)
                target.key(e.key, e.down);
            else
                target.pointer(e.phase, e.screen);
        }
    } else {
        step_script(target);
    }
    time_ += dt;
    ++frame_;
}

void InputScript::step_script(InputTarget& target) {
    while (!failed() && next_ < steps_.size()) {
        const ScriptStep& s = steps_[next_];
        if (!started_) {
            if (frame_ < ready_frame_) return;
            if (s.at && time_ + kTimeSlack < *s.at) return;
            started_ = true;
            start_frame_ = frame_;
            start_time_ = time_;
            phase_ = 0;
        }
        Progress p = advance(s, target);
        if (p == Progress::Waiting) return;
        ++next_;
        started_ = false;
        ready_frame_ = p == Progress::DoneNextFrame ? frame_ + 1 : frame_;
    }
}

std::optional<Vec2> InputScript::resolve(const ScriptStep& s, const ScriptPoint& p, InputTarget& target) {
    switch (p.kind) {
        case ScriptPoint::Kind::Screen:
            return p.value;
        case ScriptPoint::Kind::World:
            return target.world_to_screen(p.value);
        case ScriptPoint::Kind::Node:
            if (auto at = target.node_screen_point(p.node)) return at;
            break;
    }
    error_ = file_name_ + ":" + std::to_string(s.line) + ": field " + quote(p.field) + ": no active node at " + quote(p.node);
    return std::nullopt;
}

InputScript::Progress InputScript::advance(const ScriptStep& s, InputTarget& target) {
    using Op = ScriptStep::Op;
    switch (s.op) {
        case Op::Tap:
            if (phase_ == 0) {
                auto at = resolve(s, s.point, target);
                if (!at) return Progress::Waiting;
                from_ = *at;
                target.pointer(PointerPhase::Down, from_);
                phase_ = 1;
                return Progress::Waiting;
            }
            target.pointer(PointerPhase::Up, from_);
            return Progress::DoneNextFrame;
        case Op::Press:
        case Op::Move:
        case Op::Release: {
            auto at = resolve(s, s.point, target);
            if (!at) return Progress::Waiting;
            target.pointer(s.op == Op::Press  ? PointerPhase::Down
                           : s.op == Op::Move ? PointerPhase::Move
                                              : PointerPhase::Up,
                           *at);
            return Progress::DoneNextFrame;
        }
        case Op::Drag: {
            if (phase_ == 0) {
                auto a = resolve(s, s.point, target);
                if (!a) return Progress::Waiting;
                auto b = resolve(s, s.to, target);
                if (!b) return Progress::Waiting;
                from_ = *a;
                to_ = *b;
                target.pointer(PointerPhase::Down, from_);
                phase_ = 1;
                return Progress::Waiting;
            }
            double elapsed = time_ - start_time_;
            if (s.seconds <= 0 || elapsed + kTimeSlack >= s.seconds) {
                target.pointer(PointerPhase::Move, to_);
                target.pointer(PointerPhase::Up, to_);
                return Progress::DoneNextFrame;
            }
            float t = static_cast<float>(elapsed / s.seconds);
            target.pointer(PointerPhase::Move, from_ + (to_ - from_) * t);
            return Progress::Waiting;
        }
        case Op::KeyDown:
        case Op::KeyUp:
            target.key(s.key, s.op == Op::KeyDown);
            return Progress::DoneNextFrame;
        case Op::KeyTap:
            target.key(s.key, phase_ == 0);
            if (phase_++ == 0) return Progress::Waiting;
            return Progress::DoneNextFrame;
        case Op::Wait:
            return time_ + kTimeSlack >= start_time_ + s.seconds ? Progress::DoneThisFrame : Progress::Waiting;
        case Op::WaitFrames:
            return frame_ >= static_cast<long long>(start_frame_) + s.frames ? Progress::DoneThisFrame
                                                                             : Progress::Waiting;
    }
    return Progress::DoneThisFrame;
}

}  // namespace engine
