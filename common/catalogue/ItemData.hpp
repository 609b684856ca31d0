#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalogue/ItemActionType.hpp"
#include "common/catalogue/ToolType.hpp"
#include "engine/Math.hpp"

namespace tidy {

// One record of the level catalogue: what one item of a room needs to be done.
class ItemData {
public:
    ItemData();

    ItemActionType ACTION;
    engine::Vec2 SCALE;
    float END_SCALE_FACTOR;
    std::string END_POS_ANCHOR;
    std::string START_POS_ANCHORS;  // ";"-separated, one is picked per play
    std::int32_t START_ROT;
    float END_ROT;  // -999: same as START_ROT
    ToolType TOOL;
    std::string ITEM_HOLDER;      // node that must exist for the item to be placed, and records it
    bool DESTROY_WITH_I_H;        // kept name: destroy with item holder (the placed item becomes its child)
    std::string ITEMS_LIST;       // ";"-separated prerequisites of the tap action; the item's DepnedentItemsList
    std::string END_POS_ANCHOR2;  // ";"-separated alternative end anchors, tried in order
    std::string PREFAB2;          // ";"-separated replacement resources, one per alternative end anchor
};

// One-line text form, for the debug log.
std::string to_string(const ItemData& data);

// The rotation the item ends at: END_ROT, or START_ROT where END_ROT is -999.
float end_rotation(const ItemData& data);

// A record's ';'-separated list split into its parts, empty parts kept.
std::vector<std::string> split_semicolons(std::string_view list);

// The name of an item's finished look: every "_A" replaced by "_B".
std::string swap_a_for_b(std::string_view name);

}  // namespace tidy
