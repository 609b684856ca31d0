// Items: which touches they take, where a drop goes, and what each action leaves
// behind. Small scenes built in code: a camera that records the task messages,
// a sound manager, the glow, the trash and the items under test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Glide.hpp"
#include "room/Glow.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"
#include "tests/room/RoomTestSupport.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using tidy::Item;
using tidy::ItemActionType;
using A = ItemActionType;

using roomtest::sound_manager_node;
using roomtest::TaskSink;

// The tests write static flags such as the pause, the tool in hand and the time-out, and these
// outlive the harness, so this runs both before and after a test. The room number comes after the
// shared reset so that the reset cannot undo it; 9 is also the folder in the resource paths, as in
// Items/Room9/Box_B.
void reset_state() {
    roomtest::reset_fixture_state();
    tidy::RoomScene::selectedRoom = 9;  // the test's own resources
}

class ItemTest : public ::testing::Test {
protected:
    // Order matters: the statics are reset before the harness exists, and the replacement
    // resources are written before the fixture scene starts.
    void SetUp() override {
        reset_state();
        h = std::make_unique<engine::Harness>();
        // Replacements for the picture-swapping items.
        h->write_asset("resources/test_items.json", R"({"resources": {
            "Items/Room9/Box_B": {"node": {"name": "Box_B", "components": [
                {"type": "SpriteRenderer", "sprite": "art/ui/coin.svg"},
                {"type": "Collider2D", "size": [1, 1]}, {"type": "Item"}]}},
            "Items/Room9/Lamp_B": {"node": {"name": "Lamp_B", "components": [
                {"type": "SpriteRenderer", "sprite": "art/ui/coin.svg"},
                {"type": "Collider2D", "size": [1, 1]}, {"type": "Item"}]}}}})");
        nlohmann::json nodes = nlohmann::json::array();
        nodes.push_back(engine::Harness::camera_node());
        nodes.push_back(sound_manager_node());
        nodes.push_back({{"name", "GLOW"}, {"prefab", "Prefabs/Room/Glow"}});
        nodes.push_back({{"name", "Trash"},
                         {"layer", "Trash"},
                         {"pos", {7.6, -3.9}},
                         {"components", {{{"type", "Collider2D"}, {"size", {1.4, 1.7}}}}}});
        // The sink is owned by the scene, so the pointer is good only as long as the harness and
        // the node it sits on. The size of its task list is how the tests count completed tasks.
        sink = roomtest::start_fixture(*h, nodes, "ItemFixture");
        ASSERT_NE(sink, nullptr);
    }
    // The scene goes first and the statics second, so that anything the dying nodes leave in a
    // static is wiped as well.
    void TearDown() override {
        h.reset();
        reset_state();
    }

    // Builds a 1 by 1 item whose collider reaches half a unit from its centre. The caller fills in
    // what the action needs, such as EndPosition or endRotation, and steps the harness before
    // touching the item. The returned pointer dies with its node.
    Item* make_item(const std::string& name, A action, Vec2 at) {
        engine::Node* n = h->add_node(name);
        n->local_position = {at.x, at.y, 0};
        auto* sr = n->add_component<engine::SpriteRenderer>();
        sr->sprite = engine::load_sprite("art/ui/coin.svg");
        sr->sprite.size = {1, 1};
        // The drag test expects this order back after the item has been raised to 10 while
        // carried.
        sr->order = 3;
        n->add_component<engine::Collider2D>()->size = {1, 1};
        Item* it = n->add_component<Item>();
        it->itemActionType = action;
        // The target of the glide back. Refusal tests compare the final position with it exactly.
        it->StartPosition = n->world_position();
        return it;
    }
    // An anchor is free as long as it has no children. Tests occupy one by giving it a child, and
    // a snapped item becomes a child itself.
    engine::Node* make_anchor(const std::string& name, Vec2 at) {
        engine::Node* n = h->add_node(name);
        n->tag = "ANCHOR";
        n->local_position = {at.x, at.y, 0};
        return n;
    }
    // Drops the item as the drop handler sees it: carried to p, then released.
    void drop_at(Item* it, Vec3 p) {
        it->node()->set_world_position(p);
        // Set by hand because no drag start ran here. A release with bDrag false does nothing, as
        // the time-out test shows.
        it->bDrag = true;
        it->on_end_drag({});
    }
    // Counts since the sound list was last cleared, not since the last drop. Tests that loop over
    // several actions clear the list in each pass.
    int errors() const { return count_sound("error"); }
    int clicks() const { return count_sound("tool_click"); }
    static int count_sound(const char* part) {
        int n = 0;
        for (auto& s : engine::sounds_played())
            if (s.clip.find(part) != std::string::npos) ++n;
        return n;
    }
    // A drag through the touch routing whose item ends exactly at `to`: the
    // first move jumps past the drag threshold; the grip is where the press was.
    void drag_item(Item* it, Vec3 to, int frames = 12) {
        // Assumes the item's centre is free to press, since the press lands exactly there. With
        // the grip at the centre, the item's position equals the pointer's.
        Vec2 p = it->node()->world_position().xy();
        Vec2 jump = p + Vec2{0.3f, 0};
        h->press(p);
        h->move(jump);
        Vec2 end = to.xy();
        // Equal steps from the jump to the end, the last with a factor of 1. From (2, 0) to (2, 2)
        // the jump is at (2.3, 0) and move 6 of 12 is at (2.15, 1). The cast keeps the division
        // from being done in integers.
        for (int i = 1; i <= frames; ++i) h->move(jump + (end - jump) * (static_cast<float>(i) / frames));
        h->release(end);
    }

    // Owns the scene, and with it the nodes and components the tests hold as raw pointers.
    std::unique_ptr<engine::Harness> h;
    TaskSink* sink = nullptr;
};

