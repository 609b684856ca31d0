// An animation controller file, read as the animator reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Animator.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto doc = engine::read_json_text(text, "anim/fuzz.json");
        engine::Animator::parse_controller(doc, "anim/fuzz.json");
    } catch (const engine::LoadError&) {}
    return 0;
}
