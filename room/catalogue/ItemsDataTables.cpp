// Level design of rooms 1 to 8: one row per item, in the order the room builds them.
#include <span>
#include <utility>

#include "room/catalogue/ItemsDataTables.hpp"

namespace tidy {
namespace {

using A = ItemActionType;
using T = ToolType;

// A flat form of one item that a constexpr table can hold: text as pointers to literals, numbers
// as floats. ItemData cannot be stored that way, since its constructor is not constexpr. Rows are
// filled by position, so swapping two members of the same type, such as start and end, would still
// compile and quietly exchange their values in every row. ItemData fields without a member here,
// such as START_ROT and ITEM_HOLDER, keep the defaults of its constructor.
struct Row {
    // Must be unique within its table, because RoomMap::add refuses a key it already holds and the
    // later row would be lost. Different tables may reuse a key: Object1 stands in rooms 2 to 8,
    // with values of its own in each. The rows whose action changes the sprite have keys ending in
    // _A, which swap_a_for_b turns into the finished name, Object21_A into Object21_B.
    const char* key;
    A action;
    // Goes with the action: in these tables a clean row names sponge, duster or brush, and a row
    // with another action has none.
    T tool;
    // May list several anchors: "A1;A2" for Object2 in kRoom1 comes out of split_semicolons as A1
    // and A2. The anchor's number usually matches the key's, but nothing derives one from the
    // other, so both have to be written out.
    const char* start;  // START_POS_ANCHORS
    // Empty for clean and dispose rows, filled in for moveAndChangeSprite and changeSprite rows.
    // Write "" where there is no end anchor, not a null pointer: fill_room assigns this to a
    // std::string, which reads characters up to the terminating zero.
    const char* end;    // END_POS_ANCHOR
    // Both axes must be given, unlike in the JSON form, where one number serves for both. Object5
    // of kRoom1 is the one row here whose axes differ, 60 by 45.
    float scaleX, scaleY;
    // 1 in nearly all rows. The exceptions are Object65_A in room 2 and Object37_A and Object38_A
    // in room 6 with 0.7, and Object33_A and Object34_A in room 7 with 0.6.
    float endScaleFactor;
    // The value -999 means that the item ends at its start rotation, as end_rotation resolves it.
    // It has to be written in each row: a value left out at the end of a row would become 0, which
    // is a real angle and not the marker.
    float endRot;
};

// key, action, tool, start anchors, end anchor, scale x, scale y, end scale factor, end rotation
constexpr Row kRoom1[] = {
    {"Object2", A::clean, T::sponge, "A1;A2", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object3", A::clean, T::duster, "A3", "", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object4", A::clean, T::duster, "A4", "", 64.0f, 64.0f, 1.0f, -999.0f},
    {"Object5", A::clean, T::duster, "A5", "", 60.0f, 45.0f, 1.0f, -999.0f},
    {"Object6", A::clean, T::brush, "A6", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object7", A::clean, T::sponge, "A7", "", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object8", A::clean, T::brush, "A8", "", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object9", A::dispose, T::none, "A9", "", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object10", A::dispose, T::none, "A10", "", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object11_A", A::moveAndChangeSprite, T::none, "A11", "E11", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object16_A", A::changeSprite, T::none, "A16", "E16", 63.0f, 63.0f, 1.0f, -999.0f},
    {"Object17_A", A::changeSprite, T::none, "A17", "E17", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object18_A", A::changeSprite, T::none, "A18", "E18", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object19_A", A::moveAndChangeSprite, T::none, "A19", "E19", 70.0f, 70.0f, 1.0f, -999.0f},
};

// Has 23 rows. The order is that of play data, not of the key numbers: Object63 follows Object3,
// and Object18_A to Object20_A come last. Object18_A ends at E50 while its start is A18, so an end
// anchor cannot be worked out from the key. Object8 has a scale of 140, the largest in these
// tables, and Object65_A is the row with an end scale factor other than 1.
constexpr Row kRoom2[] = {
    {"Object1", A::clean, T::sponge, "A1", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object2", A::clean, T::sponge, "A2", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object3", A::clean, T::duster, "A3", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object63", A::clean, T::duster, "A63", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object4", A::clean, T::duster, "A4", "", 72.0f, 72.0f, 1.0f, -999.0f},
    {"Object5", A::clean, T::brush, "A5", "", 72.0f, 72.0f, 1.0f, -999.0f},
    {"Object6", A::clean, T::duster, "A6", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object7", A::clean, T::brush, "A7", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object60", A::clean, T::brush, "A60", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object8", A::dispose, T::none, "A8", "", 140.0f, 140.0f, 1.0f, -999.0f},
    {"Object9", A::dispose, T::none, "A9", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object16_A", A::moveAndChangeSprite, T::none, "A16", "E16", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object17_A", A::moveAndChangeSprite, T::none, "A17", "E17", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object21_A", A::moveAndChangeSprite, T::none, "A21", "E21", 72.0f, 72.0f, 1.0f, -999.0f},
    {"Object22_A", A::moveAndChangeSprite, T::none, "A22", "E22", 72.0f, 72.0f, 1.0f, -999.0f},
    {"Object23_A", A::moveAndChangeSprite, T::none, "A23", "E23", 72.0f, 72.0f, 1.0f, -999.0f},
    {"Object24_A", A::moveAndChangeSprite, T::none, "A24", "E24", 72.0f, 72.0f, 1.0f, -999.0f},
    {"Object25_A", A::moveAndChangeSprite, T::none, "A25", "E25", 72.0f, 72.0f, 1.0f, -999.0f},
    {"Object64_A", A::moveAndChangeSprite, T::none, "A64", "E64", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object65_A", A::moveAndChangeSprite, T::none, "A65", "E65", 80.0f, 80.0f, 0.7f, -999.0f},
    {"Object18_A", A::changeSprite, T::none, "A18", "E50", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object19_A", A::moveAndChangeSprite, T::none, "A19", "E19", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object20_A", A::changeSprite, T::none, "A20", "E20", 72.0f, 72.0f, 1.0f, -999.0f},
};

// Has 24 rows: nine to clean, two to dispose of, and thirteen that change sprite. Object21_A uses
// A27 and E27, so here too the anchors must be read from the row and not from the key; there is no
// Object27 in this table that would share them. The scale is 77 up to Object24_A and 80 from
// Object25_A on.
constexpr Row kRoom3[] = {
    {"Object1", A::clean, T::sponge, "A1", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object2", A::clean, T::sponge, "A2", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object3", A::clean, T::sponge, "A3", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object5", A::clean, T::brush, "A5", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object6", A::clean, T::duster, "A6", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object7", A::clean, T::brush, "A7", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object8", A::clean, T::brush, "A8", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object9", A::clean, T::brush, "A9", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object12", A::clean, T::duster, "A12", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object10", A::dispose, T::none, "A10", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object11", A::dispose, T::none, "A11", "", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object16_A", A::moveAndChangeSprite, T::none, "A16", "E16", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object17_A", A::moveAndChangeSprite, T::none, "A17", "E17", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object18_A", A::moveAndChangeSprite, T::none, "A18", "E18", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object19_A", A::moveAndChangeSprite, T::none, "A19", "E19", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object20_A", A::moveAndChangeSprite, T::none, "A20", "E20", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object21_A", A::moveAndChangeSprite, T::none, "A27", "E27", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object22_A", A::moveAndChangeSprite, T::none, "A22", "E22", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object23_A", A::moveAndChangeSprite, T::none, "A23", "E23", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object24_A", A::moveAndChangeSprite, T::none, "A24", "E24", 77.0f, 77.0f, 1.0f, -999.0f},
    {"Object25_A", A::moveAndChangeSprite, T::none, "A25", "E25", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object26_A", A::moveAndChangeSprite, T::none, "A26", "E26", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object28_A", A::changeSprite, T::none, "A28", "E28", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object29_A", A::moveAndChangeSprite, T::none, "A29", "E29", 80.0f, 80.0f, 1.0f, -999.0f},
};

// Has 26 rows, of which twelve are to be disposed of, six cleaned, and eight change sprite. The
// dispose rows are one block, though their keys run from Object12 to Object53 and then from
// Object3 to Object9. Object54 has a scale of 40, the smallest in these tables. Object58_A stays
// with changeSprite while the seven _A rows before it use moveAndChangeSprite.
constexpr Row kRoom4[] = {
    {"Object1", A::clean, T::sponge, "A1", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object2", A::clean, T::duster, "A2", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object6", A::clean, T::duster, "A6", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object52", A::clean, T::brush, "A52", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object54", A::clean, T::brush, "A54", "", 40.0f, 40.0f, 1.0f, -999.0f},
    {"Object55", A::clean, T::duster, "A55", "", 60.0f, 60.0f, 1.0f, -999.0f},
    {"Object12", A::dispose, T::none, "A12", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object13", A::dispose, T::none, "A13", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object14", A::dispose, T::none, "A14", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object15", A::dispose, T::none, "A15", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object51", A::dispose, T::none, "A51", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object53", A::dispose, T::none, "A53", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object3", A::dispose, T::none, "A3", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object4", A::dispose, T::none, "A4", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object5", A::dispose, T::none, "A5", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object7", A::dispose, T::none, "A7", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object8", A::dispose, T::none, "A8", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object9", A::dispose, T::none, "A9", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object16_A", A::moveAndChangeSprite, T::none, "A16", "E16", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object17_A", A::moveAndChangeSprite, T::none, "A17", "E17", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object18_A", A::moveAndChangeSprite, T::none, "A18", "E18", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object19_A", A::moveAndChangeSprite, T::none, "A19", "E19", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object20_A", A::moveAndChangeSprite, T::none, "A20", "E20", 75.0f, 75.0f, 1.0f, -999.0f},
    {"Object56_A", A::moveAndChangeSprite, T::none, "A56", "E56", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object57_A", A::moveAndChangeSprite, T::none, "A57", "E57", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object58_A", A::changeSprite, T::none, "A58", "E58", 80.0f, 80.0f, 1.0f, -999.0f},
};

// Has 32 rows. Unlike in rooms 1 to 4, the dispose rows stand at the end, after the ones that
// change sprite, and so they are also added to the map last. Eight of the thirteen _A rows use
// changeSprite; they carry an end anchor as well, for example A29 and E29 for Object29_A. The
// scale is 80 except for Object33_A and Object34_A, which have 70.
constexpr Row kRoom5[] = {
    {"Object1", A::clean, T::sponge, "A1", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object2", A::clean, T::brush, "A2", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object3", A::clean, T::duster, "A3", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object4", A::clean, T::duster, "A4", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object5", A::clean, T::duster, "A5", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object6", A::clean, T::brush, "A6", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object7", A::clean, T::brush, "A7", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object8", A::clean, T::brush, "A8", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object9", A::clean, T::brush, "A9", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object16", A::clean, T::duster, "A16", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object18", A::clean, T::sponge, "A18", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object25_A", A::moveAndChangeSprite, T::none, "A25", "E25", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object26_A", A::moveAndChangeSprite, T::none, "A26", "E26", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object27_A", A::moveAndChangeSprite, T::none, "A27", "E27", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object28_A", A::moveAndChangeSprite, T::none, "A28", "E28", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object29_A", A::changeSprite, T::none, "A29", "E29", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object30_A", A::moveAndChangeSprite, T::none, "A30", "E30", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object31_A", A::changeSprite, T::none, "A31", "E31", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object21_A", A::changeSprite, T::none, "A21", "E21", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object22_A", A::changeSprite, T::none, "A22", "E22", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object23_A", A::changeSprite, T::none, "A23", "E23", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object32_A", A::changeSprite, T::none, "A32", "E32", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object33_A", A::changeSprite, T::none, "A33", "E33", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object34_A", A::changeSprite, T::none, "A34", "E34", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object10", A::dispose, T::none, "A10", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object11", A::dispose, T::none, "A11", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object12", A::dispose, T::none, "A12", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object13", A::dispose, T::none, "A13", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object14", A::dispose, T::none, "A14", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object15", A::dispose, T::none, "A15", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object17", A::dispose, T::none, "A17", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object19", A::dispose, T::none, "A19", "", 80.0f, 80.0f, 1.0f, -999.0f},
};

// Has 39 rows, and is the one table that sets an end rotation: its seven _A rows have 0 where the
// others have -999. fill_room never sets START_ROT, which stays at its default of 0, so
// end_rotation gives 0 for both spellings. They would part only if a start rotation were added:
// with START_ROT 90, a row with -999 would end at 90 and a row with 0 would still end at 0. No row
// here uses changeSprite; fourteen are cleaned and eighteen disposed of.
constexpr Row kRoom6[] = {
    {"Object1", A::clean, T::duster, "A1", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object2", A::clean, T::duster, "A2", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object3", A::clean, T::duster, "A3", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object4", A::clean, T::duster, "A4", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object5", A::clean, T::brush, "A5", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object6", A::clean, T::brush, "A6", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object7", A::clean, T::brush, "A7", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object8", A::clean, T::brush, "A8", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object9", A::clean, T::brush, "A9", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object10", A::clean, T::duster, "A10", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object11", A::clean, T::sponge, "A11", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object12", A::clean, T::sponge, "A12", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object13", A::clean, T::sponge, "A13", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object29", A::clean, T::duster, "A29", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object33_A", A::moveAndChangeSprite, T::none, "A33", "E33", 70.0f, 70.0f, 1.0f, 0.0f},
    {"Object34_A", A::moveAndChangeSprite, T::none, "A34", "E34", 70.0f, 70.0f, 1.0f, 0.0f},
    {"Object35_A", A::moveAndChangeSprite, T::none, "A35", "E35", 80.0f, 80.0f, 1.0f, 0.0f},
    {"Object36_A", A::moveAndChangeSprite, T::none, "A36", "E36", 70.0f, 70.0f, 1.0f, 0.0f},
    {"Object37_A", A::moveAndChangeSprite, T::none, "A37", "E37", 70.0f, 70.0f, 0.7f, 0.0f},
    {"Object38_A", A::moveAndChangeSprite, T::none, "A38", "E38", 70.0f, 70.0f, 0.7f, 0.0f},
    {"Object39_A", A::moveAndChangeSprite, T::none, "A39", "E39", 70.0f, 70.0f, 1.0f, 0.0f},
    {"Object14", A::dispose, T::none, "A14", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object15", A::dispose, T::none, "A15", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object16", A::dispose, T::none, "A16", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object17", A::dispose, T::none, "A17", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object18", A::dispose, T::none, "A18", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object19", A::dispose, T::none, "A19", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object20", A::dispose, T::none, "A20", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object21", A::dispose, T::none, "A21", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object22", A::dispose, T::none, "A22", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object23", A::dispose, T::none, "A23", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object24", A::dispose, T::none, "A24", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object25", A::dispose, T::none, "A25", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object26", A::dispose, T::none, "A26", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object27", A::dispose, T::none, "A27", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object28", A::dispose, T::none, "A28", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object30", A::dispose, T::none, "A30", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object31", A::dispose, T::none, "A31", "", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object32", A::dispose, T::none, "A32", "", 70.0f, 70.0f, 1.0f, -999.0f},
};

// Has 36 rows: sixteen to clean, three to dispose of, and seventeen that change sprite. Of those,
// Object23_A, Object40_A and Object41_A use changeSprite and the other fourteen
// moveAndChangeSprite. Key numbers have gaps, with no Object6 or Object11, for instance, which
// does no harm because rows are found by key or by position in the table and never by the number
// inside the key.
constexpr Row kRoom7[] = {
    {"Object1", A::clean, T::brush, "A1", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object2", A::clean, T::brush, "A2", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object3", A::clean, T::duster, "A3", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object4", A::clean, T::duster, "A4", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object5", A::clean, T::duster, "A5", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object50", A::clean, T::duster, "A50", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object7", A::clean, T::brush, "A7", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object8", A::clean, T::duster, "A8", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object9", A::clean, T::brush, "A9", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object10", A::clean, T::brush, "A10", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object12", A::clean, T::sponge, "A12", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object13", A::clean, T::sponge, "A13", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object14", A::clean, T::sponge, "A14", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object17", A::clean, T::brush, "A17", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object18", A::clean, T::duster, "A18", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object19", A::clean, T::sponge, "A19", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object15", A::dispose, T::none, "A15", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object16", A::dispose, T::none, "A16", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object51", A::dispose, T::none, "A51", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object20_A", A::moveAndChangeSprite, T::none, "A20", "E20", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object22_A", A::moveAndChangeSprite, T::none, "A22", "E22", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object23_A", A::changeSprite, T::none, "A23", "E23", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object24_A", A::moveAndChangeSprite, T::none, "A24", "E24", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object25_A", A::moveAndChangeSprite, T::none, "A25", "E25", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object26_A", A::moveAndChangeSprite, T::none, "A26", "E26", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object27_A", A::moveAndChangeSprite, T::none, "A27", "E27", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object28_A", A::moveAndChangeSprite, T::none, "A28", "E28", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object29_A", A::moveAndChangeSprite, T::none, "A29", "E29", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object30_A", A::moveAndChangeSprite, T::none, "A30", "E30", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object31_A", A::moveAndChangeSprite, T::none, "A31", "E31", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object32_A", A::moveAndChangeSprite, T::none, "A32", "E32", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object33_A", A::moveAndChangeSprite, T::none, "A33", "E33", 80.0f, 80.0f, 0.6f, -999.0f},
    {"Object34_A", A::moveAndChangeSprite, T::none, "A34", "E34", 80.0f, 80.0f, 0.6f, -999.0f},
    {"Object40_A", A::changeSprite, T::none, "A40", "E40", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object41_A", A::changeSprite, T::none, "A41", "E41", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object42_A", A::moveAndChangeSprite, T::none, "A42", "E42", 70.0f, 70.0f, 1.0f, -999.0f},
};

// Has 40 rows, the longest of the tables: sixteen to clean, twelve to dispose of, and six each for
// changeSprite and moveAndChangeSprite. Scales change along the table: 65 for the first rows, with
// 50 for Object7, then 80 from Object9 to Object38_A, and 70 from Object39_A to the end. A new row
// therefore needs its own scale and cannot rely on its neighbour's.
constexpr Row kRoom8[] = {
    {"Object1", A::clean, T::brush, "A1", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object2", A::clean, T::brush, "A2", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object3", A::clean, T::brush, "A3", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object4", A::clean, T::brush, "A4", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object5", A::clean, T::duster, "A5", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object7", A::clean, T::brush, "A7", "", 50.0f, 50.0f, 1.0f, -999.0f},
    {"Object8", A::clean, T::brush, "A8", "", 65.0f, 65.0f, 1.0f, -999.0f},
    {"Object9", A::clean, T::brush, "A9", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object10", A::clean, T::duster, "A10", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object11", A::clean, T::brush, "A11", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object12", A::clean, T::brush, "A12", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object13", A::clean, T::sponge, "A13", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object14", A::clean, T::sponge, "A14", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object15", A::clean, T::brush, "A15", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object27", A::clean, T::brush, "A27", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object28", A::clean, T::sponge, "A28", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object16", A::dispose, T::none, "A16", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object17", A::dispose, T::none, "A17", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object19", A::dispose, T::none, "A19", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object20", A::dispose, T::none, "A20", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object21", A::dispose, T::none, "A21", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object22", A::dispose, T::none, "A22", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object23", A::dispose, T::none, "A23", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object24", A::dispose, T::none, "A24", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object25", A::dispose, T::none, "A25", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object26", A::dispose, T::none, "A26", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object29", A::dispose, T::none, "A29", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object30", A::dispose, T::none, "A30", "", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object31_A", A::changeSprite, T::none, "A31", "E31", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object32_A", A::changeSprite, T::none, "A32", "E32", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object33_A", A::moveAndChangeSprite, T::none, "A33", "E33", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object34_A", A::moveAndChangeSprite, T::none, "A34", "E34", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object35_A", A::moveAndChangeSprite, T::none, "A35", "E35", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object36_A", A::moveAndChangeSprite, T::none, "A36", "E36", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object38_A", A::moveAndChangeSprite, T::none, "A38", "E38", 80.0f, 80.0f, 1.0f, -999.0f},
    {"Object39_A", A::changeSprite, T::none, "A39", "E39", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object40_A", A::changeSprite, T::none, "A40", "E40", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object41_A", A::changeSprite, T::none, "A41", "E41", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object42_A", A::moveAndChangeSprite, T::none, "A42", "E42", 70.0f, 70.0f, 1.0f, -999.0f},
    {"Object43_A", A::changeSprite, T::none, "A43", "E43", 70.0f, 70.0f, 1.0f, -999.0f},
};
// Returns a view of the chosen table without copying it. The arrays have static storage, so the
// span stays valid after the return, and its length comes from the array type: rows can be added
// or removed without a count to keep in step. The tables differ in length and thus in type, which
// is why the span is needed as a common return type. A new table is reached only once it has a
// case here.
std::span<const Row> rows_of(int room) {
    switch (room) {
        case 1:
            return kRoom1;
        case 2:
            return kRoom2;
        case 3:
            return kRoom3;
        case 4:
            return kRoom4;
        case 5:
            return kRoom5;
        case 6:
            return kRoom6;
        case 7:
            return kRoom7;
        case 8:
            return kRoom8;
        // Zero, negative numbers and rooms above 8 get an empty span, so fill_room loops zero
        // times and leaves the map as it was, without an error.
        default:
            return {};
    }
}

}  // namespace

// Appends the room's rows to map in table order and does not clear the map first. On an empty map,
// room 1 gives 14 entries, with Object2 at index 0 and Object19_A at index 13. A second call for
// the same room changes nothing, since each key is already there. Filling one map from two rooms
// would mix them: after room 2, room 3 would keep room 2's Object1 and add only keys not yet
// present, so each room needs its own map.
void fill_room(int room, RoomMap& map) {
    for (const Row& row : rows_of(room)) {
        // Made anew for each row, so the fields that Row lacks start from the constructor's
        // defaults and nothing carries over from the row before. It also makes the move at the end
        // of the loop body harmless, because the moved-from record is not used again.
        ItemData data;
        data.ACTION = row.action;
        data.TOOL = row.tool;
        // This and the next assignment copy the literal's characters, so the record owns its text
        // and can be changed or moved apart from the table.
        data.START_POS_ANCHORS = row.start;
        data.END_POS_ANCHOR = row.end;
        data.SCALE = {row.scaleX, row.scaleY};
        data.END_SCALE_FACTOR = row.endScaleFactor;
        // Copied as it stands, marker included; -999 is resolved later by end_rotation, which
        // needs the whole record to find the start rotation.
        data.END_ROT = row.endRot;
        // The result is not looked at, so a key repeated within a table keeps its first row and
        // loses the later one without a message. Each add first searches the entries already
        // present: for the 40 rows of room 8 on an empty map that makes 0 + 1 + ... + 39 = 780 key
        // comparisons, small enough for a plain vector.
        map.add(row.key, std::move(data));
    }
}

}  // namespace tidy
