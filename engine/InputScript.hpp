#pragma once
// Scripted input, and the recording and replay of a session's input.
//
// A script is text with one JSON object per line; blank lines and lines starting
// with '#' are skipped. Points are given as "node" (a node path; the script asks
// the target for its screen point when the op starts), "world":[x,y] or
// "screen":[px,py]:
//   {"op":"tap","node":"Canvas/BtnPlay"}        press, release on the next frame
//   {"op":"press"|"move"|"release", <point>}
//   {"op":"drag","from_node"|"from"|"from_screen":..., "to_node"|"to"|"to_screen":...,
//    "seconds":0.5}                             (seconds defaults to 0.5)
//   {"op":"key_down"|"key_up"|"key","key":"Escape"}   "key": down, up next frame
//   {"op":"wait","seconds":1.5}   {"op":"wait_frames","frames":3}
// Any op may carry "at": seconds since the start; it then waits for that time.
// Unknown fields are errors, so a misspelt field is not silently ignored.
//
// Timing. step() is called once per frame, frame 0 first. Frame k runs at the time
// t(k) = sum of the dt of frames 0..k-1, so frame 0 is at t = 0. Ops run one after
// the other:
// - press, move, release, key_down, key_up take their frame; the next op starts on
//   the following frame. tap and key take two frames (down, then up).
// - drag presses at "from" on its first frame, then moves on each later frame to
//   the point its elapsed time gives; on the frame where the elapsed time reaches
//   "seconds" it moves onto "to" and releases. 0.5 s at 60 frames/s: press on frame
//   f, release on f+30, next op on f+31. Both ends are resolved when it starts.
// - wait and wait_frames take no frame of their own: after wait_frames 3 started on
//   frame f the next op runs on frame f+3; after wait S, on the first frame at or
//   after start time + S.
// - "at": the op starts no earlier than the first frame with t >= at (a tenth of a
//   millisecond of slack absorbs the drift of summed time steps).
// A node path that does not resolve when its op starts stops the script with an
// error (error()); nothing is sent for that op or after it.
//
// Recordings use the same file form with exact frame numbers, and replay exactly:
//   {"frame":12,"dt":0.0166666675,"op":"press","screen":[640,360]}
//   {"frame":13,"dt":0.0166666675,"op":"key_down","key":"Escape"}
//   {"frame":14,"dt":0.0166666675,"op":"frame"}                one frame, no event
//   {"frame":15,"count":120,"dt":0.0166666675,"op":"frames"}   a run of such frames
//   {"frame":140,"dt":0.100000001,"op":"away"}    the game went away (hidden,
//   {"frame":260,"dt":0.100000001,"op":"back"}    minimised, unfocused) and came back
// A frame with events carries its dt on each of its event lines; frames without
// events are folded into "frame"/"frames" lines, so every frame's dt is written.
// Lines are in frame order. Numbers are written with 9 significant digits, which
// gives back the same float. A file holds either a recording or a script.
//
// Reading is in InputScriptParser (with the limits a file may ask for), writing a
// recording in InputRecorder; this class plays either back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Keys.hpp"
#include "engine/Math.hpp"

namespace engine {

// What a script drives: the frame loop's input, and how to find points.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    virtual void pointer(PointerPhase phase, Vec2 screen) = 0;
    virtual void key(Key key, bool down) = 0;
    // Screen point of an active node by path; nullopt when there is none.
    virtual std::optional<Vec2> node_screen_point(const std::string& path) = 0;
    virtual Vec2 world_to_screen(Vec2 world) = 0;
};

struct ScriptPoint {
    enum class Kind { Node, World, Screen };
    Kind kind = Kind::Screen;
    std::string node;   // Kind::Node
    Vec2 value;         // Kind::World or Kind::Screen
    std::string field;  // the field it came from, for messages
};

struct ScriptStep {
    enum class Op { Tap, Press, Move, Release, Drag, KeyDown, KeyUp, KeyTap, Wait, WaitFrames };
    Op op = Op::Wait;
    int line = 0;
    std::optional<double> at;  // seconds since the start
    ScriptPoint point;         // tap, press, move, release; where a drag starts
    ScriptPoint to;            // where a drag ends
    double seconds = 0;        // drag, wait
    int frames = 0;            // wait_frames
    Key key = Key::Escape;
};

struct RecordedEvent {
    int frame = 0;
    bool is_key = false;
    PointerPhase phase = PointerPhase::Down;  // pointer events
    Vec2 screen;
    Key key = Key::Escape;  // key events
    bool down = false;
    bool operator==(const RecordedEvent&) const = default;
};

class InputScript {
public:
    // On failure returns nullopt and, when error is given, sets it to one line
    // "file:line: field 'name': what is wrong". Defined in InputScriptParser.cpp.
    static std::optional<InputScript> parse(std::string_view text, std::string_view file_name, std::string* error);
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string* error);

    // Sends this frame's events to target. Call once per frame, before the frame's
    // events are processed, with the frame's dt.
    void step(float dt, InputTarget& target);

    // True once every op has run (a recording: every recorded frame has passed), or
    // the script failed.
    bool finished() const;
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    int frames_stepped() const { return frame_; }

    bool is_recording() const { return recording_; }
    // A recording's dt for a frame, so the frame loop can take the same time steps;
    // nullopt for frames it does not cover and for scripts.
    std::optional<float> recorded_dt(int frame) const;
    // Frames a recording covers (last recorded frame + 1); 0 for scripts.
    int recorded_frame_count() const { return recorded_frames_; }
    // In a recording, whether the game went away (true) or came back (false) in
    // this frame; nullopt when neither.
    std::optional<bool> recorded_away(int frame) const;

    const std::vector<ScriptStep>& steps() const { return steps_; }
    const std::vector<RecordedEvent>& recorded_events() const { return events_; }

private:
    enum class Progress { Waiting, DoneThisFrame, DoneNextFrame };
    struct DtRun {
        int start, count;
        float dt;
    };
    friend class ScriptParser;

    void step_script(InputTarget& target);
    Progress advance(const ScriptStep& s, InputTarget& target);
    std::optional<Vec2> resolve(const ScriptStep& s, const ScriptPoint& p, InputTarget& target);

    std::string file_name_;
    bool recording_ = false;
    std::vector<ScriptStep> steps_;
    std::vector<RecordedEvent> events_;
    std::vector<DtRun> dt_runs_;
    std::vector<std::pair<int, bool>> away_;  // frame, away (true) or back, in frame order
    int recorded_frames_ = 0;

    // Where the run is.
    int frame_ = 0;         // the frame the next step() handles
    double time_ = 0;       // t(frame_)
    std::size_t next_ = 0;  // next op, or next recorded event
    bool started_ = false;  // steps_[next_] has begun
    int ready_frame_ = 0;   // the next op may start on this frame
    int start_frame_ = 0;
    double start_time_ = 0;
    int phase_ = 0;
    Vec2 from_, to_;
    std::string error_;
};

// Numbers as the file form writes them: 9 significant digits give back the same float.
std::string script_number(double v);

}  // namespace engine
