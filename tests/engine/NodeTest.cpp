// The scene tree: deferred destruction, lookups, re-parenting, checked references.
#include <gtest/gtest.h>

#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;
using enginetest::Probe;
using enginetest::Script;
using enginetest::trace;

namespace {

// Builds small node trees in an empty headless scene and checks what destruction, lookup,
// re-parenting and activation do to them. Destruction is in two stages: destroy() marks a node,
// and the end of the frame removes it, so tests look at the tree both before and after a step.
// SetUp clears the trace that components write to, since it is shared by the tests, and then loads
// the scene that the harness adds nodes to.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace().clear();
        ASSERT_TRUE(h.load_empty_scene()) << h.last_error();
    }
    Harness h;
};

TEST_F(NodeTest, DestructionWaitsForTheEndOfTheFrame) {
    Node* parent = h.add_node("Parent");
    Node* a = h.add_node("A", parent);
    h.add_node("B", parent);
    auto* probe = a->add_component<Probe>("a");
    std::size_t seen_in_late = 0;
    bool seen_destroying = false;
    parent->add_component<Script>(Script::Hooks{
        .update =
            [&](Script&) {
                // Destroying in update lets late_update of the same frame look at the node while
                // it is marked but still in the tree. Both hooks test for frame 2, so nothing
                // happens in the first step.
                if (Time::frame_count == 2) a->destroy();
            },
        .late_update =
            [&](Script& s) {
                if (Time::frame_count != 2) return;
                seen_in_late = s.node()->child_count();
                seen_destroying = a->destroying();
            },
    });
    h.step(2);
    EXPECT_EQ(seen_in_late, 2u);  // still there for the rest of the frame
    EXPECT_TRUE(seen_destroying);
    EXPECT_EQ(parent->child_count(), 1u);
    EXPECT_EQ(parent->child(0)->name, "B");
    (void)probe;
    // The probe's destroy entry comes last, so no later callback of that component was traced.
    EXPECT_EQ(trace().back(), "a:destroy");
}

TEST_F(NodeTest, DestroyThenSceneSwitchBeforeTheNextFrame) {
    Node* a = h.add_node("A");
    a->destroy();
    ASSERT_TRUE(h.load_empty_scene());  // the node goes with its scene first
    // These steps pass the point where marked nodes are removed, after the scene switch has
    // already taken the node away, so the pending removal must not touch it again.
    h.step(2);
    EXPECT_EQ(h.find("A"), nullptr);
}

TEST_F(NodeTest, OnDestroyMayDestroyOthers) {
    Node* a = h.add_node("A");
    Node* b = h.add_node("B");
    NodeRef rb(b);
    // This hook runs while the end of the frame is already removing nodes, so the removal must
    // cope with a node being added to its work. One step has to be enough for both.
    a->add_component<Script>(Script::Hooks{.destroy = [&](Script&) {
        // Going through the reference, not the raw pointer, makes the hook do nothing if the other
        // node has already gone.
        if (Node* n = rb.get()) n->destroy();
    }});
    a->destroy();
    h.step();
    EXPECT_FALSE(rb);
}

TEST_F(NodeTest, LookupsSkipInactiveNodes) {
    Node* canvas = h.add_node("Canvas");
    Node* popup = h.add_node("Popup", canvas);
    Node* button = h.add_node("Button", popup);
    button->tag = "Finger";
    h.add_node("Hidden")->set_active(false);
    EXPECT_EQ(h.find("Canvas/Popup/Button"), button);
    EXPECT_EQ(h.find("Popup/Button"), button);  // a path may start below a root
    EXPECT_EQ(h.engine().find_with_tag("Finger"), button);
    EXPECT_EQ(h.find("Hidden"), nullptr);
    // Only the popup is switched off; the button below it becomes unreachable by path, by name and
    // by tag because an ancestor is inactive.
    popup->set_active(false);
    EXPECT_EQ(h.find("Canvas/Popup/Button"), nullptr);
    EXPECT_EQ(h.find("Button"), nullptr);
    EXPECT_EQ(h.engine().find_with_tag("Finger"), nullptr);
    EXPECT_EQ(canvas->find_child("Popup"), popup);  // direct child lookup sees all
}

