// cache/renderer.json read as a start reads it: never a throw, and what is taken
// writes back to the same answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sdl/RendererChoice.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string display = "x11 WAYLAND_DISPLAY= DISPLAY=:0";
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto gl = engine::parse_renderer_cache(text, display);
    if (!gl) return 0;
    auto again = engine::parse_renderer_cache(engine::format_renderer_cache(display, *gl), display);
    if (!again || *again != *gl) __builtin_trap();
    return 0;
}
