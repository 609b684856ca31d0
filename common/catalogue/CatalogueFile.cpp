/*
 * Turns the JSON of the level catalogue into room records and tool tables, and refuses whatever it
 * doesn't recognise. parse walks the document from the top, and a Where goes along with each
 * value, holding the path to it, so that a check deep inside can name the exact field. The helpers
 * check one thing each and throw on a fault, so the first fault abandons the whole document. read
 * puts the file loading in front of this; tools answers lookups on the finished result.
 */
#include "common/catalogue/CatalogueFile.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>

#include "common/catalogue/ItemsData.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"

namespace tidy {
namespace {

using nlohmann::json;

// The path to one value, extended by / for a field and [] for a place in a list: top / "rooms",
// then [1], then / "items" gives rooms[1].items. The file name is held by reference, so a Where
// must not outlive the string given to parse.
struct Where {
    const std::string& file;
    std::string field;

    Where operator/(const std::string& name) const { return {file, field.empty() ? name : field + "." + name}; }
    Where operator[](std::size_t i) const { return {file, field + "[" + std::to_string(i) + "]"}; }
    [[noreturn]] void fail(const std::string& what) const {
        throw engine::LoadError(file + ": " + (field.empty() ? "" : field + ": ") + what);
    }
};

// Every value from 0 to E::none, by its name.
template <class E>
E enum_value(const json& v, const Where& at) {
    // Counts on none being the last enumerator, with values running from 0 without gaps.
    const int count = static_cast<int>(E::none) + 1;
    std::string names;
    if (v.is_string()) {
        for (int i = 0; i < count; ++i)
            if (to_string(static_cast<E>(i)) == v.get_ref<const std::string&>()) return static_cast<E>(i);
    }
    // Reached for a value that is no text as well as for an unknown name; the message lists what
    // is accepted.
    for (int i = 0; i < count; ++i) names += (i ? ", " : "") + std::string(to_string(static_cast<E>(i)));
    at.fail("expected one of " + names);
}

// Stream output drops trailing zeros: 0.01 stays 0.01, where std::to_string would give 0.010000.
std::string plain_number(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// Each number within what makes sense for its field: a slip such as a scale of
// -2147483649 is named where it is, instead of a room that cannot be played.
float number(const json& v, const Where& at, double lo, double hi) {
    if (!v.is_number()) at.fail("expected a number");
    const double d = v.get<double>();
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(d >= lo && d <= hi))
        at.fail("expected a number from " + plain_number(lo) + " to " + plain_number(hi) + ", got " +
                engine::escape(v.dump(), 40));
    return static_cast<float>(d);
}

std::string text(const json& v, const Where& at) {
    if (!v.is_string()) at.fail("expected a text");
    return v.get<std::string>();
}

int whole(const json& v, const Where& at, int lo, int hi) {
    // The JSON parser stores non-negative whole numbers as unsigned and negative ones as signed,
    // so each is compared in its own type; a huge unsigned value would turn negative in a signed
    // test. The max calls keep a negative bound from wrapping: for -360 to 360 the lower bound
    // becomes 0 here, and 90 passes. A number written as 90.0 is a float and is refused.
    const bool fits = v.is_number_unsigned()  ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::max(hi, 0)) &&
                                                    v.get<std::uint64_t>() >= static_cast<std::uint64_t>(std::max(lo, 0))
                      : v.is_number_integer() ? v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi
                                              : false;
    if (!fits)
        at.fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                engine::escape(v.dump(), 40));
    return static_cast<int>(v.get<std::int64_t>());
}

// The presence test must come first, since indexing a const object by a missing name is undefined.
// The result refers into object and lives no longer than it.
const json& list(const json& object, const char* name, const Where& at) {
    if (!object.contains(name) || !object[name].is_array()) (at / name).fail("expected a list");
    return object[name];
}

// Without this a misspelt optional field would be ignored and its value lost without a word.
void only_fields(const json& object, std::initializer_list<const char*> allowed, const Where& at) {
    for (const auto& [name, value] : object.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || name == a;
        if (!known) (at / name).fail("not a field here");
    }
}

// Item names become resource paths and the generators' file names.
bool plain_key(const std::string& key) {
    // A '*' is refused in front but accepted further on. The empty test goes first because front()
    // needs at least one character.
    if (key.empty() || key.front() == '*') return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '*')) return false;
    return true;
}

// The size of an item against its picture, as the generators place it (40 to 140).
constexpr double kScaleMin = 0.01;
constexpr double kScaleMax = 1000;

