#pragma once
#include <cstdint>
#include <string_view>

namespace tidy {

// Kinds of cleaning tool. The catalogue only uses duster, sponge, brush and none.
enum class ToolType : std::int32_t {
    mop = 0,
    cloth = 1,
    glass = 2,
    duster = 3,
    sponge = 4,
    broom = 5,
    brush = 6,
    fishman = 7,  // kept name: a tool kind no room uses
    none = 8
};

// Name of the value; "unknown" for a number outside the enumeration.
constexpr std::string_view to_string(ToolType tool) {
    switch (tool) {
        case ToolType::mop:
            return "mop";
        case ToolType::cloth:
            return "cloth";
        case ToolType::glass:
            return "glass";
        case ToolType::duster:
            return "duster";
        case ToolType::sponge:
            return "sponge";
        case ToolType::broom:
            return "broom";
        case ToolType::brush:
            return "brush";
        case ToolType::fishman:
            return "fishman";
        case ToolType::none:
            return "none";
    }
    return "unknown";
}

}  // namespace tidy
