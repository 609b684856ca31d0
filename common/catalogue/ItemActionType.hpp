#pragma once
#include <cstdint>
#include <string_view>

namespace tidy {

// What the player has to do with an item.
enum class ItemActionType : std::int32_t {
    rotate = 0,
    move = 1,
    moveAndChangeSprite = 2,
    dispose = 3,
    clean = 4,
    changeSprite = 5,
    eraseSprite = 6,
    hide = 7,
    none = 8
};

// Name of the value; "unknown" for a number outside the enumeration.
constexpr std::string_view to_string(ItemActionType action) {
    switch (action) {
        case ItemActionType::rotate:
            return "rotate";
        case ItemActionType::move:
            return "move";
        case ItemActionType::moveAndChangeSprite:
            return "moveAndChangeSprite";
        case ItemActionType::dispose:
            return "dispose";
        case ItemActionType::clean:
            return "clean";
        case ItemActionType::changeSprite:
            return "changeSprite";
        case ItemActionType::eraseSprite:
            return "eraseSprite";
        case ItemActionType::hide:
            return "hide";
        case ItemActionType::none:
            return "none";
    }
    return "unknown";
}

}  // namespace tidy
