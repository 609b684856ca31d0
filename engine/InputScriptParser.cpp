#include "engine/InputScriptParser.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/FileRead.hpp"
#include "engine/JsonText.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

struct OpName {
    std::string_view name;
    ScriptStep::Op op;
};
constexpr OpName kOps[] = {
    {"tap", ScriptStep::Op::Tap},      {"press", ScriptStep::Op::Press},
    {"move", ScriptStep::Op::Move},    {"release", ScriptStep::Op::Release},
    {"drag", ScriptStep::Op::Drag},    {"key_down", ScriptStep::Op::KeyDown},
    {"key_up", ScriptStep::Op::KeyUp}, {"key", ScriptStep::Op::KeyTap},
    {"wait", ScriptStep::Op::Wait},    {"wait_frames", ScriptStep::Op::WaitFrames},
};

}  // namespace

// Reads one line's object; every failure becomes "file:line: field 'x': ...".
class ScriptParser {
public:
    ScriptParser(std::string_view file, InputScript& out) : file_(file), out_(out) {}

    bool line(std::string_view text, int number) {
        line_ = number;
        JsonError err;
        std::optional<Json> parsed = parse_json(text, &err);
        if (!parsed) {
            std::string what = err.what;
            if (auto p = what.find("at line 1, "); p != std::string::npos) what.erase(p + 3, 8);
            return fail("not valid JSON: " + what);
        }
        Json& j = *parsed;
        if (!j.is_object()) return fail("expected a JSON object like {\"op\":\"tap\",\"node\":\"Canvas/Button\"}");
        obj_ = &j;
        bool recorded = j.contains("frame");
        if (lines_seen_++ == 0)
            out_.recording_ = recorded;
        else if (recorded != out_.recording_)
            return recorded ? fail_field("frame", "a script cannot mix recorded frames with timed ops")
                            : fail_field("op", "missing 'frame': this file is a recording");
        return recorded ? recorded_line() : script_line();
    }

    const std::string& error() const { return error_; }

