#pragma once
// Which SDL renderer a window draws with.
//
// A GPU draws fastest through SDL's accelerated renderer. Where OpenGL is a
// software rasteriser (Mesa's llvmpipe, softpipe or swrast: virtual machines,
// remote desktops, Xvfb) or absent, that renderer costs several times the CPU of
// SDL's software renderer drawing straight into the window's surface, and loads a
// JIT compiler besides. Auto probes once and remembers the answer in the cache
// folder, keyed by the video driver and the display; anything unexpected in that
// file is a miss, and the file is written again.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RendererMode { Auto, Gpu, Software };

// "auto", "gpu" or "software"; nullopt for anything else.
std::optional<RendererMode> parse_renderer_mode(std::string_view text);

// True when an OpenGL renderer string names a rasteriser that runs on the CPU.
bool is_software_gl(std::string_view gl_renderer);

struct RendererDecision {
    bool software = false;
    std::string why;  // for the log: "auto: OpenGL is llvmpipe (...), a software rasteriser"
};

// The OpenGL renderer remembered for display in a cache file's text; nullopt
// (probe again) for anything but exactly what format_renderer_cache writes.
std::optional<std::string> parse_renderer_cache(std::string_view text, const std::string& display);
std::string format_renderer_cache(const std::string& display, const std::string& gl);

// What auto asks of the machine. A test sets its own: then neither the video
// driver nor the devices are looked at.
struct RendererProbe {
    std::function<bool()> gpu_device;          // is there a GPU to draw with
    std::function<std::string()> gl_renderer;  // OpenGL's renderer string; empty: no OpenGL
};
void set_renderer_probe(RendererProbe probe);  // {}: the real probes again

// Call after the video subsystem is up. cache_dir empty: probe without remembering.
RendererDecision decide_renderer(RendererMode mode, const std::filesystem::path& cache_dir);

}  // namespace engine
