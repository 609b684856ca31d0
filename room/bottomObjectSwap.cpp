#include "room/bottomObjectSwap.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<bottomObjectSwap>(
    "bottomObjectSwap", [](engine::Fields<bottomObjectSwap>& f) {
        f.add("next", &bottomObjectSwap::next)
            .add("previous", &bottomObjectSwap::previous)
            .add("counter", &bottomObjectSwap::counter)
            .add("panelholder", &bottomObjectSwap::panelholder)
            .add("positions", &bottomObjectSwap::positions);
    });
}  // namespace
}  // namespace tidy
namespace tidy {
void bottomObjectSwap::awake() {}
void bottomObjectSwap::start() {}
void bottomObjectSwap::update() {}
void bottomObjectSwap::on_destroy() {}
const engine::MessageTableBase* bottomObjectSwap::messages() const { return nullptr; }
}  // namespace tidy
