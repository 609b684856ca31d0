#pragma once
namespace engine {
class Engine;
}

namespace tidy {

// Adds the game's class-level state (progress, pause and busy flags, switches) to
// the engine's state dump.
void add_state_reporters(engine::Engine& engine);

}  // namespace tidy
