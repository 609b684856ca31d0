#pragma once
namespace engine {
class Engine;
}

namespace tidy {

// Adds the class-level state every class registered (progress, pause and busy
// flags, switches) to the engine's state dump.
void add_state_reporters(engine::Engine& engine);

// Every class-level flag and counter back to its value at launch (tests and
// benchmarks that play several rooms in one process).
void reset_class_state();

}  // namespace tidy
