/*
 * Holds the item records of the rooms, one RoomMap per room, filled on first use. Init fills a
 * room's map if it is still empty and points ActiveRoom at it; Room reads any map without filling
 * it.
 */
#include "room/catalogue/ItemsData.hpp"

#include <array>
#include <sstream>

#include "engine/Log.hpp"
#include "room/catalogue/ItemsDataTables.hpp"

namespace tidy {

bool RoomMap::add(std::string key, ItemData data) {
    // The first record under a key stays; a duplicate is refused, not merged.
    if (contains(key)) return false;
    entries_.emplace_back(std::move(key), std::move(data));
    return true;
}

const ItemData* RoomMap::find(std::string_view key) const {
    // A linear search in the order the records were added.
    for (const auto& [k, data] : entries_)
        if (k == key) return &data;
    return nullptr;
}

std::string to_string(const RoomMap& map) {
    std::ostringstream out;
    out << '{';
    bool first = true;
    for (const auto& [key, data] : map) {
        out << (first ? "" : ", ") << key << ": [" << to_string(data) << ']';
        first = false;
    }
    out << '}';
    return out.str();
}

namespace {

// Constant-initialised so that no other static's start-up can see them unbuilt.
constinit std::array<RoomMap, ItemsData::kRoomSlots> g_rooms{};
// ActiveRoom points here until the first Init, so it can be read before that as an empty room.
constinit RoomMap g_initialRoom{};
constinit const RoomMap g_noRoom{};

}  // namespace

constinit const RoomMap* ItemsData::ActiveRoom = &g_initialRoom;

const RoomMap& ItemsData::Room(int n) {
    // Rooms count from 1, so room 1 is slot 0. Other numbers get the shared empty map.
    if (n < 1 || n > kRoomSlots) return g_noRoom;
    return g_rooms[static_cast<std::size_t>(n - 1)];
}

void ItemsData::Init(int room) {
    // An invalid room leaves ActiveRoom on the room before.
    if (room < 1 || room > kRoomsWithData) return;
    RoomMap& map = g_rooms[static_cast<std::size_t>(room - 1)];
    if (map.empty()) fill_room(room, map);
    ActiveRoom = &map;
    if (room == 1) engine::Log::line("Active Room is: " + to_string(map));
}

}  // namespace tidy
