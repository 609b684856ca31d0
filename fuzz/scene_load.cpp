// Scene text built into nodes and components, as a scene file is loaded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "fuzz/FuzzEngine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine_once();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto doc = engine::read_json_text(text, "scenes/Fuzz.json");
        auto scene = engine::build_scene(doc, "scenes/Fuzz.json", "Fuzz");
    } catch (const engine::LoadError&) {}
    return 0;
}
