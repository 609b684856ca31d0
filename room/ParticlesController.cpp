#include "room/ParticlesController.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<ParticlesController>(
    "ParticlesController", [](engine::Fields<ParticlesController>& f) {
        f.add("PS1", &ParticlesController::PS1).add("PS2", &ParticlesController::PS2).add("PS3", &ParticlesController::PS3);
    });
}  // namespace
}  // namespace tidy
namespace tidy {
void ParticlesController::start() {}
void ParticlesController::ShootPS(engine::Vec3, engine::Vec3) {}
}  // namespace tidy
