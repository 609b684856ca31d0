#pragma once
#include "room/ItemsData.hpp"

namespace catalogue {

// Appends the records of room (1 to 8) to map in table order; other rooms add nothing.
void fill_room(int room, RoomMap& map);

}  // namespace catalogue
