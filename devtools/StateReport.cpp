#include "devtools/StateReport.hpp"

#include <nlohmann/json.hpp>

#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"

namespace tidy {

void add_state_reporters(engine::Engine& engine) {
    for (const engine::ClassState& c : engine::class_states())
        if (c.report) engine.add_state_reporter(c.name, c.report);
}

void reset_class_state() { engine::reset_class_states(); }

}  // namespace tidy
