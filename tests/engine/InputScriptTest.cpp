#include "engine/InputRecorder.hpp"
#include "engine/InputScript.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FakeTarget : public InputTarget {
public:
    int frame = 0;
    std::vector<RecordedEvent> events;
    std::map<std::string, Vec2> nodes = {{"Canvas/BtnPlay", {100, 200}}, {"Canvas/Box", {900, 500}}};

    void pointer(PointerPhase phase, Vec2 screen) override {
        RecordedEvent e;
        e.frame = frame;
        e.phase = phase;
        e.screen = screen;
        events.push_back(e);
    }
    void key(Key k, bool down) override {
        RecordedEvent e;
        e.frame = frame;
        e.is_key = true;
        e.key = k;
        e.down = down;
        events.push_back(e);
    }
    std::optional<Vec2> node_screen_point(const std::string& path) override {
        auto it = nodes.find(path);
        if (it == nodes.end()) return std::nullopt;
        return it->second;
    }
    Vec2 world_to_screen(Vec2 w) override { return {640 + w.x * 72, 360 - w.y * 72}; }
};

std::string describe(const RecordedEvent& e) {
    std::ostringstream s;
    s << e.frame << ":";
    if (e.is_key) {
        s << (e.down ? "key_down " : "key_up ") << key_name(e.key);
    } else {
        s << (e.phase == PointerPhase::Down ? "down "
              : e.phase == PointerPhase::Up ? "up "
                                            : "move ")
          << e.screen.x << "," << e.screen.y;
    }
    return s.str();
}

std::string describe(const std::vector<RecordedEvent>& events, bool with_moves = true) {
    std::string out;
    for (const auto& e : events) {
        if (!with_moves && !e.is_key && e.phase == PointerPhase::Move) continue;
        if (!out.empty()) out += "; ";
        out += describe(e);
    }
    return out;
}

InputScript parse_ok(const std::string& text) {
    std::string error;
    auto s = InputScript::parse(text, "input.script", &error);
    EXPECT_TRUE(s) << error;
    return s ? std::move(*s) : InputScript();
}

void run(InputScript& script, FakeTarget& target, int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        target.frame = script.frames_stepped();
        script.step(dt, target);
    }
}

struct TimingCase {
    const char* name;
    std::string script;
    std::string expected;
    bool with_moves = true;
    float dt = 1.0f / 60;
};

