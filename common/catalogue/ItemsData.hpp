#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/catalogue/ItemData.hpp"

namespace tidy {

// Item records of one room, keyed by item name and enumerated in the order they
// were added: the room builds its items in that order.
class RoomMap {
public:
    using Entry = std::pair<std::string, ItemData>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Appends the record; a key already present is refused and nothing changes.
    bool add(std::string key, ItemData data);

    const ItemData* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    // Entry by position (0-based), in insertion order.
    const Entry& operator[](std::size_t index) const { return entries_.at(index); }

private:
    std::vector<Entry> entries_;
};

// Text form of a whole room, for the debug log.
std::string to_string(const RoomMap& map);

// The level catalogue. Class-level only; lives for the whole process.
class ItemsData {
public:
    ItemsData() = delete;

    static constexpr int kRoomSlots = 15;  // storage; rooms past the catalogue's stay empty

    // Rooms 1 to RoomsWithData() have records: the rooms of data/catalogue.json
    // under the assets folder, read on first use. 0 when the file is unusable.
    static int RoomsWithData();
    // Why the catalogue file could not be used, naming the file and the field;
    // empty once it was read.
    static const std::string& LoadProblem();
    // The catalogue's tool table of room (see room_tool_table).
    static std::array<ToolType, 3> ToolTable(int room);

    // Room n's map, 1 to 15; any other number gets an always-empty map.
    static const RoomMap& Room(int n);

    // The map chosen by the last valid Init; a separate empty map before that.
    static const RoomMap* ActiveRoom;

    // Builds room's records on its first call (rooms 1 to RoomsWithData(); others
    // are ignored) and points ActiveRoom at that room's map.
    static void Init(int room);
};

}  // namespace tidy
