#pragma once
// Which platform a run uses: headless without pixels, else SDL (a window, or an
// offscreen software renderer for a headless screenshot).
#include <memory>
#include <string>

#include "app/Options.hpp"
#include "engine/Platform.hpp"

namespace engine {
class SdlPlatform;
}

namespace tidy {

struct ChosenPlatform {
    std::unique_ptr<engine::Platform> platform;  // null on failure
    engine::SdlPlatform* sdl = nullptr;          // the same platform when it is SDL's
    std::string error;                           // one line on failure
};

ChosenPlatform choose_platform(const Options& opt);

}  // namespace tidy
