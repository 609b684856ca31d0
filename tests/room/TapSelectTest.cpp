// Tap, then tap, on the real first room: each drag made as two taps, what puts a
// lifted thing back, what is a refused move, and how taps and drags meet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "room/Glow.hpp"
#include "room/Lifted.hpp"
#include "RoomTestSupport.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using tidy::CleaningTool;
using tidy::GameData;
using tidy::Item;
using tidy::ItemActionType;


// Plays the first room with moves made of two taps: the first lifts a thing, the second names
// where it goes. The helpers search the live scene for an unfinished item, a tool or a dirt, and
// find a world point whose hit test leads back to it. The tests tap those points and read the
// outcome from statics shared by the whole game: the lifted node, the completed tasks, the refused
// moves and the active tool. Picks depend on the room's present state, so each must be made after
// SetUp and after any move that uses something up.
class TapSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<roomtest::RoomRun>(1);
        // A fatal failure here also keeps the test body from running, so no test touches a room
        // that did not load.
        ASSERT_TRUE(run->loaded) << (*run)->last_error();
        (*run)->step_seconds(2.2f);  // the start-up pause
        // Checks that the wait above was long enough, since the tests expect their first tap to
        // count.
        ASSERT_FALSE(tidy::RoomScene::bPause);
        // The count is static and outlives a room, while the tests compare it with plain numbers
        // such as 1 and 2, so it has to start from zero.
        Item::RefusedCount = 0;
    }
    engine::Harness& h() { return **run; }

    // Scans every root again on each call, so the list is right only until the next step or move
    // changes the scene.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        h().engine().for_each_root([&](engine::Node& r) { r.get_components_in_children(out); });
        // A component can still be reached in the tree while its node is on the way out; picking
        // one would give a test a thing that is about to vanish.
        std::erase_if(out, [](T* c) { return c->destroyed() || c->node()->destroying(); });
        return out;
    }
    // A point of the thing that the routing gives to the thing itself.
    Vec2 touch_point(engine::Node* n) {
        auto* col = n->get_component<engine::Collider2D>();
        // The collider's offset is in the node's own space, so the world matrix has to place it;
        // without a collider the node's position serves.
        Vec2 c = col ? n->world_matrix().apply(col->offset) : n->world_position().xy();
        // Tries 25 points, the centre first and then up to 0.3 to each side, so a thing whose
        // middle is covered by another can still be touched at its edge.
        for (float dx : {0.0f, 0.15f, -0.15f, 0.3f, -0.3f})
            for (float dy : {0.0f, 0.15f, -0.15f, 0.3f, -0.3f}) {
                Vec2 p{c.x + dx, c.y + dy};
                // The hit may be a child of the thing, so the walk goes up through the parents. If
                // it ends without meeting n, something else takes the touch at p and the next
                // point is tried.
                for (engine::Node* hit = engine::Input::hit_test_world(h().engine(), p); hit; hit = hit->parent())
                    if (hit == n) return p;
            }
        // A function that returns a value cannot use a fatal assertion, so this marks the test as
        // failed and lets it go on with the centre.
        ADD_FAILURE() << "no free point on " << n->name;
        return c;
    }
    // Completed and disabled items are passed over before the caller's condition is asked. Null
    // means that nothing fits, and callers have to check for it.
    Item* first(const std::function<bool(Item&)>& want) {
        for (Item* it : all<Item>())
            if (!it->bTaskCompleted && it->enabled() && want(*it)) return it;
        return nullptr;
    }
    Item* loose(ItemActionType a) {
        return first([&](Item& it) {
            // The kind is tested first because touch_point records a test failure when it finds no
            // free point, which must not happen over items nobody asked for.
            if (it.itemActionType != a) return false;
            Vec2 p = touch_point(it.node());
            return engine::Input::hit_test_world(h().engine(), p) != nullptr;
        });
    }
    CleaningTool* tool(int no) {
        for (CleaningTool* t : all<CleaningTool>())
            if (t->ToolNo == no) return t;
        return nullptr;
    }
    // With fits true this finds a dirt on the layer the tool works on; with false, one on some
    // other layer, which the tool must refuse.
    Item* dirt_of(const CleaningTool& t, bool fits) {
        return first([&](Item& it) {
            return it.itemActionType == ItemActionType::clean &&
                   (engine::physics::layer_name(it.node()->layer) == t.InteractLayer()) == fits;
        });
    }
    Vec2 trash() {
        engine::Node* n = h().find("Trash");
        auto* col = n->get_component<engine::Collider2D>();
        return n->world_matrix().apply(col->offset);
    }
    bool glowing(engine::Node* n) {
        auto* g = h().find("GLOW")->get_component<tidy::Glow>();
        // Both halves are needed: the glow could still point at the node without being shown.
        return g->ActiveItem.get() == n && g->showing();
    }

    std::unique_ptr<roomtest::RoomRun> run;
};