// A local placement relative to the parent. The rotation is one angle in degrees, as the tree
// turns only in the plane.
struct Placement {
    Vec3 pos;
    float rot;
    Vec3 scale;
};

struct ReparentCase {
    const char* name;
    Placement old_parent, new_parent, child;
};
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.name; }

class ReparentTest : public NodeTest, public ::testing::WithParamInterface<ReparentCase> {};

void place(Node* n, const Placement& p) {
    n->local_position = p.pos;
    n->local_rotation = p.rot;
    n->local_scale = p.scale;
}

TEST_P(ReparentTest, KeepsTheWorldPlacement) {
    const auto& c = GetParam();
    Node* from = h.add_node("From");
    Node* to = h.add_node("To");
    Node* child = h.add_node("Child", from);
    place(from, c.old_parent);
    place(to, c.new_parent);
    place(child, c.child);
    // World values are read before the move and serve as the reference for both moves below. They
    // must be taken after all three nodes are placed, since the child's values depend on its
    // parent's.
    Vec3 pos = child->world_position();
    float rot = child->world_rotation();
    Vec3 scale = child->lossy_scale();
    Affine m = child->world_matrix();

    child->set_parent(to);
    ASSERT_EQ(child->parent(), to);
    EXPECT_NEAR(child->world_position().x, pos.x, 1e-4);
    EXPECT_NEAR(child->world_position().y, pos.y, 1e-4);
    EXPECT_NEAR(child->world_position().z, pos.z, 1e-4);
    EXPECT_NEAR(child->world_rotation(), rot, 1e-3);
    EXPECT_NEAR(child->lossy_scale().x, scale.x, 1e-4);
    EXPECT_NEAR(child->lossy_scale().y, scale.y, 1e-4);
    // The matrix fixes the direction of both axes at once, so it also shows a lost flip in the
    // "mirrored" case.
    Affine n = child->world_matrix();
    for (auto [a, b] : {std::pair{m.a, n.a}, {m.b, n.b}, {m.c, n.c}, {m.d, n.d}, {m.tx, n.tx}, {m.ty, n.ty}})
        EXPECT_NEAR(a, b, 1e-4);

    // This second move is checked against the values saved before the first one, so an error from
    // either move shows up.
    child->set_parent(nullptr);  // to a root of the scene
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->scene(), h.scene());
    EXPECT_NEAR(child->world_position().x, pos.x, 1e-4);
    EXPECT_NEAR(child->world_rotation(), rot, 1e-3);
    EXPECT_NEAR(child->lossy_scale().y, scale.y, 1e-4);
}

