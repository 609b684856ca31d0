// Scripts and recordings: parsed, played for a while, and a recording written back
// by the recorder reads back the same events and time steps.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/InputRecorder.hpp"
#include "engine/InputScript.hpp"

namespace {

class Target : public engine::InputTarget {
public:
    void pointer(engine::PointerPhase, engine::Vec2) override {}
    void key(engine::Key, bool) override {}
    std::optional<engine::Vec2> node_screen_point(const std::string& path) override {
        if (path.empty() || path[0] != 'A') return std::nullopt;
        return engine::Vec2{static_cast<float>(path.size()), 2};
    }
    engine::Vec2 world_to_screen(engine::Vec2 world) override { return world * 2.0f; }
};

void round_trip(const engine::InputScript& s) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz-recording-" + std::to_string(::getpid()));
    const auto& events = s.recorded_events();
    {
        engine::InputRecorder rec(file);
        std::size_t k = 0;
        for (int f = 0; f < s.recorded_frame_count(); ++f) {
            if (auto dt = s.recorded_dt(f)) rec.frame(f, *dt);
            for (; k < events.size() && events[k].frame == f; ++k) {
                const auto& e = events[k];
                if (e.is_key)
                    rec.key(f, e.key, e.down);
                else
                    rec.pointer(f, e.phase, e.screen);
            }
        }
        std::string err;
        if (!rec.close(&err)) __builtin_trap();
    }
    std::string err;
    auto back = engine::InputScript::load(file, &err);
    if (!back || (!back->is_recording() && !events.empty())) __builtin_trap();
    if (back->recorded_events() != events || back->recorded_frame_count() != s.recorded_frame_count()) __builtin_trap();
    for (int f = 0; f < s.recorded_frame_count(); ++f)
        if (back->recorded_dt(f) != s.recorded_dt(f)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string err;
    auto script = engine::InputScript::parse(text, "fuzz.script", &err);
    if (!script) {
        if (err.empty() || err.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    Target target;
    engine::InputScript played = *script;
    for (int frame = 0; frame < 600 && !played.finished(); ++frame) played.step(1.0f / 60, target);
    if (script->is_recording() && script->recorded_frame_count() <= 20000) round_trip(*script);
    return 0;
}
