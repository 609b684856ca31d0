// The room start, for every room of the catalogue, on the real Room scene.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "RoomTestSupport.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "common/catalogue/RoomTools.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"
#include "engine/UI.hpp"

namespace {

using roomtest::RoomRun;
using tidy::end_rotation;
using tidy::GameData;
using tidy::ItemActionType;
using tidy::ItemData;
using tidy::ItemsData;
using tidy::room_tool_table;
using tidy::RoomScene;

// Cuts a record key at its first '*', so "Cup*2" gives "Cup". Without a '*', find returns npos and
// substr keeps the whole key.
std::string item_name(const std::string& key) { return key.substr(0, key.find('*')); }

// Turns each "_A" into "_B", the name a help picture carries. "Cup_A_A1" is matched at 3 and then
// at 5 and becomes "Cup_B_B1"; searching on from at + 2 skips the letter just replaced.
std::string finished(std::string name) {
    for (std::size_t at = name.find("_A"); at != std::string::npos; at = name.find("_A", at + 2)) name[at + 1] = 'B';
    return name;
}

// Restates the rule for which records get a help picture, so the test can count them independently
// of the room. Clean records get none.
bool gets_help(const ItemData& r) {
    using A = ItemActionType;
    // The DESTROY_WITH_I_H exception applies to the two move actions only; sprite changes and
    // rotations count whatever the flag says.
    return ((r.ACTION == A::move || r.ACTION == A::moveAndChangeSprite) && !r.DESTROY_WITH_I_H) ||
           r.ACTION == A::changeSprite || r.ACTION == A::rotate;
}

// The item of a record, wherever its start anchor put it.
engine::Node* placed_item(engine::Harness& h, int room, const std::string& name) {
    // Items hang one level down, under an anchor. A record may list several start anchors, such as
    // "A1;A2", so each anchor is searched instead of working out which one was drawn. The result
    // is null when the room container is missing or no anchor holds the item.
    engine::Node* container = h.find("ImageBG/Room" + std::to_string(room));
    if (!container) return nullptr;
    for (auto& anchor : container->children())
        if (engine::Node* n = anchor->find_child(name)) return n;
    return nullptr;
}

// The parameter is the room number, so each TEST_P below runs once per room.
class RoomStartTest : public ::testing::TestWithParam<int> {};

TEST_P(RoomStartTest, KeepsOnlyThePlayingRoomUnderBothLayers) {
    const int n = GetParam();
    RoomRun run(n);
    ASSERT_TRUE(run.loaded) << run->last_error();
    run->step();  // destruction requested by the start is carried out at the end of a frame
    for (const char* layer : {"ImageBG", "HelpImageBG"}) {
        SCOPED_TRACE(layer);
        engine::Node* parent = nullptr;
        for (auto& r : run->scene()->roots())
            if (r->name == layer) parent = r.get();
        ASSERT_NE(parent, nullptr);
        std::set<std::string> names;
        for (auto& c : parent->children()) names.insert(c->name);
        // Comparing the whole set catches both a room left over from the scene and a missing
        // background or playing room.
        EXPECT_EQ(names, (std::set<std::string>{"BG", "Room" + std::to_string(n)}));
    }
}

TEST_P(RoomStartTest, CountsOneTaskPerRecordAndShowsIt) {
    const int n = GetParam();
    RoomRun run(n);
    ASSERT_TRUE(run.loaded) << run->last_error();
    // Each record is one task whatever its action, so the size of the record list is the expected
    // total.
    const auto expected = static_cast<int>(ItemsData::Room(n).size());
    EXPECT_EQ(GameData::CurrentLevel, n);
    EXPECT_EQ(GameData::TotalTasks, expected);
    EXPECT_EQ(GameData::CompletedTasks, 0);
    auto* all = run->get<engine::Text>("Canvas/TopBar/TaskCounter/All");
    auto* done = run->get<engine::Text>("Canvas/TopBar/TaskCounter/Completed");
    ASSERT_TRUE(all && done);
    EXPECT_EQ(all->text, std::to_string(expected));
    EXPECT_EQ(done->text, "0");
    ASSERT_NE(run.room(), nullptr);
    // The size is asserted first because the next line indexes the vector. Rooms count from 1 and
    // the allowances from 0, so room 8 reads entry 7.
    ASSERT_EQ(run.room()->timeOfLevel.size(), 8u);
    EXPECT_EQ(GameData::TimeLeft, run.room()->timeOfLevel[static_cast<std::size_t>(n - 1)]);
    // Rooms 1 and 2 grant three hints, later rooms two.
    EXPECT_EQ(GameData::HintsLeft, n < 3 ? 3 : 2);
}

TEST_P(RoomStartTest, PausesForTheFirstTwoSeconds) {
    RoomRun run(GetParam());
    ASSERT_TRUE(run.loaded) << run->last_error();
    EXPECT_TRUE(RoomScene::bPause);
    run->step_seconds(1.9f);
    EXPECT_TRUE(RoomScene::bPause);
    // 1.9 s plus 0.2 s is 2.1 s, so the two checks enclose the two-second pause.
    run->step_seconds(0.2f);
    EXPECT_FALSE(RoomScene::bPause);
}

TEST_P(RoomStartTest, PutsBrushDusterSpongeInSlotsOneToThree) {
    const int n = GetParam();
    RoomRun run(n);
    ASSERT_TRUE(run.loaded) << run->last_error();
    EXPECT_EQ(run.room()->tools, room_tool_table(n));
    const char* slots[] = {"Tool01Mask", "Tool02Mask", "Tool03Mask"};
    const char* names[] = {"Brush", "Duster", "Sponge"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        engine::Node* slot = run->find(slots[i]);
        ASSERT_NE(slot, nullptr);
        engine::Node* tool = slot->find_child(names[i]);
        ASSERT_NE(tool, nullptr);
        auto* ct = tool->get_component<tidy::CleaningTool>();
        ASSERT_NE(ct, nullptr);
        // Slots are numbered from 1 while the loop counts from 0: the duster at i = 1 carries
        // ToolNo 2.
        EXPECT_EQ(ct->ToolNo, i + 1);
        EXPECT_EQ(tool->local_scale, (engine::Vec3{1, 1, 1}));
    }
}

TEST_P(RoomStartTest, PutsCleanItemsOnTheirSlotsLayerAndCountsThem) {
    const int n = GetParam();
    RoomRun run(n);
    ASSERT_TRUE(run.loaded) << run->last_error();
    // The expected counts are rebuilt from the records and the room's tool table, then compared
    // with what the room start counted.
    const auto table = room_tool_table(n);
    std::array<int, 3> expected{0, 0, 0};
    for (const auto& [key, r] : ItemsData::Room(n)) {
        engine::Node* item = placed_item(*run, n, item_name(key));
        // Checked before the action is looked at, so records of other kinds must have been placed
        // too.
        ASSERT_NE(item, nullptr) << key;
        if (r.ACTION != ItemActionType::clean) continue;
        int slot = 0;
        for (int i = 0; i < 3; ++i)
            if (table[static_cast<std::size_t>(i)] == r.TOOL) slot = i + 1;
        // Slot 0 means that no table entry matched. Stopping here matters, because slot - 1 would
        // be -1 and, cast to size_t, index far outside the array.
        ASSERT_NE(slot, 0) << key << " has a tool no slot serves";
        ++expected[static_cast<std::size_t>(slot - 1)];
        // A tool found at i = 1 gives slot 2, so the item belongs on layer "Tool2Interact" and is
        // counted in expected[1].
        EXPECT_EQ(engine::physics::layer_name(item->layer), "Tool" + std::to_string(slot) + "Interact") << key;
    }
    EXPECT_EQ(RoomScene::ToolActionsLeft, expected);
}

TEST_P(RoomStartTest, BuildsTransparentHelpPicturesUnderTheHelpAnchors) {
    const int n = GetParam();
    RoomRun run(n);
    ASSERT_TRUE(run.loaded) << run->last_error();
    const std::string room = "Room" + std::to_string(n);
    engine::Node* hint = run.room()->hint_layer();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->active_self());
    EXPECT_EQ(run.room()->HintBg->alpha, 0);
    std::size_t pictures = 0;
    for (const auto& [key, r] : ItemsData::Room(n)) {
        const std::string name = item_name(key);
        if (!gets_help(r)) continue;
        ++pictures;
        SCOPED_TRACE(name);
        // Help pictures hang at the end anchor, showing where the item should finish, and not at
        // the start anchor.
        engine::Node* anchor = engine::find_path_any(hint, room + "/" + r.END_POS_ANCHOR);
        ASSERT_NE(anchor, nullptr);
        engine::Node* pic = anchor->find_child("HLP_" + finished(name));
        ASSERT_NE(pic, nullptr);
        auto* sr = pic->get_component<engine::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        EXPECT_EQ(sr->sorting_layer, "HINT");
        EXPECT_EQ(sr->color, (engine::Color{1, 1, 1, 0}));
        const float f = r.END_SCALE_FACTOR;
        // The factor scales x and y and is itself the z scale: SCALE (2, 3) with a factor of 0.5
        // gives (1, 1.5, 0.5).
        EXPECT_EQ(pic->local_scale, (engine::Vec3{r.SCALE.x * f, r.SCALE.y * f, f}));
        auto* col = pic->get_component<engine::Collider2D>();
        auto* item = pic->get_component<tidy::Item>();
        ASSERT_TRUE(col && item);
        // The picture carries an item's components, but they must be switched off so that it does
        // not act as a second item in play.
        EXPECT_FALSE(col->enabled());
        EXPECT_FALSE(item->enabled());
    }
    // The loop proves that each expected picture exists; equal counts prove that there are no
    // others.
    EXPECT_EQ(run.room()->HintSprites.size(), pictures);
}

