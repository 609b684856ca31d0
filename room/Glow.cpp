#include "room/Glow.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<Glow>("Glow", [](engine::Fields<Glow>& f) {
    f.add("ActiveItem", &Glow::ActiveItem);
});
}  // namespace
}  // namespace tidy
namespace tidy {
void Glow::start() {}
void Glow::late_update() {}
}  // namespace tidy