TEST(InputScriptTest, OpsLandOnTheFramesTheirTimingGives) {
    const std::vector<TimingCase> cases = {
        {"tap presses then releases a frame later", R"({"op":"tap","node":"Canvas/BtnPlay"})",
         "0:down 100,200; 1:up 100,200"},
        {"taps follow one another", "{\"op\":\"tap\",\"node\":\"Canvas/BtnPlay\"}\n{\"op\":\"tap\",\"screen\":[5,6]}",
         "0:down 100,200; 1:up 100,200; 2:down 5,6; 3:up 5,6"},
        {"press, move, release one frame each, world points converted",
         "{\"op\":\"press\",\"world\":[1,1]}\n{\"op\":\"move\",\"world\":[0,0]}\n{\"op\":\"release\",\"screen\":[1,2]}",
         "0:down 712,288; 1:move 640,360; 2:up 1,2"},
        {"at waits for its time", R"({"at":1,"op":"tap","screen":[1,1]})", "60:down 1,1; 61:up 1,1"},
        {"at after earlier ops", "{\"op\":\"tap\",\"screen\":[1,1]}\n{\"at\":0.5,\"op\":\"key\",\"key\":\"Escape\"}",
         "0:down 1,1; 1:up 1,1; 30:key_down Escape; 31:key_up Escape"},
        {"at already past runs at once",
         "{\"op\":\"tap\",\"screen\":[1,1]}\n{\"at\":0,\"op\":\"tap\",\"screen\":[2,2]}",
         "0:down 1,1; 1:up 1,1; 2:down 2,2; 3:up 2,2"},
        {"at between frames takes the next frame", R"({"at":0.25,"op":"key_down","key":"Left"})", "3:key_down Left",
         true, 0.1f},
        {"wait", "{\"op\":\"wait\",\"seconds\":0.5}\n{\"op\":\"tap\",\"screen\":[1,1]}", "30:down 1,1; 31:up 1,1"},
        {"wait_frames adds frames after a tap",
         "{\"op\":\"tap\",\"screen\":[1,1]}\n{\"op\":\"wait_frames\",\"frames\":3}\n{\"op\":\"tap\",\"screen\":[2,2]}",
         "0:down 1,1; 1:up 1,1; 5:down 2,2; 6:up 2,2"},
        {"wait_frames 0 changes nothing",
         "{\"op\":\"tap\",\"screen\":[1,1]}\n{\"op\":\"wait_frames\",\"frames\":0}\n{\"op\":\"tap\",\"screen\":[2,2]}",
         "0:down 1,1; 1:up 1,1; 2:down 2,2; 3:up 2,2"},
        {"key downs and ups",
         "{\"op\":\"key_down\",\"key\":\"Escape\"}\n{\"op\":\"key_up\",\"key\":\"Escape\"}\n{\"op\":\"key\",\"key\":"
         "\"Up\"}",
         "0:key_down Escape; 1:key_up Escape; 2:key_down Up; 3:key_up Up"},
        {"drag moves every frame and releases on arrival",
         "{\"op\":\"drag\",\"from_screen\":[0,0],\"to_screen\":[60,0],\"seconds\":0.05}\n"
         "{\"op\":\"tap\",\"screen\":[1,1]}",
         "0:down 0,0; 1:move 20,0; 2:move 40,0; 3:move 60,0; 3:up 60,0; 4:down 1,1; 5:up 1,1"},
        {"half-second drag releases thirty frames on",
         "{\"op\":\"drag\",\"from_node\":\"Canvas/BtnPlay\",\"to_node\":\"Canvas/Box\"}\n"
         "{\"op\":\"key\",\"key\":\"Escape\"}",
         "0:down 100,200; 30:up 900,500; 31:key_down Escape; 32:key_up Escape", false},
        {"zero-second drag", R"({"op":"drag","from":[0,0],"to_screen":[9,9],"seconds":0})",
         "0:down 640,360; 1:move 9,9; 1:up 9,9"},
        {"comments and blank lines are skipped",
         "# a comment\n\n   \n  # indented comment\r\n{\"op\":\"key\",\"key\":\"Space\"}\r\n",
         "0:key_down Space; 1:key_up Space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript script = parse_ok(c.script);
        FakeTarget target;
        run(script, target, 100, c.dt);
        EXPECT_EQ(describe(target.events, c.with_moves), c.expected);
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(script.failed()) << script.error();
    }
}

TEST(InputScriptTest, FinishedOnlyAfterTheLastOp) {
    InputScript script = parse_ok(R"({"op":"tap","screen":[1,1]})");
    FakeTarget target;
    EXPECT_FALSE(script.finished());
    run(script, target, 1, 1.0f / 60);
    EXPECT_FALSE(script.finished());
    run(script, target, 1, 1.0f / 60);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(parse_ok("# nothing\n").finished());

    InputScript forever = parse_ok(
        "{\"op\":\"tap\",\"screen\":[1,1]}\n{\"op\":\"wait_frames\",\"frames\":1073741824}\n"
        "{\"op\":\"tap\",\"screen\":[2,2]}");
    FakeTarget other;
    run(forever, other, 5, 1.0f / 60);
    EXPECT_FALSE(forever.finished());
    EXPECT_EQ(describe(other.events), "0:down 1,1; 1:up 1,1");
}

struct ErrorCase {
    std::string text;
    std::string error;  // expected start of the message
};

TEST(InputScriptTest, ParseErrorsNameFileLineAndField) {
    const std::vector<ErrorCase> cases = {
        {"{\"op\":\"tapp\"}", "input.script:1: field 'op': unknown op 'tapp'"},
        {"# c\n\n{\"op\":\"tap\",\"node\":\"A\"}\n{op:tap}", "input.script:4: not valid JSON: "},
        {"{\"op\":\"tap\",\"node\":\"A\"", "input.script:1: not valid JSON: "},
        {"[1,2]", "input.script:1: expected a JSON object"},
        {"{\"node\":\"A\"}", "input.script:1: field 'op': missing"},
        {"{\"op\":3}", "input.script:1: field 'op': expected a text, got 3"},
        {"{\"op\":\"tap\"}", "input.script:1: field 'node': missing (give 'node', 'world' or 'screen')"},
        {"{\"op\":\"tap\",\"node\":\"A\",\"screen\":[1,2]}",
         "input.script:1: field 'screen': give only one of 'node', 'world', 'screen'"},
        {"{\"op\":\"tap\",\"node\":\"\"}", "input.script:1: field 'node': empty node path"},
        {"{\"op\":\"tap\",\"node\":7}", "input.script:1: field 'node': expected a text, got 7"},
        {"{\"op\":\"press\",\"world\":[1]}", "input.script:1: field 'world': expected [x, y], got [1]"},
        {"{\"op\":\"press\",\"world\":[\"a\",2]}", "input.script:1: field 'world': expected [x, y], got [\"a\",2]"},
        {"{\"op\":\"press\",\"world\":[1e300,2]}",
         "input.script:1: field 'world': coordinates must be from -1000000 to 1000000"},
        {"{\"op\":\"drag\",\"from\":[0,0]}",
         "input.script:1: field 'to_node': missing (give 'to_node', 'to' or 'to_screen')"},
        {"{\"op\":\"drag\",\"from\":[0,0],\"to\":[1,1],\"secs\":1}",
         "input.script:1: field 'secs': unknown field for op 'drag'"},
        {"{\"op\":\"drag\",\"from\":[0,0],\"to\":[1,1],\"seconds\":-1}",
         "input.script:1: field 'seconds': must be from 0 to 1000000 seconds, got -1"},
        {"{\"op\":\"wait\"}", "input.script:1: field 'seconds': missing"},
        {"{\"op\":\"wait\",\"seconds\":\"1\"}",
         "input.script:1: field 'seconds': expected a number of seconds, got \"1\""},
        {"{\"op\":\"wait_frames\",\"frames\":1.5}", "input.script:1: field 'frames': expected a whole number, got 1.5"},
        {"{\"op\":\"wait_frames\",\"frames\":-2}", "input.script:1: field 'frames': must be a whole number from 0"},
        {"{\"op\":\"key\",\"key\":\"Esc\"}", "input.script:1: field 'key': unknown key 'Esc'"},
        {"{\"op\":\"key\"}", "input.script:1: field 'key': missing"},
        {"{\"op\":\"tap\",\"node\":\"A\",\"at\":\"soon\"}",
         "input.script:1: field 'at': expected a number of seconds, got \"soon\""},
        // Recordings.
        {"{\"frame\":0,\"dt\":0.1,\"op\":\"frame\"}\n{\"op\":\"tap\",\"node\":\"A\"}",
         "input.script:2: field 'op': missing 'frame': this file is a recording"},
        {"{\"op\":\"tap\",\"node\":\"A\"}\n{\"frame\":0,\"dt\":0.1,\"op\":\"frame\"}",
         "input.script:2: field 'frame': a script cannot mix recorded frames with timed ops"},
        {"{\"frame\":5,\"op\":\"key_down\",\"key\":\"Up\"}\n{\"frame\":4,\"op\":\"key_up\",\"key\":\"Up\"}",
         "input.script:2: field 'frame': frame 4 comes after frame 5"},
        {"{\"frame\":0,\"count\":10,\"dt\":0.1,\"op\":\"frames\"}\n{\"frame\":9,\"op\":\"key_up\",\"key\":\"Up\"}",
         "input.script:2: field 'frame': frame 9 comes after frame 9"},
        {"{\"frame\":3,\"dt\":0.1,\"op\":\"key_down\",\"key\":\"Up\"}\n{\"frame\":3,\"dt\":0.2,\"op\":\"key_up\","
         "\"key\":\"Up\"}",
         "input.script:2: field 'dt': frame 3 already has dt 0.100000001"},
        {"{\"frame\":0,\"op\":\"tap\",\"screen\":[1,1]}",
         "input.script:1: field 'op': unknown op 'tap' in a recording"},
        {"{\"frame\":0,\"op\":\"press\",\"world\":[1,1]}",
         "input.script:1: field 'world': unknown field for op 'press'"},
        {"{\"frame\":0,\"dt\":0.1,\"op\":\"frames\"}", "input.script:1: field 'count': missing"},
        {"{\"frame\":0,\"count\":0,\"dt\":0.1,\"op\":\"frames\"}",
         "input.script:1: field 'count': must be a whole number from 1"},
        {"{\"frame\":0,\"op\":\"frame\"}", "input.script:1: field 'dt': missing"},
        {"{\"frame\":4,\"op\":\"away\",\"on\":true}", "input.script:1: field 'on': unknown field for op 'away'"},
        {"{\"frame\":4,\"op\":\"away\"}\n{\"frame\":4,\"op\":\"back\"}",
         "input.script:2: field 'op': the frame already has 'away'"},
        {"{\"frame\":-1,\"dt\":0.1,\"op\":\"frame\"}", "input.script:1: field 'frame': must be a whole number from 0"},
        {"{\"frame\":\"1\",\"dt\":0.1,\"op\":\"frame\"}",
         "input.script:1: field 'frame': expected a whole number, got \"1\""},
        // Out of range: a frame count that would overflow, times no run reaches,
        // numbers and nesting the JSON reader must refuse.
        {"{\"frame\":2147483647,\"op\":\"press\",\"screen\":[1,1]}",
         "input.script:1: field 'frame': must be a whole number from 0 to 1073741824, got 2147483647"},
        {"{\"frame\":1073741800,\"count\":100,\"dt\":0.1,\"op\":\"frames\"}",
         "input.script:1: field 'count': runs past frame 1073741824"},
        {"{\"frame\":0,\"dt\":5,\"op\":\"frame\"}", "input.script:1: field 'dt': must be from 0 to 1 seconds, got 5"},
        {"{\"op\":\"wait\",\"seconds\":1e309}", "input.script:1: not valid JSON: number overflow"},
        {"{\"op\":\"wait\",\"seconds\":1e7}", "input.script:1: field 'seconds': must be from 0 to 1000000 seconds"},
        {"{\"op\":\"tap\",\"node\":\"A\",\"at\":1e12}", "input.script:1: field 'at': must be from 0 to 1000000"},
        {"{\"op\":\"wait_frames\",\"frames\":4294967296}",
         "input.script:1: field 'frames': must be a whole number from 0 to 1073741824, got 4294967296"},
        {"{\"op\":\"tap\",\"screen\":" + std::string(60000, '[') + std::string(60000, ']') + "}",
         "input.script:1: not valid JSON: nested deeper than 64 levels"},
        {"{\"op\":\"wait\",\"seconds\":" + std::string(10000, '{') + "}",
         "input.script:1: not valid JSON: nested deeper than 64 levels"},
        // A name from the file cannot break the message's line.
        {"{\"op\":\"tap\",\"node\":\"A\",\"x\\ny\\u0001\":1}", "input.script:1: field 'x\\ny\\x01': unknown field"},
        {"{\"op\":\"tap\",\"screen\":[[[[[[1]]]]],2]}",
         "input.script:1: field 'screen': expected [x, y], got an array of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, "input.script", &error));
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(InputScriptTest, UnresolvedNodeStopsTheScriptWithAnError) {
    InputScript script = parse_ok(
        "{\"op\":\"tap\",\"node\":\"Canvas/BtnPlay\"}\n"
        "{\"op\":\"drag\",\"from_node\":\"Canvas/BtnPlay\",\"to_node\":\"Canvas/Gone\"}\n"
        "{\"op\":\"tap\",\"node\":\"Canvas/BtnPlay\"}");
    FakeTarget target;
    run(script, target, 50, 1.0f / 60);
    // Nothing of the failed drag was sent: no press is left held.
    EXPECT_EQ(describe(target.events), "0:down 100,200; 1:up 100,200");
    EXPECT_TRUE(script.failed());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.error(), "input.script:2: field 'to_node': no active node at 'Canvas/Gone'");
}

TEST(InputScriptTest, NodeIsLookedUpWhenItsOpStarts) {
    InputScript script = parse_ok("{\"op\":\"wait_frames\",\"frames\":2}\n{\"op\":\"tap\",\"node\":\"Popup/Ok\"}");
    FakeTarget target;
    run(script, target, 1, 1.0f / 60);
    target.nodes["Popup/Ok"] = {7, 8};  // appears after the script was loaded
    run(script, target, 5, 1.0f / 60);
    EXPECT_EQ(describe(target.events), "2:down 7,8; 3:up 7,8");
    EXPECT_FALSE(script.failed());
}

class InputRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("input_rec_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(InputRecordingTest, RecordThenReplayGivesTheSameEventsAndTimeSteps) {
    const int kFrames = 200;
    auto dt_of = [](int f) {
        if (f < 100) return 1.0f / 60;
        if (f < 150) return 1.0f / 30;
        if (f == 150) return 0.0123456789f;
        return 1.0f / 60;
    };
    std::vector<RecordedEvent> sent;
    auto ptr = [&](int f, PointerPhase p, Vec2 s) {
        RecordedEvent e;
        e.frame = f;
        e.phase = p;
        e.screen = s;
        sent.push_back(e);
    };
    auto key = [&](int f, Key k, bool down) {
        RecordedEvent e;
        e.frame = f;
        e.is_key = true;
        e.key = k;
        e.down = down;
        sent.push_back(e);
    };
    ptr(5, PointerPhase::Down, {10.5f, 20.25f});
    for (int f = 6; f <= 10; ++f) ptr(f, PointerPhase::Move, {10.5f + f / 3.0f, 20.25f - f / 7.0f});
    ptr(10, PointerPhase::Up, {1.0f / 3, -2.0f / 3});
    key(50, Key::Escape, true);
    key(50, Key::Escape, false);
    ptr(50, PointerPhase::Down, {1e-7f, 12345.678f});
    ptr(120, PointerPhase::Down, {640, 360});
    ptr(120, PointerPhase::Up, {640, 360});
    key(kFrames - 1, Key::Left, true);

    const fs::path file = dir_ / "session.rec";
    {
        InputRecorder rec(file);
        size_t next = 0;
        for (int f = 0; f < kFrames; ++f) {
            // The loop may report a frame's dt before or after its events.
            if (f % 2 == 0) rec.frame(f, dt_of(f));
            for (; next < sent.size() && sent[next].frame == f; ++next) {
                const auto& e = sent[next];
                if (e.is_key)
                    rec.key(f, e.key, e.down);
                else
                    rec.pointer(f, e.phase, e.screen);
            }
            if (f % 2 == 1) rec.frame(f, dt_of(f));
        }
        std::string error;
        ASSERT_TRUE(rec.close(&error)) << error;
    }

    std::string error;
    auto replay = InputScript::load(file, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->is_recording());
    EXPECT_EQ(replay->recorded_frame_count(), kFrames);
    FakeTarget target;
    for (int f = 0; f < kFrames; ++f) {
        EXPECT_FALSE(replay->finished()) << f;
        auto dt = replay->recorded_dt(f);
        ASSERT_TRUE(dt) << f;
        EXPECT_EQ(*dt, dt_of(f)) << f;
        target.frame = f;
        replay->step(*dt, target);
    }
    EXPECT_TRUE(replay->finished());
    EXPECT_FALSE(replay->recorded_dt(kFrames));
    EXPECT_EQ(describe(target.events), describe(sent));
    EXPECT_EQ(target.events, sent);  // bit for bit, not only as printed

    // Idle frames are folded into runs, so the file stays small.
    std::ifstream in(file);
    int lines = 0;
    for (std::string l; std::getline(in, l);) ++lines;
    EXPECT_LT(lines, 30);
}

// Where the session went away (hidden, minimised, unfocused) and came back is
// part of it: game time stood there, so the replay must hold it too.
TEST_F(InputRecordingTest, WhereTheGameWentAwayAndCameBackIsRecorded) {
    const fs::path file = dir_ / "away.rec";
    {
        InputRecorder rec(file);
        for (int f = 0; f < 12; ++f) {
            rec.frame(f, f >= 3 && f < 7 ? 0.1f : 1.0f / 60);
            if (f == 3) rec.away(f, true);
            if (f == 7) {
                rec.pointer(f, PointerPhase::Down, {5, 6});
                rec.away(f, false);
            }
        }
        std::string error;
        ASSERT_TRUE(rec.close(&error)) << error;
    }
    std::string error;
    auto replay = InputScript::load(file, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->recorded_frame_count(), 12);
    for (int f = 0; f < 12; ++f) {
        std::optional<bool> want;
        if (f == 3) want = true;
        if (f == 7) want = false;
        EXPECT_EQ(replay->recorded_away(f), want) << f;
        ASSERT_TRUE(replay->recorded_dt(f)) << f;
        EXPECT_EQ(*replay->recorded_dt(f), f >= 3 && f < 7 ? 0.1f : 1.0f / 60) << f;
    }
    ASSERT_EQ(replay->recorded_events().size(), 1u);
    EXPECT_EQ(replay->recorded_events()[0].frame, 7);
}

TEST_F(InputRecordingTest, RecorderReportsAFileItCannotWrite) {
    std::ofstream(dir_ / "plain") << "x";
    const fs::path file = dir_ / "plain" / "session.rec";
    InputRecorder rec(file);
    rec.frame(0, 0.1f);
    rec.pointer(0, PointerPhase::Down, {1, 1});
    std::string error;
    EXPECT_FALSE(rec.close(&error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

TEST_F(InputRecordingTest, RecorderRefusesFramesGoingBackwards) {
    InputRecorder rec(dir_ / "back.rec");
    rec.frame(5, 0.1f);
    rec.frame(4, 0.1f);
    std::string error;
    EXPECT_FALSE(rec.close(&error));
    EXPECT_NE(error.find("frame 4 recorded after frame 5"), std::string::npos) << error;
}

TEST(InputScriptTest, LoadNamesAFileThatCannotBeOpened) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/dir/in.script", &error));
    EXPECT_EQ(error.rfind("/nonexistent/dir/in.script: cannot open", 0), 0u) << error;
}

}  // namespace