// In "moved" the child's world position is (3 + 1, -1 + 2, 2 + 0.5) = (4, 1, 2.5), so under the
// new parent at (-4, 5, -1) its local position must become (8, -4, 3.5). Rotation is paired only
// with equal x and y scales: an uneven parent scale over a turned child gives a shear, which a
// position, one angle and a scale can't express.
INSTANTIATE_TEST_SUITE_P(
    ParentTransforms, ReparentTest,
    ::testing::Values(
        ReparentCase{"identity", {{0, 0, 0}, 0, {1, 1, 1}}, {{0, 0, 0}, 0, {1, 1, 1}}, {{1, 2, 0}, 0, {1, 1, 1}}},
        ReparentCase{"moved", {{3, -1, 2}, 0, {1, 1, 1}}, {{-4, 5, -1}, 0, {1, 1, 1}}, {{1, 2, 0.5f}, 0, {1, 1, 1}}},
        ReparentCase{"rotated", {{1, 1, 0}, 90, {1, 1, 1}}, {{-2, 0, 0}, -30, {1, 1, 1}}, {{1, 0, 0}, 15, {1, 1, 1}}},
        ReparentCase{"scaled", {{0, 0, 0}, 0, {2, 2, 1}}, {{1, 1, 0}, 0, {0.5f, 0.5f, 1}}, {{1, 1, 0}, 0, {1, 1, 1}}},
        ReparentCase{"stretched", {{0, 0, 0}, 0, {2, 3, 1}}, {{1, 0, 0}, 0, {4, 0.5f, 1}}, {{1, 1, 0}, 0, {1, 2, 1}}},
        ReparentCase{"rotated_and_scaled",
                     {{2, 0, 0}, 45, {2, 2, 1}},
                     {{0, 3, 0}, 120, {0.5f, 0.5f, 1}},
                     {{1, -1, 0}, 10, {1.5f, 1.5f, 1}}},
        ReparentCase{"mirrored", {{0, 0, 0}, 0, {-1, 1, 1}}, {{0, 0, 0}, 0, {1, 1, 1}}, {{2, 1, 0}, 0, {1, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, ReparentUnderOwnDescendantIsRefused) {
    Node* a = h.add_node("A");
    Node* b = h.add_node("B", a);
    // Accepting this would make a loop of two nodes cut off from the scene's roots, so the call
    // must leave both parent links as they were.
    a->set_parent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(NodeTest, NodeRefBecomesNullAfterDestruction) {
    Node* a = h.add_node("A");
    Node* child = h.add_node("Child", a);
    NodeRef ra(a), rc(child), none;
    EXPECT_EQ(ra.get(), a);
    EXPECT_FALSE(none);
    a->destroy();
    EXPECT_TRUE(ra);  // until the end of the frame
    h.step();
    EXPECT_FALSE(ra);
    // Only the parent was destroyed; its child goes with it, and references to the child must turn
    // null too.
    EXPECT_FALSE(rc);
    EXPECT_EQ(ra.operator->(), nullptr);
}

TEST_F(NodeTest, DeactivationCallsDisableAndReactivationEnable) {
    struct Flags : Component {
        int enables = 0, disables = 0;
        void on_enable() override { ++enables; }
        void on_disable() override { ++disables; }
    };
    Node* parent = h.add_node("P");
    auto* f = h.add_node("C", parent)->add_component<Flags>();
    // Adding a component to an active node enables it at once, without a step.
    EXPECT_EQ(f->enables, 1);
    parent->set_active(false);
    // The repeated call changes no state, so it must not call on_disable again.
    parent->set_active(false);
    EXPECT_EQ(f->disables, 1);
    parent->set_active(true);
    EXPECT_EQ(f->enables, 2);
}

}  // namespace

namespace {

// Depth passes down the tree like the other axes: a node's world z is its parent's world z plus
// its local z times the product of the z scales above it.
TEST(NodeDepthTest, DepthFollowsParentsPositionAndScale) {
    Harness h;
    ASSERT_TRUE(h.load_empty_scene());
    Node* a = h.add_node("A");
    a->local_position = {1, 0, 2};
    a->local_scale = {1, 1, 3};
    Node* b = h.add_node("B", a);
    b->local_position = {0, 0, 1};
    b->local_scale = {2, 2, 0.5f};
    Node* c = h.add_node("C", b);
    c->local_position = {1, 1, 4};
    EXPECT_FLOAT_EQ(b->world_z(), 5);   // 2 + 3 * 1
    EXPECT_FLOAT_EQ(c->world_z(), 11);  // 5 + 3 * 0.5 * 4
    // The parent sits at x 1 and scales x and y by 2, which gives x = 1 + 2 * 1 = 3 and y = 2 * 1
    // = 2.
    EXPECT_EQ(c->world_position(), (Vec3{3, 2, 11}));
    c->set_world_position({0, 0, 2});
    // Setting a world position inverts the same sum: (2 - 5) / (3 * 0.5) = -2.
    EXPECT_FLOAT_EQ(c->local_position.z, -2);
}

}  // namespace
