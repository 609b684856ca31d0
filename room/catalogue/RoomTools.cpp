#include "room/catalogue/RoomTools.hpp"

namespace tidy {

std::array<ToolType, 3> room_tool_table(int room) {
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    if (room == 1 || room == 2)
        tools = {ToolType::brush, ToolType::duster, ToolType::sponge};
    else if (room >= 3 && room <= 11)
        tools = {ToolType::duster, ToolType::brush, ToolType::sponge};
    return tools;
}

}  // namespace tidy
