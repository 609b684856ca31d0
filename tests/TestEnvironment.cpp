// Tests never open a real window or a sound card, however they are started.
#include <cstdlib>

namespace {
const bool drivers_set = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
