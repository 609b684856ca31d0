#pragma once
#include "room/catalogue/ItemsData.hpp"

namespace tidy {

// Appends the records of room (1 to 8) to map in table order; other rooms add nothing.
void fill_room(int room, RoomMap& map);

}  // namespace tidy
