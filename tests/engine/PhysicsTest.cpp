// The circle overlap query: layer mask, boundary, order, what it skips.
#include <gtest/gtest.h>

#include "engine/Physics.hpp"
#include "engine/headless/Harness.hpp"

using namespace engine;

namespace {

// Places colliders in an empty headless scene and checks which of them a circle query returns. The
// helpers make one node per collider, and the result is turned into node names, so tests compare
// plain lists in which the order counts too. Queries also run before any frame step, so they must
// see the current placement, layer and state without waiting for an update.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.load_empty_scene()) << h.last_error(); }
    Collider2D* box(const std::string& name, Vec2 at, Vec2 size, std::string_view layer = "Items",
                    Node* parent = nullptr) {
        Node* n = h.add_node(name, parent);
        n->local_position = at;
        n->layer = physics::layer_index(layer);
        auto* c = n->add_component<Collider2D>();
        c->size = size;
        return c;
    }
    Collider2D* circle(const std::string& name, Vec2 at, float r) {
        // Reuses the box helper for the node and its layer, then switches the shape.
        auto* c = box(name, at, {1, 1});
        c->shape = Collider2D::Shape::Circle;
        c->radius = r;
        return c;
    }
    std::vector<std::string> hits(Vec2 at, float r, std::uint32_t mask) {
        std::vector<std::string> out;
        for (auto* c : physics::overlap_circle_all(at, r, mask)) out.push_back(c->node()->name);
        return out;
    }
    std::uint32_t items() { return physics::layer_mask({"Items"}); }
    Harness h;
};

// The position and radius here belong to the query circle; the shape it is tested against stays at
// the origin.
struct BoundaryCase {
    const char* name;
    bool circle;  // else a 1x1 box, both at the origin with radius / half size 0.5
    Vec2 at;
    float radius;
    bool hit;
};
void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class OverlapBoundaryTest : public PhysicsTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(OverlapBoundaryTest, TouchingCounts) {
    const auto& c = GetParam();
    if (c.circle)
        circle("Shape", {0, 0}, 0.5f);
    else
        box("Shape", {0, 0}, {1, 1});
    // In "box_corner_touching" the centre (1.25, 1.5) is (0.75, 1) away from the corner (0.5,
    // 0.5), a distance of 1.25. That equals the radius, so it counts as a hit, while a radius of
    // 1.2 misses. A radius of 0 tests a single point, and a point on the box's corner is a hit as
    // well.
    EXPECT_EQ(!hits(c.at, c.radius, items()).empty(), c.hit);
}

// 0.75, 1 and 1.25 are exact in binary, so the touching cases are exact.
INSTANTIATE_TEST_SUITE_P(Boundaries, OverlapBoundaryTest,
                         ::testing::Values(BoundaryCase{"circle_inside", true, {0.2f, 0.1f}, 0.1f, true},
                                           BoundaryCase{"circle_touching", true, {1, 0}, 0.5f, true},
                                           BoundaryCase{"circle_apart", true, {1.01f, 0}, 0.5f, false},
                                           BoundaryCase{"circle_touching_diagonal", true, {0.75f, 1}, 0.75f, true},
                                           BoundaryCase{"box_edge_touching", false, {1, 0}, 0.5f, true},
                                           BoundaryCase{"box_edge_apart", false, {1.01f, 0}, 0.5f, false},
                                           BoundaryCase{"box_corner_touching", false, {1.25f, 1.5f}, 1.25f, true},
                                           BoundaryCase{"box_corner_apart", false, {1.25f, 1.5f}, 1.2f, false},
                                           BoundaryCase{"box_point_inside", false, {0.5f, -0.5f}, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerMaskSelectsLayers) {
    box("Item", {0, 0}, {1, 1}, "Items");
    box("Tool", {0, 0}, {1, 1}, "Tools");
    box("Trash", {0, 0}, {1, 1}, "Trash");
    // All three boxes lie in the same place, so only the mask can tell them apart.
    EXPECT_EQ(hits({0, 0}, 0.1f, items()), std::vector<std::string>{"Item"});
    EXPECT_EQ(hits({0, 0}, 0.1f, physics::layer_mask({"Tools", "Trash"})), (std::vector<std::string>{"Tool", "Trash"}));
    EXPECT_TRUE(hits({0, 0}, 0.1f, physics::layer_mask({"Water"})).empty());
    // An unknown layer name adds no bit, so the mask is empty and matches nothing.
    EXPECT_EQ(physics::layer_mask({"NoSuchLayer"}), 0u);
}

TEST_F(PhysicsTest, ResultsComeInCreationOrder) {
    Node* holder = h.add_node("Holder");
    box("First", {0, 0}, {1, 1});
    box("Second", {0.2f, 0}, {1, 1});
    box("Third", {0, 0.2f}, {1, 1}, "Items", holder);  // earlier in the tree, created last
    EXPECT_EQ(hits({0.1f, 0.1f}, 0.1f, items()), (std::vector<std::string>{"First", "Second", "Third"}));
    // Frames in between must not reorder the colliders, for example into tree order.
    h.step(3);
    EXPECT_EQ(hits({0.1f, 0.1f}, 0.1f, items()), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST_F(PhysicsTest, SkipsDisabledInactiveAndDestroyed) {
    box("Disabled", {0, 0}, {1, 1})->set_enabled(false);
    box("Inactive", {0, 0}, {1, 1})->node()->set_active(false);
    box("Destroyed", {0, 0}, {1, 1})->node()->destroy();
    box("Live", {0, 0}, {1, 1});
    // Before the step the destroyed node is still in the tree, so the query itself has to pass
    // over it. After the step it has been removed, and the answer must stay the same.
    EXPECT_EQ(hits({0, 0}, 0.1f, items()), std::vector<std::string>{"Live"});
    h.step();
    EXPECT_EQ(hits({0, 0}, 0.1f, items()), std::vector<std::string>{"Live"});
}

TEST_F(PhysicsTest, ShapesFollowTheirNodesPlacement) {
    Node* parent = h.add_node("Parent");
    parent->local_position = {5, 0, 0};
    parent->local_rotation = 90;
    parent->local_scale = {2, 2, 1};
    box("Long", {0, 0}, {2, 0.5f}, "Items", parent);  // 4 x 1 after scale, turned upright
    // Turned upright, the box covers x from 4.5 to 5.5 and y from -2 to 2, so this point is
    // inside. The next point, at x 6.9, would be a hit only if the rotation were ignored, as the
    // box would then reach from 3 to 7.
    EXPECT_FALSE(hits({5, 1.9f}, 0, items()).empty());
    EXPECT_TRUE(hits({6.9f, 0}, 0, items()).empty());
    auto* c = circle("Round", {-5, 0}, 0.5f);
    c->node()->local_scale = {3, 1, 1};  // scaled by the larger axis
    // The radius becomes 0.5 * 3 = 1.5 and reaches x = -3.5, so -3.6 is inside. With the smaller
    // scale of 1 it would end at -4.5.
    EXPECT_FALSE(hits({-3.6f, 0}, 0, items()).empty());
}

}  // namespace