TEST_P(RoomStartTest, GivesItemsTheirRecord) {
    const int n = GetParam();
    RoomRun run(n);
    ASSERT_TRUE(run.loaded) << run->last_error();
    for (const auto& [key, r] : ItemsData::Room(n)) {
        SCOPED_TRACE(key);
        engine::Node* node = placed_item(*run, n, item_name(key));
        ASSERT_NE(node, nullptr);
        auto* item = node->get_component<tidy::Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemActionType, r.ACTION);
        EXPECT_EQ(item->endRotation, end_rotation(r));
        EXPECT_EQ(node->local_scale, (engine::Vec3{r.SCALE.x, r.SCALE.y, 1}));
        // The anchor's scale multiplies the item's, so it must be 1 for the record's scale to
        // hold.
        EXPECT_EQ(node->parent()->local_scale, (engine::Vec3{1, 1, 1}));
        // Only these three actions are checked for an end anchor. For the others the pointer is
        // left untested, and a rotation's goal is covered by endRotation above.
        const bool hasEnd = r.ACTION == ItemActionType::move || r.ACTION == ItemActionType::moveAndChangeSprite ||
                            r.ACTION == ItemActionType::changeSprite;
        if (hasEnd) {
            ASSERT_TRUE(item->EndPosition);
            EXPECT_EQ(item->EndPosition->name, r.END_POS_ANCHOR);
        }
    }
}

