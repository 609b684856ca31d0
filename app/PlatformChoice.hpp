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

// The page's cache folder, in memory; what its first frame drew from it is kept
// in the browser's storage between visits (app/WebPictures.js).
inline constexpr const char* kWebCacheDir = "/cache";

struct ChosenPlatform {
    std::unique_ptr<engine::Platform> platform;  // null on failure
    engine::SdlPlatform* sdl = nullptr;          // the same platform when it is SDL's
    std::string error;                           // one line on failure
};

ChosenPlatform choose_platform(const Options& opt);

}  // namespace tidy