// Starts from ItemData's defaults and overwrites the fields that are present. The caller has
// already checked that j is an object with a valid key, which is why key is passed over here.
ItemData record(const json& j, const Where& at) {
    ItemData d;
    for (const auto& [name, v] : j.items()) {
        const Where f = at / name;
        if (name == "key")
            continue;
        else if (name == "ACTION")
            d.ACTION = enum_value<ItemActionType>(v, f);
        else if (name == "SCALE") {
            if (v.is_number()) {
                const float n = number(v, f, kScaleMin, kScaleMax);
                d.SCALE = {n, n};
            } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
                // Each half is checked under its own index, so a bad second number is reported as
                // SCALE[1].
                d.SCALE = {number(v[0], f[0], kScaleMin, kScaleMax), number(v[1], f[1], kScaleMin, kScaleMax)};
            } else {
                f.fail("expected a number or [x, y]");
            }
        } else if (name == "END_SCALE_FACTOR")
            d.END_SCALE_FACTOR = number(v, f, 0.01, 100);
        else if (name == "END_POS_ANCHOR")
            d.END_POS_ANCHOR = text(v, f);
        else if (name == "START_POS_ANCHORS")
            d.START_POS_ANCHORS = text(v, f);
        else if (name == "START_ROT")
            d.START_ROT = whole(v, f, -360, 360);
        else if (name == "END_ROT")
            d.END_ROT = number(v, f, -360, 360);
        else if (name == "TOOL")
            d.TOOL = enum_value<ToolType>(v, f);
        else if (name == "ITEM_HOLDER")
            d.ITEM_HOLDER = text(v, f);
        else if (name == "DESTROY_WITH_I_H") {
            if (!v.is_boolean()) f.fail("expected true or false");
            d.DESTROY_WITH_I_H = v.get<bool>();
        } else if (name == "ITEMS_LIST")
            d.ITEMS_LIST = text(v, f);
        else if (name == "END_POS_ANCHOR2")
            d.END_POS_ANCHOR2 = text(v, f);
        else if (name == "PREFAB2")
            d.PREFAB2 = text(v, f);
        else
            f.fail("not a field of an item record");
    }
    return d;
}

}  // namespace

CatalogueFile CatalogueFile::parse(const json& doc, const std::string& file) {
    const Where top{file, ""};
    if (!doc.is_object()) top.fail("expected an object with \"rooms\" and \"tool_tables\"");
    only_fields(doc, {"comment", "rooms", "tool_tables"}, top);
    CatalogueFile out;

    const json& rooms = list(doc, "rooms", top);
    // ItemsData::Init indexes its fixed array by the room numbers of this file, so a longer list
    // must not get through.
    if (rooms.size() > static_cast<std::size_t>(ItemsData::kRoomSlots))
        (top / "rooms").fail("more than " + std::to_string(ItemsData::kRoomSlots) + " rooms");
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Where at = (top / "rooms")[i];
        const json& room = rooms[i];
        if (!room.is_object()) at.fail("expected an object with \"room\" and \"items\"");
        only_fields(room, {"room", "items"}, at);
        const std::string number = std::to_string(i + 1);
        // Rooms are stored by their place in the list, so the written number has to agree with it:
        // the second entry, i = 1, must say 2. A gap or a swap is an error, not a reordering.
        if (!room.contains("room") || !room["room"].is_number_integer() ||
            room["room"].get<std::int64_t>() != static_cast<std::int64_t>(i + 1))
            (at / "room").fail("expected " + number + ": rooms are numbered from 1, in order");
        const json& items = list(room, "items", at);
        if (items.empty()) (at / "items").fail("a room needs at least one item");
        std::vector<Record> records;
        // RoomMap::add drops a repeated key without an error, so duplicates are caught here, room
        // by room; two rooms may share a key.
        std::set<std::string> keys;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const Where item = (at / "items")[k];
            if (!items[k].is_object()) item.fail("expected an object");
            if (!items[k].contains("key") || !items[k]["key"].is_string() ||
                !plain_key(items[k]["key"].get<std::string>()))
                (item / "key").fail("expected the item's name (letters, digits, '_' and '*')");
            std::string key = items[k]["key"].get<std::string>();
            if (!keys.insert(key).second) (item / "key").fail("\"" + key + "\" is already in room " + number);
            // Errors name the record by its key as well as its place.
            const Where named{item.file, item.field + " (" + key + ")"};
            records.emplace_back(key, record(items[k], named));
        }
        out.rooms.push_back(std::move(records));
    }

    const json& tables = list(doc, "tool_tables", top);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const Where at = (top / "tool_tables")[i];
        const json& t = tables[i];
        if (!t.is_object()) at.fail("expected an object with \"first\", \"last\" and \"slots\"");
        only_fields(t, {"first", "last", "slots"}, at);
        ToolTable table;
        if (!t.contains("first") || !t.contains("last")) at.fail("expected room numbers \"first\" and \"last\"");
        table.first = whole(t["first"], at / "first", 1, ItemsData::kRoomSlots);
        table.last = whole(t["last"], at / "last", 1, ItemsData::kRoomSlots);
        // Equal numbers are fine: first 3 and last 3 cover room 3 alone. Ranges are not compared
        // between tables, so where two overlap the earlier one in the file decides, and a room in
        // a gap gets none.
        if (table.first > table.last) (at / "last").fail("expected a room number not below \"first\"");
        if (!t.contains("slots") || !t["slots"].is_array() || t["slots"].size() != 3)
            (at / "slots").fail("expected the tools of the three slots");
        for (std::size_t s = 0; s < 3; ++s) table.slots[s] = enum_value<ToolType>(t["slots"][s], (at / "slots")[s]);
        out.tool_tables.push_back(table);
    }
    return out;
}

// The temporary file name lives until parse returns, as long as the Where objects that refer to
// it.
CatalogueFile CatalogueFile::read(const std::filesystem::path& path) {
    return parse(engine::read_json_file(path), path.string());
}

std::array<ToolType, 3> CatalogueFile::tools(int room) const {
    for (const ToolTable& t : tool_tables)
        if (room >= t.first && room <= t.last) return t.slots;
    return {ToolType::none, ToolType::none, ToolType::none};
}

}  // namespace tidy