// Range leaves out its upper bound, so this runs rooms 1 to 8. The generated suffixes must be
// unique and made of characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomStartTest, ::testing::Range(1, 9),
                         [](const auto& info) { return "Room" + std::to_string(info.param); });

TEST(RoomStart, ATwoAnchorRecordLandsOnBothOverManyPlays) {
    // Room 1's first record starts at "A1;A2".
    ItemsData::Init(1);
    const auto& first = ItemsData::Room(1)[0];
    // Pins the record the test relies on, so an edit to the catalogue fails here and not in the
    // counts below.
    ASSERT_EQ(first.second.START_POS_ANCHORS, "A1;A2");
    std::map<std::string, int> hits;
    const int plays = 40;
    for (int seed = 1; seed <= plays; ++seed) {
        // The seeds are fixed at 1 to 40, so the spread is the same on each run of the test.
        RoomRun run(1, static_cast<std::uint64_t>(seed));
        ASSERT_TRUE(run.loaded) << run->last_error();
        engine::Node* item = placed_item(*run, 1, first.first);
        ASSERT_NE(item, nullptr);
        ++hits[item->parent()->name];
    }
    // The size has to be read before hits["A1"] and hits["A2"], because operator[] inserts a
    // missing key and would make the size 2 by itself.
    EXPECT_EQ(hits.size(), 2u);
    // With 40 plays the bound is 8. An even draw gives about 20, so this rejects a strong bias
    // without demanding an exact split.
    EXPECT_GE(hits["A1"], plays / 5);
    EXPECT_GE(hits["A2"], plays / 5);
}

