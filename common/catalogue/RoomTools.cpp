/*
 * Forwards the tool slot lookup to ItemsData, which holds the catalogue.
 */
#include "common/catalogue/RoomTools.hpp"

#include "common/catalogue/ItemsData.hpp"

namespace tidy {

std::array<ToolType, 3> room_tool_table(int room) { return ItemsData::ToolTable(room); }

}  // namespace tidy
