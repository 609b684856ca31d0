#pragma once
// The level catalogue as written in assets/data/catalogue.json, its only copy
// (the content generators read the same file through tools/catalogue.py):
//   {"tool_tables": [{"first": 1, "last": 2, "slots": ["brush", "duster", "sponge"]}, ...],
//    "rooms": [{"room": 1, "items": [{"key": "Object2", "ACTION": "clean", "TOOL": "sponge",
//                                     "START_POS_ANCHORS": "A1;A2", "SCALE": 77}, ...]}, ...]}
// Rooms are numbered from 1 in order. A record names the fields of ItemData it
// sets; the others keep their defaults. A SCALE of one number n is (n, n).
// More rooms than ItemsData has storage for are refused.
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/catalogue/ItemData.hpp"
#include "common/catalogue/ToolType.hpp"

namespace tidy {

class CatalogueFile {
public:
    using Record = std::pair<std::string, ItemData>;  // item key, record

    struct ToolTable {
        int first = 0;
        int last = 0;
        std::array<ToolType, 3> slots{};
    };

    std::vector<std::vector<Record>> rooms;  // room n at n - 1, records in table order
    std::vector<ToolTable> tool_tables;

    // Throws engine::LoadError "<file>: <field>: <what is wrong>", e.g.
    // "data/catalogue.json: rooms[1].items[4].SCALE: expected a number or [x, y]".
    static CatalogueFile parse(const nlohmann::json& doc, const std::string& file);
    // Reads and parses the file at path; throws engine::LoadError naming it.
    static CatalogueFile read(const std::filesystem::path& path);

    // The slots' tools of the first table that covers room; none for all three if no table does.
    std::array<ToolType, 3> tools(int room) const;
};

}  // namespace tidy
