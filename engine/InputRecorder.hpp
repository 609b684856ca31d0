#pragma once
// Records a session's input in the recording form of InputScript.hpp.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Keys.hpp"
#include "engine/Math.hpp"

namespace engine {

// Writes a session's input in the recording form above. Calls for a frame may
// come in any order (frame() before or after its events), but frames must not go
// backwards.
class InputRecorder {
public:
    explicit InputRecorder(const std::filesystem::path& file);
    ~InputRecorder();  // closes the file if close() was not called
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void frame(int frame_index, float dt);
    void pointer(int frame_index, PointerPhase phase, Vec2 screen);
    void key(int frame_index, Key key, bool down);
    // The game went away (hidden, minimised, unfocused) or came back in this frame.
    void away(int frame_index, bool away);

    // Writes what is pending and closes; false (with the reason) if anything
    // failed since the file was opened.
    bool close(std::string* error);
    bool ok() const { return error_.empty(); }

private:
    void switch_to(int frame_index);
    void finish_frame();
    void end_run();
    void write(const std::string& line);

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    std::string error_;
    int frame_ = -1;  // the frame being collected
    std::optional<float> dt_;
    std::vector<std::string> events_;  // this frame's event lines, without frame and dt
    int run_start_ = 0, run_count_ = 0;
    float run_dt_ = 0;
};

}  // namespace engine
