/*
 * Checks the room tables against fixed expectations: which room is selected, how often a table is
 * built, what the records hold and which tools a room offers. Init selects a room and fills its
 * table on first use, and ActiveRoom points at the selected table. Both are static and shared by
 * the tests in the process, so the first test works only before any room has been selected and is
 * skipped otherwise. The later tests call Init themselves and hold in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/catalogue/ItemsData.hpp"
#include "common/catalogue/RoomTools.hpp"
#include "engine/Log.hpp"

namespace {

using namespace tidy;

using A = ItemActionType;
using T = ToolType;

// Reads the slots without calling Init, so asking does not itself build a room.
bool any_room_built() {
    for (int n = 1; n <= ItemsData::kRoomSlots; ++n)
        if (!ItemsData::Room(n).empty()) return true;
    return false;
}

// Leaves the last room with data selected, so tests that use this read through Room(n) and not
// through ActiveRoom.
void init_all_rooms() {
    for (int n = 1; n <= ItemsData::RoomsWithData(); ++n) ItemsData::Init(n);
}

// Must run before anything selects a room; skipped when another test got there first.
TEST(ItemsData, StartsOnSeparateEmptyMapAndIgnoresBadRoomsBeforeAnySelection) {
    if (any_room_built()) GTEST_SKIP() << "a room was selected earlier in this process";
    const RoomMap* initial = ItemsData::ActiveRoom;
    ASSERT_NE(initial, nullptr);
    EXPECT_TRUE(initial->empty());
    // Three kinds of bad number: 0 and 16 lie outside the storage, and 9 has a slot but no table
    // behind it.
    for (int n : {0, 9, 16}) {
        ItemsData::Init(n);
        EXPECT_EQ(ItemsData::ActiveRoom, initial) << n;
    }
    EXPECT_FALSE(any_room_built());
    // The starting map is an object of its own. Were it one of the slots, building that room would
    // change what ActiveRoom shows without a selection.
    for (int n = 1; n <= ItemsData::kRoomSlots; ++n) EXPECT_NE(ItemsData::ActiveRoom, &ItemsData::Room(n)) << n;
}

TEST(ItemsData, BadRoomNumbersLeaveSelectionAndStorageAlone) {
    // A valid selection first, so that a bad number which cleared or moved it would be noticed.
    ItemsData::Init(4);
    for (int n : {0, 9, 15, 16, -1}) {
        ItemsData::Init(n);
        EXPECT_EQ(ItemsData::ActiveRoom, &ItemsData::Room(4)) << n;
    }
    for (int n = 9; n <= ItemsData::kRoomSlots; ++n) EXPECT_TRUE(ItemsData::Room(n).empty()) << n;
    // Numbers without storage get an empty map instead of reaching past the array.
    EXPECT_TRUE(ItemsData::Room(0).empty());
    EXPECT_TRUE(ItemsData::Room(16).empty());
}

TEST(ItemsData, RoomIsBuiltOnceAndLogsOnlyForRoomOne) {
    engine::Log::clear();
    ItemsData::Init(1);
    const RoomMap& room1 = ItemsData::Room(1);
    ASSERT_EQ(room1.size(), 14u);
    // The address is kept to tell a reused table from a rebuilt one, which would have the same
    // size and contents.
    const ItemData* first = &room1[0].second;

    ItemsData::Init(1);
    EXPECT_EQ(room1.size(), 14u);
    EXPECT_EQ(&room1[0].second, first);  // same records, not rebuilt
    EXPECT_EQ(ItemsData::ActiveRoom, &room1);

    const auto& lines = engine::Log::lines();
    auto starts = [](const std::string& l) { return l.rfind("Active Room is:", 0) == 0; };
    // Two selections of room 1 give two header lines although the table was built once: the
    // logging goes with the selection, not with the building.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), starts), 2);
    EXPECT_TRUE(engine::Log::contains("Object19_A"));

    engine::Log::clear();
    // Room 2 may already be built by another test; the check holds either way, since its selection
    // logs no header.
    ItemsData::Init(2);
    EXPECT_FALSE(engine::Log::contains("Active Room is:"));
}

TEST(ItemsData, SwitchingRoomsKeepsEarlierRoom) {
    ItemsData::Init(3);
    const ItemData* room3First = &ItemsData::Room(3)[0].second;
    ItemsData::Init(5);
    EXPECT_EQ(ItemsData::ActiveRoom, &ItemsData::Room(5));
    EXPECT_EQ(ItemsData::ActiveRoom->size(), 32u);
    EXPECT_EQ(ItemsData::Room(3).size(), 24u);
    // Selecting room 5 must not move or rebuild room 3, because callers may still hold pointers to
    // its records.
    EXPECT_EQ(&ItemsData::Room(3)[0].second, room3First);
}

TEST(ItemsData, Room2EnumeratesInTableOrder) {
    ItemsData::Init(2);
    // Not sorted by name or number: Object63 stands between Object3 and Object4. Sorting the table
    // or changing it to an ordered map would break this.
    const std::vector<std::string> expected = {
        "Object1",    "Object2",    "Object3",    "Object63",   "Object4",    "Object5",    "Object6",    "Object7",
        "Object60",   "Object8",    "Object9",    "Object16_A", "Object17_A", "Object21_A", "Object22_A", "Object23_A",
        "Object24_A", "Object25_A", "Object64_A", "Object65_A", "Object18_A", "Object19_A", "Object20_A"};
    std::vector<std::string> keys;
    for (const auto& [key, data] : *ItemsData::ActiveRoom) keys.push_back(key);
    EXPECT_EQ(keys, expected);
}

TEST(ItemsData, RoomSizesAndActionCounts) {
    init_all_rooms();
    // Index 0 is room 1. The eight sizes add up to 234, the same as 63 + 59 + 88 + 24 for the
    // actions below.
    const std::array<std::size_t, 8> sizes = {14, 23, 24, 26, 32, 39, 36, 40};
    std::map<A, int> perAction;
    std::size_t total = 0;
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(ItemsData::Room(n).size(), sizes[n - 1]) << "room " << n;
        for (const auto& [key, data] : ItemsData::Room(n)) ++perAction[data.ACTION];
        total += ItemsData::Room(n).size();
    }
    EXPECT_EQ(total, 234u);
    const std::map<A, int> expected = {
        {A::moveAndChangeSprite, 63}, {A::dispose, 59}, {A::clean, 88}, {A::changeSprite, 24}};
    // Compares whole maps, so a record with an action outside these four fails the test as well.
    EXPECT_EQ(perAction, expected);
}

TEST(ItemsData, RecordsKeepTheirRegularities) {
    init_all_rooms();
    for (int n = 1; n <= 8; ++n) {
        for (const auto& [key, d] : ItemsData::Room(n)) {
            SCOPED_TRACE("room " + std::to_string(n) + " " + key);
            // The two actions that replace the picture. Their keys must end in _A, and no other
            // key may.
            const bool changes = d.ACTION == A::moveAndChangeSprite || d.ACTION == A::changeSprite;
            const bool endsInA = key.size() > 2 && key.ends_with("_A");
            EXPECT_TRUE(key.starts_with("Object"));
            EXPECT_EQ(key.find('*'), std::string::npos);
            EXPECT_EQ(endsInA, changes);
            EXPECT_FALSE(d.START_POS_ANCHORS.empty());
            if (d.ACTION == A::clean) {
                // An item to be cleaned names its tool and stays where it is, so it has no end
                // anchor. For the others the tool is none, and only disposed items lack an end
                // anchor.
                EXPECT_TRUE(d.TOOL == T::duster || d.TOOL == T::sponge || d.TOOL == T::brush);
                EXPECT_TRUE(d.END_POS_ANCHOR.empty());
            } else {
                EXPECT_EQ(d.TOOL, T::none);
                EXPECT_EQ(d.END_POS_ANCHOR.empty(), d.ACTION == A::dispose);
            }
            EXPECT_EQ(d.START_ROT, 0);
            // Holds for both forms in the tables: -999 falls back to the start rotation, which is
            // 0 here, and room 6 gives 0 outright.
            EXPECT_EQ(end_rotation(d), 0.0f);
            EXPECT_TRUE(d.ITEM_HOLDER.empty());
            EXPECT_FALSE(d.DESTROY_WITH_I_H);
            EXPECT_TRUE(d.ITEMS_LIST.empty());
            EXPECT_TRUE(d.END_POS_ANCHOR2.empty());
            EXPECT_TRUE(d.PREFAB2.empty());
        }
    }
}

// One expected row, chosen where a record differs from its neighbours. The scale and the end
// rotation are the raw table values, before end_rotation turns -999 into an angle.
struct UnusualRecord {
    int room;
    const char* key;
    A action;
    T tool;
    const char* start;
    const char* end;
    engine::Vec2 scale;
    float endScaleFactor;
    float endRot;
};

TEST(ItemsData, UnusualRecords) {
    init_all_rooms();
    // The start column is a single string even when it names several anchors, as in "A1;A2".
    const UnusualRecord cases[] = {
        {1, "Object2", A::clean, T::sponge, "A1;A2", "", {77, 77}, 1.0f, -999.0f},
        {1, "Object5", A::clean, T::duster, "A5", "", {60, 45}, 1.0f, -999.0f},
        {2, "Object18_A", A::changeSprite, T::none, "A18", "E50", {80, 80}, 1.0f, -999.0f},
        {2, "Object65_A", A::moveAndChangeSprite, T::none, "A65", "E65", {80, 80}, 0.7f, -999.0f},
        {3, "Object21_A", A::moveAndChangeSprite, T::none, "A27", "E27", {77, 77}, 1.0f, -999.0f},
        {4, "Object54", A::clean, T::brush, "A54", "", {40, 40}, 1.0f, -999.0f},
        {6, "Object37_A", A::moveAndChangeSprite, T::none, "A37", "E37", {70, 70}, 0.7f, 0.0f},
        {6, "Object14", A::dispose, T::none, "A14", "", {70, 70}, 1.0f, -999.0f},
        {7, "Object33_A", A::moveAndChangeSprite, T::none, "A33", "E33", {80, 80}, 0.6f, -999.0f},
        {8, "Object43_A", A::changeSprite, T::none, "A43", "E43", {70, 70}, 1.0f, -999.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("room ") + std::to_string(c.room) + " " + c.key);
        const ItemData* d = ItemsData::Room(c.room).find(c.key);
        // find returns null for an unknown key, so the test stops here before the fields are read.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ACTION, c.action);
        EXPECT_EQ(d->TOOL, c.tool);
        EXPECT_EQ(d->START_POS_ANCHORS, c.start);
        EXPECT_EQ(d->END_POS_ANCHOR, c.end);
        EXPECT_EQ(d->SCALE, c.scale);
        EXPECT_FLOAT_EQ(d->END_SCALE_FACTOR, c.endScaleFactor);
        EXPECT_EQ(d->END_ROT, c.endRot);
    }
    // Room 6 ends its move-and-change items at an explicit 0, nothing else does.
    for (int n = 1; n <= 8; ++n)
        for (const auto& [key, d] : ItemsData::Room(n))
            EXPECT_EQ(d.END_ROT, (n == 6 && d.ACTION == A::moveAndChangeSprite) ? 0.0f : -999.0f) << n << " " << key;
}

TEST(ItemsData, LastRecordOfEachRoom) {
    init_all_rooms();
    const char* last[] = {"Object19_A", "Object20_A", "Object29_A", "Object58_A",
                          "Object19",   "Object32",   "Object42_A", "Object43_A"};
    for (int n = 1; n <= 8; ++n) {
        const RoomMap& room = ItemsData::Room(n);
        // ASSERT, because on an empty room size() - 1 would wrap round to a huge index.
        ASSERT_FALSE(room.empty());
        EXPECT_EQ(room[room.size() - 1].first, last[n - 1]) << n;
    }
}

// A second add under the same key returns false and leaves the first record as it was: Object9
// keeps A9 and does not take A1. Object9 also stays ahead of Object1, in the order of adding.
TEST(RoomMap, KeepsInsertionOrderAndRefusesDuplicateKeys) {
    RoomMap map;
    ItemData a;
    a.START_POS_ANCHORS = "A9";
    ItemData b;
    b.START_POS_ANCHORS = "A1";
    EXPECT_TRUE(map.add("Object9", a));
    EXPECT_TRUE(map.add("Object1", b));
    EXPECT_FALSE(map.add("Object9", b));
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].first, "Object9");
    EXPECT_EQ(map.find("Object9")->START_POS_ANCHORS, "A9");
    EXPECT_EQ(map.find("Object2"), nullptr);
}

TEST(ItemData, DefaultsAndEndRotation) {
    ItemData d;
    EXPECT_EQ(d.ACTION, A::rotate);
    EXPECT_EQ(d.SCALE, engine::Vec2(45, 45));
    EXPECT_EQ(d.END_SCALE_FACTOR, 1.0f);
    EXPECT_EQ(d.START_ROT, 0);
    EXPECT_EQ(d.END_ROT, -999.0f);
    EXPECT_EQ(d.TOOL, T::none);
    EXPECT_FALSE(d.DESTROY_WITH_I_H);
    EXPECT_TRUE(d.END_POS_ANCHOR.empty() && d.START_POS_ANCHORS.empty() && d.ITEM_HOLDER.empty() &&
                d.ITEMS_LIST.empty() && d.END_POS_ANCHOR2.empty() && d.PREFAB2.empty());

    d.START_ROT = 30;
    EXPECT_EQ(end_rotation(d), 30.0f);  // -999 follows the start rotation
    // Zero is a real angle and not a sign for "unset", so it wins over the start rotation of 30.
    d.END_ROT = 0;
    EXPECT_EQ(end_rotation(d), 0.0f);
}

// The casts make values that no enumerator has, one above the range and one below; to_string must
// answer for them rather than index past its names.
TEST(EnumNames, OutOfRangeValuesAreNamedUnknown) {
    EXPECT_EQ(to_string(T::fishman), "fishman");
    EXPECT_EQ(to_string(A::moveAndChangeSprite), "moveAndChangeSprite");
    EXPECT_EQ(to_string(static_cast<T>(42)), "unknown");
    EXPECT_EQ(to_string(static_cast<A>(-1)), "unknown");
}

struct ToolCase {
    int room;
    std::array<T, 3> tools;
};

class RoomToolTable : public ::testing::TestWithParam<ToolCase> {};

// The order of the three slots matters, since whole arrays are compared and two of the tables
// differ only in order.
TEST_P(RoomToolTable, SlotsServeTheRoomsTools) { EXPECT_EQ(room_tool_table(GetParam().room), GetParam().tools); }

// Rooms 1 and 2 begin with the brush; from room 3 on the first two slots change places.
constexpr std::array<T, 3> kFirstRooms{T::brush, T::duster, T::sponge};
constexpr std::array<T, 3> kLaterRooms{T::duster, T::brush, T::sponge};
constexpr std::array<T, 3> kNoTools{T::none, T::none, T::none};

// Tests both sides of the borders: 2 and 3, where the order changes, and 11 and 12, where the
// tools end. Zero and negative rooms get three times none.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomToolTable,
                         ::testing::Values(ToolCase{1, kFirstRooms}, ToolCase{2, kFirstRooms}, ToolCase{3, kLaterRooms},
                                           ToolCase{8, kLaterRooms}, ToolCase{11, kLaterRooms}, ToolCase{0, kNoTools},
                                           ToolCase{-2, kNoTools}, ToolCase{12, kNoTools}, ToolCase{15, kNoTools}));

}  // namespace
