#include "app/PlatformChoice.hpp"

#include "engine/headless/HeadlessPlatform.hpp"
#include "engine/sdl/SdlPlatform.hpp"

namespace tidy {

ChosenPlatform choose_platform(const Options& opt) {
    ChosenPlatform out;
    if (opt.headless && opt.screenshot.empty()) {
        engine::Vec2 screen{1280, 720};
        if (opt.window) screen = {static_cast<float>(opt.window->width), static_cast<float>(opt.window->height)};
        out.platform = std::make_unique<engine::HeadlessPlatform>(screen);
        return out;
    }
    engine::SdlConfig cfg;
    cfg.headless = opt.headless;
    cfg.audio = !opt.headless;  // a headless run is silent by design
    cfg.fullscreen = opt.fullscreen;
    cfg.renderer = opt.renderer;
    // A run with its own data folder keeps its cache there too, away from the player's.
    cfg.cache_dir =
        opt.data_dir.empty() ? engine::SdlPlatform::user_cache_dir() : std::filesystem::path(opt.data_dir) / "cache";
#if defined(__EMSCRIPTEN__)
    // The page draws with WebGL, paced by the browser's animation frames. Its
    // rasters go to a folder in memory, for the page to keep those of the first
    // frame (tidy_first_frame_drawn in app/App.cpp).
    if (cfg.renderer == engine::RendererMode::Auto) cfg.renderer = engine::RendererMode::Gpu;
    cfg.max_fps = 0;
    cfg.cache_dir = kWebCacheDir;
    cfg.cache_in_memory = true;
    cfg.renderer_at_first_frame = true;
#endif
    if (opt.window) {
        cfg.width = opt.window->width;
        cfg.height = opt.window->height;
    }
    auto p = engine::SdlPlatform::create(cfg, &out.error);
    if (!p) return out;
    out.sdl = p.get();
    out.platform = std::move(p);
    return out;
}

}  // namespace tidy