TEST_F(TapSelectTest, TwoTapsDoWhatEachDragDoes) {
    struct Case {
        const char* what;
        // A function rather than a ready pair, so each case picks its thing when its turn comes,
        // in a room that the earlier cases have already changed.
        std::function<std::pair<engine::Node*, Vec2>()> thing_and_place;
    };
    const std::vector<Case> cases = {
        {"a loose item onto its anchor",
         [&]() -> std::pair<engine::Node*, Vec2> {
             Item* it = loose(ItemActionType::moveAndChangeSprite);
             // The empty pair becomes a failed assertion in the loop, before anything is
             // dereferenced.
             if (!it) return {nullptr, {}};
             return {it->node(), it->EndPosition->world_position().xy()};
         }},
        {"a piece of rubbish into the trash",
         [&]() -> std::pair<engine::Node*, Vec2> {
             Item* it = loose(ItemActionType::dispose);
             if (!it) return {nullptr, {}};
             return {it->node(), trash()};
         }},
        {"a tool onto a dirt it cleans",
         [&]() -> std::pair<engine::Node*, Vec2> {
             CleaningTool* t = tool(1);
             Item* d = t ? dirt_of(*t, true) : nullptr;
             if (!d) return {nullptr, {}};
             return {t->node(), touch_point(d->node())};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [thing, place] = c.thing_and_place();
        ASSERT_NE(thing, nullptr);
        // Read anew for each case, because the count runs on from one case to the next.
        const int done = GameData::CompletedTasks;
        const Vec3 before = thing->world_position();
        h().tap_world(touch_point(thing));
        EXPECT_EQ(tidy::Lifted::Get(), thing);
        if (auto* it = thing->get_component<Item>()) {
            EXPECT_TRUE(it->bLifted);
            EXPECT_TRUE(glowing(thing));
            EXPECT_EQ(thing->get_component<engine::SpriteRenderer>()->sorting_layer, "MOVE");
            EXPECT_EQ(thing->world_position(), before);  // lifted where it lies
        } else {
            EXPECT_GT(thing->world_position().y, before.y);  // up out of its cell
            EXPECT_EQ(CleaningTool::activeToolNo, thing->get_component<CleaningTool>()->ToolNo);
        }
        // The place was worked out before the first tap, while nothing was lifted.
        h().tap_world(place);
        EXPECT_EQ(tidy::Lifted::Get(), nullptr);
        // Leaves time for the move or the cleaning to play out, as the task is counted by the end
        // of it.
        h().step_seconds(4);
        EXPECT_EQ(GameData::CompletedTasks, done + 1);
        EXPECT_EQ(Item::RefusedCount, 0);
        EXPECT_EQ(CleaningTool::activeToolNo, 0);
    }
}

TEST_F(TapSelectTest, TheSameThingOrTheBareFloorPutsItBackQuietly) {
    Item* it = loose(ItemActionType::moveAndChangeSprite);
    ASSERT_NE(it, nullptr);
    auto* sr = it->node()->get_component<engine::SpriteRenderer>();
    // Taken before the first lift, so both rounds are held to the same untouched state.
    const int order = sr->order;
    const Vec3 at = it->node()->world_position();
    // Both rounds use the same item, which also shows that a thing put back can be lifted again.
    for (bool floor : {false, true}) {
        SCOPED_TRACE(floor ? "floor" : "same thing");
        h().tap_world(touch_point(it->node()));
        ASSERT_TRUE(it->bLifted);
        engine::clear_sounds_played();
        if (floor) {
            // A floor point far from every anchor of the item.
            Vec2 p{0, 4.6f};
            // Guards the choice of point: within reach of an anchor, the tap would place the item
            // instead of putting it back.
            ASSERT_FALSE(it->TakenAt({p.x, p.y, 0}));
            h().tap_world(p);
        } else {
            h().tap_world(touch_point(it->node()));
        }
        EXPECT_FALSE(it->bLifted);
        EXPECT_EQ(tidy::Lifted::Get(), nullptr);
        EXPECT_EQ(sr->order, order);
        EXPECT_EQ(sr->sorting_layer, "Default");
        EXPECT_FALSE(glowing(it->node()));
        EXPECT_EQ(it->node()->world_position(), at);
        EXPECT_FALSE(h().played("error"));
        EXPECT_EQ(Item::RefusedCount, 0);
    }
    // A lifted tool flies back home on the floor tap.
    CleaningTool* t = tool(2);
    ASSERT_NE(t, nullptr);
    const Vec3 home = t->StartPosition;
    h().tap_world(touch_point(t->node()));
    ASSERT_TRUE(t->bLifted);
    h().tap_world({0, 4.6f});
    // An item is back as soon as the tap is done, but a tool needs time for its flight.
    h().step_seconds(1);
    EXPECT_FALSE(t->bLifted);
    EXPECT_EQ(t->node()->world_position(), home);
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    EXPECT_EQ(Item::RefusedCount, 0);
}

TEST_F(TapSelectTest, AWrongPlaceIsARefusedMove) {
    // A tool on a dirt of another tool, and a loose item onto the trash.
    CleaningTool* t = tool(1);
    Item* other = t ? dirt_of(*t, false) : nullptr;
    // Covers a missing tool too, since other is null when t is.
    ASSERT_NE(other, nullptr);
    h().tap_world(touch_point(t->node()));
    ASSERT_TRUE(t->bLifted);
    h().tap_world(touch_point(other->node()));
    h().step_seconds(1);
    EXPECT_EQ(Item::RefusedCount, 1);
    EXPECT_EQ(t->node()->world_position(), t->StartPosition);
    EXPECT_TRUE(other->enabled());

    Item* it = loose(ItemActionType::moveAndChangeSprite);
    ASSERT_NE(it, nullptr);
    h().tap_world(touch_point(it->node()));
    ASSERT_TRUE(it->bLifted);
    h().tap_world(trash());
    // The count runs on through the test: one refusal from the tool and one from the item make 2.
    EXPECT_EQ(Item::RefusedCount, 2);
    EXPECT_FALSE(it->bLifted);
    EXPECT_FALSE(it->bTaskCompleted);
}

TEST_F(TapSelectTest, DragsAndTapsMeetWithoutConflict) {
    Item* a = loose(ItemActionType::moveAndChangeSprite);
    Item* b = loose(ItemActionType::dispose);
    ASSERT_TRUE(a && b);
    // A drag that begins on the lifted item carries it on to its anchor.
    h().tap_world(touch_point(a->node()));
    ASSERT_TRUE(a->bLifted);
    // Read after the lift, so the one task counted next comes from the drag.
    const int done = GameData::CompletedTasks;
    h().drag(touch_point(a->node()), a->EndPosition->world_position().xy());
    h().step_seconds(2);
    EXPECT_EQ(GameData::CompletedTasks, done + 1);  // the item is replaced by its new look
    // A drag of something else puts the lifted thing back first.
    Item* c = loose(ItemActionType::moveAndChangeSprite);
    // The first item is finished by now, so the search gives another one, still unplaced.
    ASSERT_NE(c, nullptr);
    h().tap_world(touch_point(c->node()));
    ASSERT_TRUE(c->bLifted);
    h().drag(touch_point(b->node()), trash());
    EXPECT_FALSE(c->bLifted);
    EXPECT_EQ(c->node()->get_component<engine::SpriteRenderer>()->sorting_layer, "Default");
    h().step_seconds(2);
    EXPECT_EQ(GameData::CompletedTasks, done + 2);  // the rubbish is gone
    // Zero for the whole test: being put back by someone else's drag is not a refusal.
    EXPECT_EQ(Item::RefusedCount, 0);
}

TEST_F(TapSelectTest, TimeOutPutsTheLiftedThingBack) {
    Item* it = loose(ItemActionType::moveAndChangeSprite);
    ASSERT_NE(it, nullptr);
    h().tap_world(touch_point(it->node()));
    ASSERT_TRUE(it->bLifted);
    // One second left against 2.5 s of play makes sure the clock runs out with the item still
    // lifted.
    GameData::TimeLeft = 1;
    h().step_seconds(2.5f);
    EXPECT_TRUE(GameData::bOutOfTime);
    EXPECT_FALSE(it->bLifted);
    EXPECT_EQ(tidy::Lifted::Get(), nullptr);
    // And no tap lifts anything now.
    h().tap_world(it->node()->world_position().xy());
    EXPECT_FALSE(it->bLifted);
}

}  // namespace