    bool finish() {
        for (const auto& e : out_.events_) out_.recorded_frames_ = std::max(out_.recorded_frames_, e.frame + 1);
        for (const auto& r : out_.dt_runs_) out_.recorded_frames_ = std::max(out_.recorded_frames_, r.start + r.count);
        return true;
    }

private:
    bool fail(const std::string& what) {
        error_ = std::string(file_) + ":" + std::to_string(line_) + ": " + one_line(what);
        return false;
    }
    bool fail_field(std::string_view field, const std::string& what) {
        return fail("field " + quote(field) + ": " + what);
    }
    bool wrong_type(std::string_view field, std::string_view expected) {
        return fail_field(field,
                          "expected " + std::string(expected) + ", got " + json_brief((*obj_)[std::string(field)]));
    }
    const Json* field(std::string_view name) const {
        auto it = obj_->find(name);
        return it == obj_->end() ? nullptr : &*it;
    }
    bool only_fields(std::string_view op, std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : obj_->items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return fail_field(key, "unknown field for op " + quote(op));
        }
        return true;
    }

    bool text(std::string_view name, std::string& out) {
        const Json* v = field(name);
        if (!v) return fail_field(name, "missing");
        if (!v->is_string()) return wrong_type(name, "a text");
        out = v->get<std::string>();
        return true;
    }
    // From 0 to max; absent leaves out as it was unless required.
    bool seconds(std::string_view name, double& out, bool required, double max = kMaxScriptSeconds) {
        const Json* v = field(name);
        if (!v) return required ? fail_field(name, "missing") : true;
        if (!v->is_number()) return wrong_type(name, "a number of seconds");
        double d = v->get<double>();
        if (!std::isfinite(d) || d < 0 || d > max)
            return fail_field(name, "must be from 0 to " + script_number(max) + " seconds, got " + json_brief(*v));
        out = d;
        return true;
    }
    bool whole(std::string_view name, int& out, int min, int max = kMaxScriptFrame) {
        const Json* v = field(name);
        if (!v) return fail_field(name, "missing");
        if (!v->is_number_integer()) return wrong_type(name, "a whole number");
        long long n = v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(max)
                          ? static_cast<long long>(max) + 1
                          : v->get<long long>();
        bool fits = n >= min && n <= max;
        if (!fits)
            return fail_field(name, "must be a whole number from " + std::to_string(min) + " to " +
                                        std::to_string(max) + ", got " + json_brief(*v));
        out = v->get<int>();
        return true;
    }
    bool vec(std::string_view name, Vec2& out) {
        const Json* v = field(name);
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return wrong_type(name, "[x, y]");
        double x = (*v)[0].get<double>(), y = (*v)[1].get<double>();
        if (!(std::abs(x) <= kMaxCoordinate) || !(std::abs(y) <= kMaxCoordinate))
            return fail_field(name, "coordinates must be from -" + script_number(kMaxCoordinate) + " to " +
                                        script_number(kMaxCoordinate));
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    bool key(Key& out) {
        std::string name;
        if (!text("key", name)) return false;
        auto k = key_from_name(name);
        if (!k) return fail_field("key", "unknown key " + quote(name));
        out = *k;
        return true;
    }
    // One of node/world/screen under the given field names.
    bool point(std::string_view node, std::string_view world, std::string_view screen, ScriptPoint& out) {
        int given = 0;
        for (auto n : {node, world, screen}) {
            if (!field(n)) continue;
            if (++given > 1)
                return fail_field(n, "give only one of '" + std::string(node) + "', '" + std::string(world) + "', '" +
                                         std::string(screen) + "'");
        }
        if (given == 0)
            return fail_field(node, "missing (give '" + std::string(node) + "', '" + std::string(world) + "' or '" +
                                        std::string(screen) + "')");
        if (field(node)) {
            out.kind = ScriptPoint::Kind::Node;
            out.field = node;
            if (!text(node, out.node)) return false;
            if (out.node.empty()) return fail_field(node, "empty node path");
            return true;
        }
        bool is_world = field(world) != nullptr;
        out.kind = is_world ? ScriptPoint::Kind::World : ScriptPoint::Kind::Screen;
        out.field = is_world ? world : screen;
        return vec(out.field, out.value);
    }

    bool op_name(std::string& name) {
        if (!field("op")) return fail_field("op", "missing");
        return text("op", name);
    }

    bool script_line() {
        std::string name;
        if (!op_name(name)) return false;
        auto it = std::find_if(std::begin(kOps), std::end(kOps), [&](const OpName& o) { return o.name == name; });
        if (it == std::end(kOps)) return fail_field("op", "unknown op " + quote(name));
        ScriptStep s;
        s.op = it->op;
        s.line = line_;
        using Op = ScriptStep::Op;
        bool ok = true;
        switch (s.op) {
            case Op::Tap:
            case Op::Press:
            case Op::Move:
            case Op::Release:
                ok = only_fields(name, {"op", "at", "node", "world", "screen"}) &&
                     point("node", "world", "screen", s.point);
                break;
            case Op::Drag:
                s.seconds = 0.5;
                ok = only_fields(name, {"op", "at", "from_node", "from", "from_screen", "to_node", "to", "to_screen",
                                        "seconds"}) &&
                     point("from_node", "from", "from_screen", s.point) && point("to_node", "to", "to_screen", s.to) &&
                     seconds("seconds", s.seconds, false);
                break;
            case Op::KeyDown:
            case Op::KeyUp:
            case Op::KeyTap:
                ok = only_fields(name, {"op", "at", "key"}) && key(s.key);
                break;
            case Op::Wait:
                ok = only_fields(name, {"op", "at", "seconds"}) && seconds("seconds", s.seconds, true);
                break;
            case Op::WaitFrames:
                ok = only_fields(name, {"op", "at", "frames"}) && whole("frames", s.frames, 0);
                break;
        }
        if (!ok) return false;
        if (field("at")) {
            double at = 0;
            if (!seconds("at", at, true)) return false;
            s.at = at;
        }
        out_.steps_.push_back(std::move(s));
        return true;
    }

    bool recorded_line() {
        int frame = 0;
        if (!whole("frame", frame, 0)) return false;
        std::string name;
        if (!op_name(name)) return false;
        bool is_run = name == "frame" || name == "frames";
        // Events of one frame share it; a frame record stands alone.
        if (frame < last_frame_ || (frame == last_frame_ && (is_run || last_was_run_)))
            return fail_field("frame", "frame " + std::to_string(frame) + " comes after frame " +
                                           std::to_string(last_frame_) + "; a recording is in frame order");
        if (is_run) {
            int count = 1;
            if (name == "frames") {
                if (!only_fields(name, {"op", "frame", "count", "dt"}) || !whole("count", count, 1)) return false;
            } else if (!only_fields(name, {"op", "frame", "dt"})) {
                return false;
            }
            if (!field("dt")) return fail_field("dt", "missing");
            if (count > kMaxScriptFrame - frame)
                return fail_field("count", "runs past frame " + std::to_string(kMaxScriptFrame));
            float dt = 0;
            if (!time_step(dt) || !add_dt(frame, count, dt)) return false;
            last_frame_ = frame + count - 1;
            last_was_run_ = true;
            return true;
        }
        if (name == "away" || name == "back") {
            if (!only_fields(name, {"op", "frame", "dt"})) return false;
            if (field("dt")) {
                float dt = 0;
                if (!time_step(dt) || !add_dt(frame, 1, dt)) return false;
            }
            auto& away = out_.away_;
            if (!away.empty() && away.back().first == frame) return fail_field("op", "the frame already has " + quote(away.back().second ? "away" : "back"));
            away.emplace_back(frame, name == "away");
            last_frame_ = frame;
            last_was_run_ = false;
            return true;
        }
        RecordedEvent e;
        e.frame = frame;
        if (name == "press" || name == "move" || name == "release") {
            e.phase = name == "press" ? PointerPhase::Down : name == "move" ? PointerPhase::Move : PointerPhase::Up;
            if (!only_fields(name, {"op", "frame", "dt", "screen"})) return false;
            if (!field("screen")) return fail_field("screen", "missing");
            if (!vec("screen", e.screen)) return false;
        } else if (name == "key_down" || name == "key_up") {
            e.is_key = true;
            e.down = name == "key_down";
            if (!only_fields(name, {"op", "frame", "dt", "key"}) || !key(e.key)) return false;
        } else {
            return fail_field("op", "unknown op " + quote(name) + " in a recording");
        }
        if (field("dt")) {
            float dt = 0;
            if (!time_step(dt) || !add_dt(frame, 1, dt)) return false;
        }
        last_frame_ = frame;
        last_was_run_ = false;
        out_.events_.push_back(e);
        return true;
    }

    bool time_step(float& out) {
        double d = 0;
        if (!seconds("dt", d, true, kMaxRecordedDt)) return false;
        out = static_cast<float>(d);
        return true;
    }
    // Lines come in frame order, so only the last run can already hold this frame.
    bool add_dt(int frame, int count, float dt) {
        auto& runs = out_.dt_runs_;
        if (!runs.empty() && runs.back().start + runs.back().count > frame) {
            if (runs.back().dt != dt)
                return fail_field(
                    "dt", "frame " + std::to_string(frame) + " already has dt " + script_number(runs.back().dt));
            return true;
        }
        runs.push_back({frame, count, dt});
        return true;
    }

    std::string_view file_;
    InputScript& out_;
    std::string error_;
    const Json* obj_ = nullptr;
    int line_ = 0;
    int lines_seen_ = 0;
    int last_frame_ = -1;  // the last frame a recorded line named
    bool last_was_run_ = false;
};

std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view file_name, std::string* error) {
    InputScript script;
    script.file_name_ = std::string(file_name);
    ScriptParser parser(file_name, script);
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        if (!parser.line(line, number)) {
            if (error) *error = parser.error();
            return std::nullopt;
        }
    }
    parser.finish();
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string* error) {
    std::string why;
    std::optional<std::string> text = read_file(file, &why);
    if (!text) {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    }
    return parse(*text, file.string(), error);
}

}  // namespace engine
