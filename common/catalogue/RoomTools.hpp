#pragma once
#include <array>

#include "common/catalogue/ToolType.hpp"

namespace tidy {

// Which catalogue tool each of a room's three tool slots serves; entry k-1 is slot k.
std::array<ToolType, 3> room_tool_table(int room);

}  // namespace tidy
