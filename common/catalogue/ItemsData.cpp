#include "common/catalogue/ItemsData.hpp"

#include <array>
#include <sstream>

#include "common/catalogue/CatalogueFile.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace tidy {

bool RoomMap::add(std::string key, ItemData data) {
    if (contains(key)) return false;
    entries_.emplace_back(std::move(key), std::move(data));
    return true;
}

const ItemData* RoomMap::find(std::string_view key) const {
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

// Built on first use, so that no other static's start-up can see them unbuilt.
std::array<RoomMap, ItemsData::kRoomSlots>& rooms() {
    static std::array<RoomMap, ItemsData::kRoomSlots> r;
    return r;
}
const RoomMap& no_room() {
    static const RoomMap r;
    return r;
}
// Never written; its address is a constant, so ActiveRoom is set before any start-up code runs.
const RoomMap g_initialRoom;

struct Loaded {
    bool read = false;
    std::filesystem::path root;  // the assets folder it was read from
    std::string problem;
    CatalogueFile file;
};

// Read on first use, and again only if the assets folder changes (tests point
// it elsewhere); a broken file is reported once. Rooms already built keep
// their records.
const Loaded& loaded() {
    static Loaded l;
    const std::filesystem::path& root = engine::Resources::root();
    if (l.read && l.root == root) return l;
    l = Loaded{};
    l.read = true;
    l.root = root;
    try {
        l.file = CatalogueFile::read(root / "data" / "catalogue.json");
    } catch (const std::exception& e) {
        l.problem = std::string("catalogue: ") + e.what();
        engine::Log::line(l.problem);
    }
    return l;
}

}  // namespace

int ItemsData::RoomsWithData() { return static_cast<int>(loaded().file.rooms.size()); }

const std::string& ItemsData::LoadProblem() { return loaded().problem; }

std::array<ToolType, 3> ItemsData::ToolTable(int room) { return loaded().file.tools(room); }

constinit const RoomMap* ItemsData::ActiveRoom = &g_initialRoom;

const RoomMap& ItemsData::Room(int n) {
    if (n < 1 || n > kRoomSlots) return no_room();
    return rooms()[static_cast<std::size_t>(n - 1)];
}

void ItemsData::Init(int room) {
    if (room < 1 || room > RoomsWithData()) return;
    RoomMap& map = rooms()[static_cast<std::size_t>(room - 1)];
    if (map.empty())
        for (const auto& [key, data] : loaded().file.rooms[static_cast<std::size_t>(room - 1)]) map.add(key, data);
    ActiveRoom = &map;
    if (room == 1) engine::Log::line("Active Room is: " + to_string(map));
}

}  // namespace tidy