TEST(RoomStart, ScalesTheRoomForTheScreenShape) {
    struct Case {
        engine::Vec2 screen;
        float k;
    };
    const Case cases[] = {{{1280, 720}, 1.0f}, {{1024, 768}, 0.96889f}, {{1440, 720}, 1.01556f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x);
        RoomRun run(1, 1, c.screen);
        ASSERT_TRUE(run.loaded) << run->last_error();
        EXPECT_NEAR(run.room()->anchor_root()->local_scale.x, c.k, 1e-4);
        EXPECT_NEAR(run.room()->hint_layer()->local_scale.y, c.k, 1e-4);
    }
}

TEST(RoomStart, RemovesTheTutorialUnlessItIsDue) {
    {
        RoomRun run(1);  // fresh install: counted as shown
        ASSERT_TRUE(run.loaded) << run->last_error();
        auto* tut = run->get<tidy::Tutorial>("Main Camera");
        ASSERT_NE(tut, nullptr);
        EXPECT_TRUE(tut->removed());
        EXPECT_FALSE(tut->enabled());
        EXPECT_FALSE(tidy::Tutorial::bTutorial);
    }
    {
        // The callback runs before the scene is loaded, so the room start already finds the stored
        // 0 and keeps the tutorial.
        RoomRun run(1, 1, {1280, 720}, [](engine::Harness& h) { h.settings().set_int("TUTORIAL", 0); });
        ASSERT_TRUE(run.loaded) << run->last_error();
        auto* tut = run->get<tidy::Tutorial>("Main Camera");
        ASSERT_NE(tut, nullptr);
        EXPECT_FALSE(tut->removed());
        EXPECT_TRUE(tut->enabled());
        EXPECT_TRUE(tidy::Tutorial::bTutorial);
    }
}

TEST(RoomStart, ShowsTheRoomPictureOnBothLayers) {
    RoomRun run(3);
    ASSERT_TRUE(run.loaded) << run->last_error();
    const engine::Resource* bg = engine::Resources::load("BGCompressed/Room3");
    ASSERT_TRUE(bg && bg->kind == engine::Resource::Kind::Sprite);
    EXPECT_EQ(run.room()->LevelBg->sprite, bg->sprite);
    engine::Node* hbg = run.room()->hint_layer()->find_child("BG");
    ASSERT_NE(hbg, nullptr);
    EXPECT_EQ(hbg->get_component<engine::SpriteRenderer>()->sprite, bg->sprite);
}

TEST(RoomStart, AMissingRoomPictureLeavesNone) {
    RoomRun run(2, 1, {1280, 720}, [](engine::Harness& h) {
        // The list written here names a picture for room 1 only, so the lookup for room 2 fails.
        h.write_asset("resources/rooms.json",
                      R"({"resources": {"BGCompressed/Room1": {"sprite": "art/rooms/room1.svg"}}})");
    });
    ASSERT_TRUE(run.loaded) << run->last_error();
    EXPECT_TRUE(run.room()->LevelBg->sprite.empty());
    EXPECT_TRUE(run.room()->hint_layer()->find_child("BG")->get_component<engine::SpriteRenderer>()->sprite.empty());
    EXPECT_TRUE(run->logged("no room picture BGCompressed/Room2"));
}

TEST(RoomStart, ARoomOutsideTheCatalogueReplaysNothing) {
    { RoomRun first(4); }  // the catalogue's active room is now room 4
    RoomRun run(9);
    ASSERT_TRUE(run.loaded) << run->last_error();
    // Zero, and not room 4's count: the records left active by the earlier run must not be used
    // for a room that has none.
    EXPECT_EQ(GameData::TotalTasks, 0);
    EXPECT_EQ(GameData::TimeLeft, 285);  // no allowance in the table: the last one is kept
    EXPECT_TRUE(run->logged("room 9 has no items"));
}

// The back key asks for the pause menu (through the router); it does not also
// leave the room when it comes up.
TEST(RoomStart, BackKeyPausesAndStaysInTheRoom) {
    RoomRun run(1);
    ASSERT_TRUE(run.loaded) << run->last_error();
    // Gets past the start-up pause first, so that the key is pressed during normal play.
    run->step_seconds(2.1f);
    run->key(engine::Key::Escape);
    run->step_seconds(0.5f);
    EXPECT_EQ(tidy::MenuManager::activeMenu, "PopUpPause");
    EXPECT_EQ(run->engine().scenes().current_name(), "Room");
    EXPECT_FALSE(run->logged("Can't load scene"));
}

}  // namespace