// ---- drops onto anchors ----

struct AnchorCase {
    // Also becomes the suffix of the generated test, so it must be unique and use only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    float distance;  // from the end anchor, along x
    bool endOccupied;
    bool alternative;    // a free alternative anchor under the item
    const char* holder;  // itemHolder; "" none, "Missing" absent
    bool snaps;
    const char* snapsTo;  // anchor name
};

// WithParamInterface rather than TestWithParam, because ItemTest already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class AnchorDrop : public ItemTest, public ::testing::WithParamInterface<AnchorCase> {};

// The end anchor is tried first and the alternative only helps when the first is taken or too far.
// A drop that finds no free anchor within reach, or whose named holder is absent, counts as
// refused: one error sound, no task, and a glide back to the start.
TEST_P(AnchorDrop, TakesOnlyAFreeAnchorNearerThanTheSnapOffset) {
    const AnchorCase& c = GetParam();
    Item* it = make_item("Cup", A::move, {-3, 0});
    engine::Node* end = make_anchor("E1", {0, 0});
    // One child is enough to make the anchor count as taken, even 0.1 away from the item.
    if (c.endOccupied) end->create_child("Taken");
    it->EndPosition = end;
    if (c.alternative) {
        // From a drop at x 0.1 this anchor is 0.2 away and in reach; from x 3.0 it is about 2.9
        // away, so FarFromBoth fails on both anchors.
        it->alternativeEndPositions.emplace_back(make_anchor("E2", {0.1f, 0.2f}));
        it->alternativePrefabsName = "Cup";
    }
    // A name that finds no node refuses the drop although the anchor is free and near. The passing
    // case names the Trash node simply because it exists in the fixture.
    it->itemHolder = c.holder;
    h->step();

    drop_at(it, {c.distance, 0, 0});
    // Long enough for either outcome, a snap or a glide back, to finish before the checks.
    h->step_seconds(1.0f);

    if (c.snaps) {
        EXPECT_EQ(errors(), 0);
        ASSERT_EQ(sink->tasks.size(), 1u);
        EXPECT_EQ(it->node()->parent()->name, c.snapsTo);
        // The item is now the anchor's child, so a local position of exactly zero means it lies on
        // the anchor with no leftover from the glide.
        EXPECT_EQ(it->node()->local_position, Vec3{});
        EXPECT_TRUE(it->bTaskCompleted);
        EXPECT_FALSE(it->enabled());
    } else {
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(sink->tasks.empty());
        EXPECT_FALSE(it->bTaskCompleted);
        EXPECT_EQ(it->node()->world_position(), it->StartPosition);
        // The item was created without a parent, and a refusal must not leave it hanging under the
        // anchor it was refused by.
        EXPECT_EQ(it->node()->parent(), nullptr);
    }
}

