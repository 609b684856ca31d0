#include "room/GameTimer.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<GameTimer>("GameTimer", [](engine::Fields<GameTimer>& f) {
    f.add("txtTimeLeft", &GameTimer::txtTimeLeft)
        .add("animTimer", &GameTimer::animTimer)
        .add("bTestWatchVideo3Sec", &GameTimer::bTestWatchVideo3Sec)
        .add("completedtext", &GameTimer::completedtext);
});
}  // namespace
}  // namespace tidy
namespace tidy {
void GameTimer::start() {}
const engine::MessageTableBase* GameTimer::messages() const { return nullptr; }
}  // namespace tidy
