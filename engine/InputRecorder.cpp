#include "engine/InputRecorder.hpp"

#include <cerrno>
#include <cstring>

#include "engine/FileRead.hpp"
#include "engine/InputScript.hpp"

namespace engine {
namespace {

std::string_view phase_op(PointerPhase p) {
    switch (p) {
        case PointerPhase::Down:
            return "press";
        case PointerPhase::Move:
            return "move";
        case PointerPhase::Up:
            return "release";
    }
    return "move";
}

}  // namespace

InputRecorder::InputRecorder(const std::filesystem::path& file) : file_(file) {
    std::string why;
    out_ = open_for_writing(file, &why);
    if (!out_) {
        error_ = file.string() + ": cannot create: " + why;
        return;
    }
    write("# tidy-rooms input recording: replay with --replay");
}

InputRecorder::~InputRecorder() { close(nullptr); }

void InputRecorder::write(const std::string& line) {
    if (!out_ || !error_.empty()) return;
    if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF)
        error_ = file_.string() + ": write failed: " + std::strerror(errno);
}

void InputRecorder::switch_to(int frame_index) {
    if (frame_index == frame_) return;
    if (frame_index < frame_) {
        if (error_.empty())
            error_ = file_.string() + ": frame " + std::to_string(frame_index) + " recorded after frame " +
                     std::to_string(frame_);
        return;
    }
    finish_frame();
    frame_ = frame_index;
    dt_.reset();
    events_.clear();
}

void InputRecorder::frame(int frame_index, float dt) {
    switch_to(frame_index);
    if (frame_index == frame_) dt_ = dt;
}

void InputRecorder::pointer(int frame_index, PointerPhase phase, Vec2 screen) {
    switch_to(frame_index);
    if (frame_index != frame_) return;
    events_.push_back("\"op\":\"" + std::string(phase_op(phase)) + "\",\"screen\":[" + script_number(screen.x) + "," +
                      script_number(screen.y) + "]}");
}

void InputRecorder::key(int frame_index, Key k, bool down) {
    switch_to(frame_index);
    if (frame_index != frame_) return;
    events_.push_back(std::string("\"op\":\"") + (down ? "key_down" : "key_up") + "\",\"key\":\"" +
                      std::string(key_name(k)) + "\"}");
}

void InputRecorder::away(int frame_index, bool away) {
    switch_to(frame_index);
    if (frame_index != frame_) return;
    events_.push_back(std::string("\"op\":\"") + (away ? "away" : "back") + "\"}");
}

void InputRecorder::finish_frame() {
    if (frame_ < 0) return;
    if (events_.empty()) {
        if (!dt_) return;
        if (run_count_ > 0 && run_start_ + run_count_ == frame_ && run_dt_ == *dt_) {
            ++run_count_;
            return;
        }
        end_run();
        run_start_ = frame_;
        run_count_ = 1;
        run_dt_ = *dt_;
        return;
    }
    end_run();
    std::string head = "{\"frame\":" + std::to_string(frame_) + ",";
    if (dt_) head += "\"dt\":" + script_number(*dt_) + ",";
    for (const auto& e : events_) write(head + e);
    events_.clear();
}

void InputRecorder::end_run() {
    if (run_count_ == 0) return;
    std::string at = "{\"frame\":" + std::to_string(run_start_) + ",";
    if (run_count_ == 1)
        write(at + "\"dt\":" + script_number(run_dt_) + ",\"op\":\"frame\"}");
    else
        write(at + "\"count\":" + std::to_string(run_count_) + ",\"dt\":" + script_number(run_dt_) +
              ",\"op\":\"frames\"}");
    run_count_ = 0;
}

bool InputRecorder::close(std::string* error) {
    if (out_) {
        finish_frame();
        end_run();
        frame_ = -1;
        if (std::fflush(out_) != 0 && error_.empty())
            error_ = file_.string() + ": write failed: " + std::strerror(errno);
        if (std::fclose(out_) != 0 && error_.empty())
            error_ = file_.string() + ": close failed: " + std::strerror(errno);
        out_ = nullptr;
    }
    if (!error_.empty() && error) *error = error_;
    return error_.empty();
}

}  // namespace engine