// The comparison is strict: a drop at exactly 1.13 is refused, while the next smaller float, which
// nextafter yields, snaps.
const float kOffset = 1.13f;
INSTANTIATE_TEST_SUITE_P(Item, AnchorDrop,
                         ::testing::Values(AnchorCase{"ExactlyAtOffset", kOffset, false, false, "", false, ""},
                                           AnchorCase{"JustInside", std::nextafter(kOffset, 0.0f), false, false, "",
                                                      true, "E1"},
                                           AnchorCase{"Occupied", 0.1f, true, false, "", false, ""},
                                           AnchorCase{"OccupiedTriesAlternative", 0.1f, true, true, "", true, "E2"},
                                           AnchorCase{"FarFromBoth", 3.0f, false, true, "", false, ""},
                                           AnchorCase{"HolderAbsent", 0.1f, false, false, "Missing", false, ""},
                                           AnchorCase{"HolderPresent", 0.1f, false, false, "Trash", true, "E1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTest, SnapAndGlideBackLandExactlyOnTheirTargetInTenSteps) {
    Item* it = make_item("Cup", A::move, {-2.37f, 1.11f});
    it->EndPosition = make_anchor("E1", {3.3f, -1.7f});
    h->step();
    // Counts the frames in which the item moved, starting from where it was dropped, and checks
    // that it ends exactly on the target. The 90 frames leave plenty of still ones after the
    // glide, so an extra late move would be counted too.
    auto count_moves = [&](Vec3 target) {
        int moves = 0;
        Vec3 last = it->node()->world_position();
        for (int f = 0; f < 90; ++f) {
            h->step();
            Vec3 now = it->node()->world_position();
            if (engine::distance(now, last) > 1e-5f) ++moves;
            last = now;
        }
        EXPECT_EQ(last, target);
        return moves;
    };
    // Refused first (too far from the anchor), then snapped.
    drop_at(it, {0, 3, 0});
    // The drop at (0, 3) is about 5.7 from the anchor, far beyond the snap offset, so the item
    // goes home.
    EXPECT_EQ(count_moves(it->StartPosition), 10);
    // Only about 0.36 from the anchor, so this one snaps. The refused drop before it must not have
    // left the item unable to be placed.
    drop_at(it, {3.0f, -1.5f, 0});
    EXPECT_EQ(count_moves(Vec3{3.3f, -1.7f, 0}), 10);
    EXPECT_EQ(sink->tasks.size(), 1u);
}

TEST_F(ItemTest, SecondGlideBackWhileOneRunsDoesNothing) {
    Item* it = make_item("Cup", A::move, {0, 0});
    h->step();
    it->node()->set_world_position({4, 2, 0});
    // Started by name and without a drop, so that only the glide itself is tested.
    it->start_routine("MoveBack");
    // Three steps into a glide of ten, so the second request arrives while the first is still
    // moving the item.
    h->step(3);
    it->start_routine("MoveBack");
    h->step_seconds(0.6f);
    // The flag must come down even though two glides were asked for; the item has to end at home
    // and not stay marked as moving.
    EXPECT_FALSE(it->bMovingBack);
    EXPECT_EQ(it->node()->world_position(), it->StartPosition);
}

// ---- the trash ----

struct TrashCase {
    const char* name;
    Vec2 at;
    bool thrown;
};
class TrashDrop : public ItemTest, public ::testing::WithParamInterface<TrashCase> {};

TEST_P(TrashDrop, CircleAroundTheItemMustTouchTheTrash) {
    const TrashCase& c = GetParam();
    Item* it = make_item("Peel", A::dispose, {0, 0});
    h->step();
    drop_at(it, {c.at.x, c.at.y, 0});
    // Covers the fade and the half second that passes before a thrown item is removed.
    h->step_seconds(1.2f);
    if (c.thrown) {
        EXPECT_EQ(errors(), 0);
        EXPECT_EQ(sink->tasks.size(), 1u);
        EXPECT_EQ(h->find("Peel"), nullptr);
    } else {
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(sink->tasks.empty());
        // ASSERT, because the next line reads the node through the item and that needs the node to
        // be still there.
        ASSERT_NE(h->find("Peel"), nullptr);
        EXPECT_EQ(it->node()->world_position(), it->StartPosition);
    }
}

// A refused drop says "not there" with the error sound and a gentle wobble
// while it glides home, and ends as it started.
TEST_F(ItemTest, ARefusedDropWobblesGentlyOnItsWayBack) {
    // Two different checks can refuse a drop, the trash for dispose and the anchor for move, and
    // both must lead to the same wobble.
    for (A a : {A::dispose, A::move}) {
        SCOPED_TRACE(static_cast<int>(a));
        Item* it = make_item(a == A::dispose ? "Peel" : "Cup", a, {0, 0});
        // About 9.4 away from the drop at (-3, -2), so the snap offset is well exceeded.
        if (a == A::move) it->EndPosition = make_anchor("E9", {5, 3});
        // A tilt other than zero shows whether the wobble swings around the item's own angle and
        // returns to it, rather than to 0.
        it->node()->local_rotation = 12;
        h->step();
        engine::clear_sounds_played();
        drop_at(it, {-3, -2, 0});
        EXPECT_EQ(errors(), 1);
        float widest = 0;
        // Samples the rotation after each step and keeps the largest swing to either side. It must
        // pass 3 degrees to be seen and stay within the limit that Glide sets.
        for (int i = 0; i < 30; ++i) {
            h->step();
            widest = std::max(widest, std::abs(it->node()->local_rotation - 12));
        }
        EXPECT_GT(widest, 3.0f);
        EXPECT_LE(widest, tidy::Glide::kWobbleDegrees);
        h->step_seconds(1);
        // Exact equality: any small remainder of the wobble would add up over repeated refusals.
        EXPECT_EQ(it->node()->local_rotation, 12.0f);
        EXPECT_EQ(it->node()->world_position(), it->StartPosition);
        // The extra step lets the removal take effect before the next item is created in the same
        // place.
        it->node()->destroy();
        h->step();
    }
}

// The trash box spans x 6.9..8.3, y -4.75..-3.05.
INSTANTIATE_TEST_SUITE_P(Item, TrashDrop,
                         ::testing::Values(TrashCase{"OnTheTrash", {7.6f, -3.9f}, true},
                                           TrashCase{"CircleOverlapsEdge", {6.9f - 0.45f, -3.9f}, true},
                                           TrashCase{"CircleShort", {6.9f - 0.55f, -3.9f}, false},
                                           TrashCase{"FarAway", {0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTest, ThrownItemFadesInFourStepsAndReportsOnce) {
    Item* it = make_item("Peel", A::dispose, {0, 0});
    auto* sr = it->node()->get_component<engine::SpriteRenderer>();
    sr->color = {0.2f, 0.5f, 0.9f, 1};
    h->step();
    drop_at(it, {7.6f, -3.9f, 0});
    // The flag is static and shared by the items. It goes up within the drop itself and comes down
    // again by the time the item is gone.
    EXPECT_TRUE(Item::bCleaning);
    h->step_seconds(0.3f);
    EXPECT_LE(sr->color.a, 0.0f);
    EXPECT_EQ(sr->color.r, 1.0f);  // the tint gives way to white
    // The task is reported after the fade but before the removal, so a completed task does not
    // mean that the node is already gone.
    ASSERT_EQ(sink->tasks.size(), 1u);
    EXPECT_EQ(h->find("Peel"), it->node());  // removed half a second after the fade
    h->step_seconds(0.6f);
    EXPECT_EQ(h->find("Peel"), nullptr);
    EXPECT_FALSE(Item::bCleaning);
    EXPECT_EQ(sink->tasks.size(), 1u);
}

// ---- which touches an item takes ----

struct GateCase {
    const char* name;
    // A plain function pointer, so the cases can only use lambdas without captures. That is
    // enough, since the gates they set are statics.
    void (*apply)();
};
class TouchGate : public ItemTest, public ::testing::WithParamInterface<GateCase> {};

// Sends one tap to a rotating item and one full drag to a movable one, both of which would succeed
// if the gate were open. The gate is closed only after the first step, so the items start up
// normally.
TEST_P(TouchGate, TapsAndDragStartsAreIgnoredSilently) {
    Item* turn = make_item("Clock", A::rotate, {-3, 0});
    turn->endRotation = 90;
    Item* cup = make_item("Cup", A::move, {2, 0});
    // The drag ends right on this anchor, so a touch that got past the gate would show up as a
    // completed task.
    cup->EndPosition = make_anchor("E1", {2, 2});
    h->step();
    GetParam().apply();
    h->tap_world({-3, 0});
    drag_item(cup, {2, 2, 0});
    h->step_seconds(1);
    // Neither count can be negative, so a sum of zero means that neither sound was played.
    EXPECT_EQ(clicks() + errors(), 0);
    EXPECT_FALSE(turn->bRotated);
    EXPECT_FALSE(cup->bDrag);
    EXPECT_EQ(cup->node()->world_position(), cup->StartPosition);
    EXPECT_TRUE(sink->tasks.empty());
}

INSTANTIATE_TEST_SUITE_P(Item, TouchGate,
                         ::testing::Values(GateCase{"Paused", [] { tidy::RoomScene::bPause = true; }},
                                           GateCase{"ToolInHand", [] { tidy::CleaningTool::activeToolNo = 2; }},
                                           GateCase{"MenuOpen", [] { tidy::MenuManager::activeMenu = "PopUpPause"; }},
                                           GateCase{"OutOfTime", [] { tidy::GameData::bOutOfTime = true; }},
                                           GateCase{"TutorialOtherItem",
                                                    [] {
                                                        // This scene has no Tutorial node with markers, so
                                                        // phase 7 can designate neither of the two items.
                                                        tidy::Tutorial::bTutorial = true;
                                                        tidy::Tutorial::TutorialPhase = 7;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTest, DragThroughTheRoutingSnapsAndGlowsWhileCarried) {
    Item* cup = make_item("Cup", A::move, {-2, 0});
    cup->EndPosition = make_anchor("E1", {3, 1});
    auto* sr = cup->node()->get_component<engine::SpriteRenderer>();
    auto* glow = h->find("GLOW")->get_component<tidy::Glow>();
    h->step();
    h->press({-2, 0});
    // The 0.3 jump passes the drag threshold; only then do the raised layer, the glow and the
    // click come in.
    h->move({-1.7f, 0});
    EXPECT_TRUE(cup->bDrag);
    EXPECT_EQ(sr->sorting_layer, "MOVE");
    EXPECT_EQ(sr->order, 10);
    EXPECT_TRUE(glow->showing());
    h->move({3, 1});  // the grip is where the press was
    EXPECT_NEAR(glow->node()->world_position().x, 3.0f, 1e-3f);
    h->release({3, 1});
    h->step_seconds(1);
    ASSERT_EQ(sink->tasks.size(), 1u);
    // Both the layer and the order have to be restored, or the placed item would go on being drawn
    // as if it were carried.
    EXPECT_EQ(sr->sorting_layer, "Default");
    EXPECT_EQ(sr->order, 3);
    EXPECT_FALSE(glow->showing());
    // The click belongs to the start of the drag; the snap adds no second one.
    EXPECT_EQ(clicks(), 1);
}

// These actions still answer a drag with the click, but the item must neither follow the pointer
// nor count as dragged when it is released.
TEST_F(ItemTest, DragStartOnItemsThatDoNotMoveOnlyClicks) {
    for (A a : {A::clean, A::rotate, A::changeSprite, A::hide}) {
        Item* it = make_item("Thing", a, {0, 0});
        h->step();
        engine::clear_sounds_played();
        drag_item(it, {3, 3, 0});
        h->step();
        EXPECT_EQ(clicks(), 1) << to_string(a);
        EXPECT_FALSE(it->bDrag) << to_string(a);
        EXPECT_EQ(it->node()->world_position(), Vec3{}) << to_string(a);
        it->node()->destroy();
        h->step_seconds(0.5f);  // the click has finished playing
    }
}

TEST_F(ItemTest, DraggedTapItemsSwellToSayTapMeAndSettleBack) {
    for (A a : {A::rotate, A::changeSprite, A::eraseSprite, A::move, A::clean}) {
        // Items worked by a tap give the hint. The move item is carried instead, and the clean
        // item waits for a tool.
        const bool tapItem = a == A::rotate || a == A::changeSprite || a == A::eraseSprite;
        Item* it = make_item("Thing", a, {0, 0});
        it->node()->local_scale = {2, 2, 1};
        h->step();
        h->press({0, 0});
        // The pointer is held still here, so the steps that follow measure only the swell and no
        // movement.
        h->move({0.4f, 0});
        float biggest = 0;
        for (int i = 0; i < 40; ++i) {
            h->step();
            biggest = std::max(biggest, it->node()->local_scale.x);
        }
        h->release({0.4f, 0});
        h->step_seconds(1);
        // Compares two truth values, so it fails both when a tap item does not swell by more than
        // a tenth and when another item does.
        EXPECT_EQ(biggest > 2.2f, tapItem) << to_string(a) << " " << biggest;
        // The swell must return to the exact scale it began with; a small gain would build up with
        // repeated drags.
        EXPECT_EQ(it->node()->local_scale, (Vec3{2, 2, 1})) << to_string(a);
        EXPECT_EQ(it->bTaskCompleted, false) << to_string(a);
        it->node()->destroy();
        h->step_seconds(0.5f);
    }
}

TEST_F(ItemTest, TapDuringTheSwellSwapsAtTheItemsOwnScale) {
    Item* box = make_item("Box_A", A::changeSprite, {0, 0});
    box->node()->local_scale = {2, 2, 1};
    // With a factor of 1 the replacement should keep the scale 2, so any difference can only come
    // from the swell.
    box->endScaleFactor = 1;
    box->EndPosition = make_anchor("E1", {0, 0});
    h->step();
    h->press({0, 0});
    h->move({0.4f, 0});
    h->step(6);
    h->release({0.4f, 0});
    // Guards the setup: if the swell were already over, the rest of the test would prove nothing.
    ASSERT_GT(box->node()->local_scale.x, 2.0f);  // mid-swell
    h->tap_world({0, 0});
    h->step_seconds(1);
    engine::Node* rep = h->find("E1/Box_B");
    ASSERT_NE(rep, nullptr);
    // The swap has to work from the scale the item had before the swell, not from the larger one
    // it shows at this moment.
    EXPECT_NEAR(rep->local_scale.x, 2, 1e-5f);
    EXPECT_EQ(sink->tasks.size(), 1u);
}

TEST_F(ItemTest, DraggingPastTheTopLeftBorderStopsOnTheBorderLine) {
    // These are statics, set to round values of the test's own so that the stop can be checked
    // exactly.
    Item::TopBorder = 3.6f;
    Item::LeftBorder = -7.9f;
    Item* cup = make_item("Cup", A::move, {0, 0});
    h->step();
    h->press({0, 0});
    h->move({0.3f, 0});
    // Past both borders at once. Each axis is held separately, so x stops at -7.9 and y at 3.6.
    h->move({-9.0f, 4.5f});
    EXPECT_EQ(cup->node()->world_position().x, -7.9f);
    EXPECT_EQ(cup->node()->world_position().y, 3.6f);
    h->move({8.0f, -4.8f});  // right and down are not held
    EXPECT_NEAR(cup->node()->world_position().x, 8.0f, 1e-3f);
    EXPECT_NEAR(cup->node()->world_position().y, -4.8f, 1e-3f);
    h->release({8.0f, -4.8f});
}

TEST_F(ItemTest, TimeOutDuringADragGlidesBackAndTheReleaseDoesNothing) {
    Item* cup = make_item("Cup", A::move, {-2, 0});
    cup->EndPosition = make_anchor("E1", {3, 1});
    h->step();
    h->press({-2, 0});
    h->move({-1.7f, 0});
    // Only 0.3 from the anchor, so a release that was still accepted would snap the item and
    // report a task.
    h->move({3.3f, 1});
    tidy::GameData::bOutOfTime = true;
    // The drag is ended by the item's own frame step, not by the release that comes later.
    h->step();
    EXPECT_FALSE(cup->bDrag);
    EXPECT_TRUE(cup->bMovingBack);
    h->release({3.3f, 1});
    h->step_seconds(1);
    EXPECT_EQ(cup->node()->world_position(), cup->StartPosition);
    EXPECT_TRUE(sink->tasks.empty());
    // A time-out is not a refused drop, so the glide back runs without the error sound.
    EXPECT_EQ(errors(), 0);
}

TEST_F(ItemTest, TutorialLetsOnlyItsDesignatedItemsThrough) {
    tidy::Tutorial::bTutorial = true;
    tidy::GameData::TutorialShown = 0;
    engine::Node* markers = h->add_node("Tutorial");
    auto* tut = markers->add_component<tidy::Tutorial>();
    tut->set_enabled(false);  // only its markers: its steps do not run
    tut->F2Start = h->add_node("F2Start", markers);
    tut->F3Start = h->add_node("F3Start", markers);
    // Designated items are found by name: a child under F2Start admits the tap item called Box_A,
    // and one under F3Start the drag item called Cup. The children are bare nodes, not the items
    // themselves.
    h->add_node("Box_A", tut->F2Start.get());
    h->add_node("Cup", tut->F3Start.get());
    Item* cup = make_item("Cup", A::move, {-3, 0});
    cup->EndPosition = make_anchor("E1", {-3, 2});
    Item* mug = make_item("Mug", A::move, {3, 0});
    mug->EndPosition = make_anchor("E2", {3, 2});
    Item* box = make_item("Box_A", A::changeSprite, {0, -2});
    box->EndPosition = make_anchor("E3", {0, -3});
    h->step();

    // In this phase the tap step is open and the drag step is not. The accepted tap itself moves
    // the phase on to 5.
    tidy::Tutorial::TutorialPhase = 4;
    drag_item(cup, {-3, 2, 0});  // not the drag step yet
    EXPECT_FALSE(cup->bTaskCompleted);
    h->tap_world({0, -2});
    EXPECT_EQ(tidy::Tutorial::TutorialPhase, 5);
    EXPECT_TRUE(box->bTaskCompleted);

    tidy::Tutorial::TutorialPhase = 7;
    // Same action and an anchor in reach, but no marker carries the name Mug.
    drag_item(mug, {3, 2, 0});
    EXPECT_FALSE(mug->bTaskCompleted);
    drag_item(cup, {-3, 2, 0});
    // Completion is marked on release, before the snap has run, and so is the step to phase 8. The
    // task message needs the second that follows.
    EXPECT_TRUE(cup->bTaskCompleted);
    EXPECT_EQ(tidy::Tutorial::TutorialPhase, 8);
    h->step_seconds(1);
    // One from the box and one from the cup. The blocked drags add neither a task nor an error
    // sound.
    EXPECT_EQ(sink->tasks.size(), 2u);
    EXPECT_EQ(errors(), 0);
}

// ---- tap actions ----

TEST_F(ItemTest, RotateRunsOnceWithAClickAndEndsAtTheEndAngle) {
    // The item starts at angle 0, so the second pass asks for a turn of nothing. It must still
    // click, report its task and finish.
    for (float endRot : {90.0f, 0.0f}) {
        Item* it = make_item("Clock", A::rotate, {0, 0});
        it->endRotation = endRot;
        h->step();
        engine::clear_sounds_played();
        // Both records are cleared because the two passes share one scene and its sink.
        sink->tasks.clear();
        h->tap_world({0, 0});
        h->tap_world({0, 0});  // during the turn
        h->step_seconds(0.9f);
        h->tap_world({0, 0});  // after it
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(sink->tasks.size(), 1u);
        EXPECT_NEAR(it->node()->world_rotation(), endRot, 1e-3f);
        EXPECT_FALSE(it->enabled());
        EXPECT_FALSE(Item::bCleaning);
        it->node()->destroy();
        h->step();
    }
}

TEST_F(ItemTest, PictureSwapWaitsForEveryItemItDependsOn) {
    Item* box = make_item("Box_A", A::changeSprite, {0, 0});
    box->EndPosition = make_anchor("E1", {1, 1});
    // Names are separated by semicolons and must all be found in ContainingItemsList. With only
    // Cup_B present, Plate_B is missing and the swap is refused.
    box->DepnedentItemsList = "Cup_B;Plate_B";
    box->ContainingItemsList = "Cup_B;";
    h->step();
    // Called directly rather than by a tap, so neither the touch gates nor the click take part.
    box->ChangeSprite();
    EXPECT_EQ(errors(), 1);
    EXPECT_FALSE(box->bTaskCompleted);
    box->ContainingItemsList += "Plate_B;";
    box->ChangeSprite();
    EXPECT_TRUE(box->bTaskCompleted);
    EXPECT_EQ(sink->tasks.size(), 1u);
    // The replacement is there at once, while the old node stays a little longer and is gone after
    // 0.7 seconds.
    ASSERT_NE(h->find("E1/Box_B"), nullptr);
    h->step_seconds(0.7f);
    EXPECT_EQ(h->find("Box_A"), nullptr);
}

TEST_F(ItemTest, TrailingSemicolonAcceptsAnyContainedEntry) {
    Item* box = make_item("Box_A", A::changeSprite, {0, 0});
    box->EndPosition = make_anchor("E1", {1, 1});
    box->DepnedentItemsList = "Cup_B;";
    box->ContainingItemsList = "Spoon_B;";
    h->step();
    box->ChangeSprite();
    EXPECT_EQ(errors(), 1);  // "Cup_B;" is missing, the empty part would pass
    // Now there are only empty parts, and an empty part is satisfied by any contained entry, here
    // Spoon_B.
    box->DepnedentItemsList = ";";
    box->ChangeSprite();
    EXPECT_TRUE(box->bTaskCompleted);
}

struct ScaleCase {
    const char* name;
    A action;
    float factor;
    float expected;  // replacement's scale over the item's scale before the action
};
class ReplacementScale : public ItemTest, public ::testing::WithParamInterface<ScaleCase> {};

// With a factor of 0.6 and an item scale of 2, the snapped replacement ends at 1.2 and the swapped
// one at 2 * 0.6 * 0.6 = 0.72. Room data relies on both results, so the two paths must not be made
// alike.
TEST_P(ReplacementScale, SnapScalesOnceAndPictureSwapTwice) {
    const ScaleCase& c = GetParam();
    Item* box = make_item("Box_A", c.action, {0, 0});
    box->node()->local_scale = {2, 2, 1};
    box->endScaleFactor = c.factor;
    box->EndPosition = make_anchor("E1", {0.5f, 0});
    h->step();
    if (c.action == A::changeSprite)
        box->ChangeSprite();
    else
        drop_at(box, {0.4f, 0, 0});
    h->step_seconds(1);
    engine::Node* rep = h->find("E1/Box_B");
    ASSERT_NE(rep, nullptr);
    EXPECT_NEAR(rep->local_scale.x, 2 * c.expected, 1e-5f);
    // The replacement is only a picture from now on. With its item and collider off, it can
    // neither be touched nor report a second task.
    EXPECT_FALSE(rep->get_component<Item>()->enabled());
    EXPECT_FALSE(rep->get_component<engine::Collider2D>()->enabled());
    EXPECT_EQ(sink->tasks.size(), 1u);
    EXPECT_EQ(h->find("Box_A"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Item, ReplacementScale,
                         ::testing::Values(ScaleCase{"Snap", A::moveAndChangeSprite, 0.6f, 0.6f},
                                           ScaleCase{"Swap", A::changeSprite, 0.6f, 0.36f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTest, EraseNeedsItsChildrenAndFadesChildrenWithoutRenderersToo) {
    Item* it = make_item("Stain", A::eraseSprite, {0, 0});
    it->DepnedentItemsList = "Sticker";
    h->step();
    it->EraseSprite();
    EXPECT_EQ(errors(), 1);
    EXPECT_FALSE(it->bTaskCompleted);
    // For erasing, the dependency is met by a child node of that name; nothing is written to
    // ContainingItemsList here. Without a renderer this child has nothing to fade, and the fade
    // must pass over it.
    it->node()->create_child("Sticker");  // no renderer
    auto* shade = it->node()->create_child("Shade")->add_component<engine::SpriteRenderer>();
    it->EraseSprite();
    // Switched off at once, so no further touch can reach the item while it fades.
    EXPECT_FALSE(it->node()->get_component<engine::Collider2D>()->enabled());
    h->step_seconds(1.2f);
    EXPECT_LE(shade->color.a, 0.0f);
    EXPECT_EQ(sink->tasks.size(), 1u);
    h->step_seconds(0.6f);
    EXPECT_EQ(h->find("Stain"), nullptr);
}

TEST_F(ItemTest, LastTaskPausesPlayBeforeItsAnimation) {
    tidy::GameData::TotalTasks = 3;
    // With 2 of 3 done, the item about to be placed is the last one.
    tidy::GameData::CompletedTasks = 2;
    Item* cup = make_item("Cup", A::move, {0, 0});
    cup->EndPosition = make_anchor("E1", {0.5f, 0});
    h->step();
    drop_at(cup, {0.4f, 0, 0});
    EXPECT_TRUE(tidy::RoomScene::bPause);  // at once, while the snap has yet to run
    h->step_seconds(1);
    ASSERT_EQ(sink->pausedAtTask.size(), 1u);
    // The sink notes the pause flag at the moment the task message arrives, so this shows that
    // play was still paused by then.
    EXPECT_TRUE(sink->pausedAtTask[0]);
}

TEST_F(ItemTest, OtherThanLastTaskLeavesPlayRunning) {
    tidy::GameData::TotalTasks = 3;
    // After this item 1 of 3 is done, so play has to go on.
    tidy::GameData::CompletedTasks = 0;
    Item* it = make_item("Stain", A::eraseSprite, {0, 0});
    h->step();
    it->EraseSprite();
    EXPECT_FALSE(tidy::RoomScene::bPause);
}

TEST_F(ItemTest, HolderRecordsThePlacedItemAndCarriesIt) {
    Item* shelf = make_item("Shelf_A", A::changeSprite, {4, 0});
    Item* book = make_item("Book_A", A::moveAndChangeSprite, {-3, 0});
    book->EndPosition = make_anchor("E1", {0, 0});
    book->itemHolder = "Shelf_A";
    // With this set, the replacement ends up under the holder instead of under the anchor E1, so
    // it goes wherever the holder goes.
    book->destroyWithItemHolder = true;
    h->write_asset("resources/test_book.json", R"({"resources": {
        "Items/Room9/Book_B": {"node": {"name": "Book_B", "components": [
            {"type": "SpriteRenderer"}, {"type": "Collider2D"}, {"type": "Item"}]}}}})");
    h->step();
    drop_at(book, {0.2f, 0, 0});
    h->step_seconds(1);
    // The replacement's name with a semicolon after it, the form in which a holder's own
    // dependency list is checked before its picture swap.
    EXPECT_EQ(shelf->ContainingItemsList, "Book_B;");
    EXPECT_NE(h->find("Shelf_A/Book_B"), nullptr);
}

// ---- faults in content and in timing ----

TEST_F(ItemTest, MissingReplacementRefusesTheDropAndKeepsTheItem) {
    // The replacement's name is made by turning the ending _A into _B. The fixture has resources
    // for Box_B and Lamp_B but none for Vase_B.
    Item* vase = make_item("Vase_A", A::moveAndChangeSprite, {-2, 0});
    vase->EndPosition = make_anchor("E1", {0, 0});
    h->step();
    // Well within the snap offset of a free anchor, so the absent resource is the only reason to
    // refuse.
    drop_at(vase, {0.1f, 0, 0});
    h->step_seconds(1);
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(sink->tasks.empty());
    EXPECT_FALSE(vase->bTaskCompleted);
    EXPECT_EQ(h->find("Vase_A"), vase->node());
    EXPECT_EQ(vase->node()->world_position(), vase->StartPosition);
    EXPECT_TRUE(h->logged("no replacement resource Items/Room9/Vase_B"));
    EXPECT_FALSE(Item::bCleaning);
}

TEST_F(ItemTest, MissingReplacementRefusesThePictureSwap) {
    // Makes this the last task, so a pause set before the resource was checked would be noticed.
    tidy::GameData::TotalTasks = 1;
    Item* vase = make_item("Vase_A", A::changeSprite, {0, 0});
    vase->EndPosition = make_anchor("E1", {0, 0});
    h->step();
    h->tap_world({0, 0});
    h->step_seconds(1);
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(sink->tasks.empty());
    EXPECT_FALSE(vase->bTaskCompleted);
    EXPECT_FALSE(tidy::RoomScene::bPause);  // the last task has not begun
    // The old picture may be hidden only once its replacement is certain, or the item would vanish
    // with its task still open.
    EXPECT_TRUE(vase->node()->get_component<engine::SpriteRenderer>()->enabled());
}

TEST_F(ItemTest, AlternativeAnchorWithoutAResourceNameRefusesTheDrop) {
    Item* lamp = make_item("Lamp_A", A::moveAndChangeSprite, {-3, 0});
    engine::Node* end = make_anchor("E1", {0, 0});
    end->create_child("Taken");
    lamp->EndPosition = end;
    lamp->alternativeEndPositions = {make_anchor("E2", {2, 2}), make_anchor("E3", {4, 0})};
    // Names pair up with the anchors by position: E2 gets Lamp_B and E3 is left without one.
    lamp->alternativePrefabsName = "Lamp_B";  // one name for two anchors
    h->step();
    // Lands 0.1 from E3 and about 2.8 from E2, so only the anchor without a name is in reach.
    drop_at(lamp, {4, 0.1f, 0});
    h->step_seconds(1);
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(sink->tasks.empty());
    // The refused alternative must not have been stored as the end position, or the next drop
    // would start from the wrong anchor.
    EXPECT_EQ(lamp->EndPosition.get(), end);
    EXPECT_TRUE(h->logged("no resource name for alternative anchor E3"));
    // The named one still works.
    drop_at(lamp, {2, 2.1f, 0});
    h->step_seconds(1);
    EXPECT_EQ(sink->tasks.size(), 1u);
    EXPECT_NE(h->find("E2/Lamp_B"), nullptr);
}

TEST_F(ItemTest, CleaningMessageToAnItemRemovedThisFrameDoesNothing) {
    Item* dust = make_item("Dust", A::clean, {0, 0});
    h->step();
    dust->node()->destroy();
    // No step has run since destroy(), so the node can still be reached through the pointer. The
    // message must find no taker and return false.
    EXPECT_FALSE(dust->node()->send_message("FadeOut_CleaningTool"));
    h->step_seconds(2);
    EXPECT_TRUE(sink->tasks.empty());
}

TEST_F(ItemTest, CleanedTwiceCountsOnce) {
    Item* dust = make_item("Dust", A::clean, {0, 0});
    h->step();
    // Both messages arrive in the same frame, before the first fade has moved on, so the item must
    // remember that it is already being cleaned.
    dust->node()->send_message("FadeOut_CleaningTool");
    dust->node()->send_message("FadeOut_CleaningTool");
    h->step_seconds(2.5f);
    EXPECT_EQ(sink->tasks.size(), 1u);
}

TEST_F(ItemTest, WithoutSoundManagerGlowOrCameraRefusalsStillGlideBack) {
    h->find("SoundManager")->destroy();
    h->find("GLOW")->destroy();
    h->step();
    // The node is gone after the step above; this also clears what SoundManager keeps in statics,
    // so that later calls find no manager at all.
    tidy::SoundManager::ResetForTests();
    Item* cup = make_item("Cup", A::move, {-2, 0});
    h->step();
    h->press({-2, 0});
    h->move({-1.7f, 0});
    // The cup has no end position, so any drop is refused.
    h->release({3, 3});
    h->step_seconds(1);
    EXPECT_EQ(cup->node()->world_position(), cup->StartPosition);
    // With no sound manager there is no error sound to count, so the item's own static counter
    // shows that the refusal took place.
    EXPECT_EQ(Item::RefusedCount, 1);
    // The sink recorded the messages sent to the camera, so it must not be read from here on. The
    // erase still has to run to its end and remove the node.
    h->find("Main Camera")->destroy();
    h->step();
    Item* stain = make_item("Stain", A::eraseSprite, {0, 0});
    h->step();
    stain->EraseSprite();
    h->step_seconds(2);
    EXPECT_EQ(h->find("Stain"), nullptr);
}

}  // namespace
