// The draw list: what is drawn, in which order, with which clip and alpha.
#include <gtest/gtest.h>

#include <array>

#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"

using namespace engine;

namespace {

// Checks the draw list from two sides: first by sorting commands made by hand, then by stepping a
// headless scene and reading the list the engine collected. The sort tests write an identity into
// each command's text, so the new order can be read back after sort(). The scene tests add nodes
// with drawing components and need one step before they read the list, since the frame is what
// fills it.
struct SortCase {
    const char* name;
    // Per command: sorting layer, order, depth, tree order; listed as collected.
    std::vector<std::array<float, 4>> cmds;
    std::vector<int> expected;  // indices into cmds, in draw order
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class DrawSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(DrawSortTest, OrdersByLayerOrderDepthThenTree) {
    const auto& c = GetParam();
    DrawList list;
    for (std::size_t i = 0; i < c.cmds.size(); ++i) {
        DrawCmd cmd;
        // The case table keeps all four keys as floats so that they fit one array; the
        // whole-number keys are cast back to their field types here.
        cmd.sorting_layer = static_cast<int>(c.cmds[i][0]);
        cmd.order = static_cast<int>(c.cmds[i][1]);
        cmd.depth = c.cmds[i][2];
        cmd.tree_order = static_cast<std::uint32_t>(c.cmds[i][3]);
        cmd.text = std::to_string(i);
        list.cmds.push_back(cmd);
    }
    list.sort();
    std::vector<int> got;
    for (auto& cmd : list.cmds) got.push_back(std::stoi(cmd.text));
    EXPECT_EQ(got, c.expected);
}

// A smaller layer, order or tree order draws first, but a larger depth does: "farther_first" has
// depths -1, 5 and 0 and draws 5, 0, -1. In "layer_first" the order 9 on layer 0 still comes
// before -5 on layer 1, because a later key counts only when the earlier ones are equal.
INSTANTIATE_TEST_SUITE_P(
    Keys, DrawSortTest,
    ::testing::Values(
        SortCase{"already_sorted", {{0, 0, 0, 1}, {0, 0, 0, 2}, {1, 0, 0, 0}}, {0, 1, 2}},
        SortCase{"layer_first", {{3, 0, 0, 0}, {0, 9, 0, 1}, {1, -5, 0, 2}}, {1, 2, 0}},
        SortCase{"order_within_layer", {{0, 2, 0, 0}, {0, -1, 0, 1}, {0, 0, 0, 2}}, {1, 2, 0}},
        SortCase{"farther_first", {{0, 0, -1, 0}, {0, 0, 5, 1}, {0, 0, 0, 2}}, {1, 2, 0}},
        SortCase{"tree_last", {{0, 0, 0, 7}, {0, 0, 0, 3}, {0, 0, 0, 5}}, {1, 2, 0}},
        // One node's several commands keep the order they were made in.
        SortCase{"ties_keep_collection_order", {{1, 0, 0, 4}, {0, 0, 0, 9}, {1, 0, 0, 4}, {1, 0, 0, 4}}, {1, 0, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawSortRepeatTest, SameKeysAgainSortTheSameWay) {
    // A frame that repeats the last one's keys reuses its order: it must still
    // order this frame's commands, not last frame's.
    for (int round = 0; round < 3; ++round) {
        DrawList list;
        for (int i = 0; i < 5; ++i) {
            DrawCmd cmd;
            // Gives the orders 0, 3, 1, 4, 2: each value once and not yet sorted, so the sort has
            // work to do in every round.
            cmd.order = (i * 3) % 5;
            // The round in the text shows whether a command belongs to this list, as the keys
            // alone are the same in all three rounds.
            cmd.text = std::to_string(round) + ":" + std::to_string(cmd.order);
            list.cmds.push_back(cmd);
        }
        list.sort();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(list.cmds[i].text, std::to_string(round) + ":" + std::to_string(i));
    }
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.load_empty_scene()) << h.last_error(); }
    SpriteRenderer* sprite(const std::string& name, Node* parent = nullptr) {
        Node* n = h.add_node(name, parent);
        auto* sr = n->add_component<SpriteRenderer>();
        sr->sprite = load_sprite("art/ui/coin.svg");
        return sr;
    }
    std::vector<std::string> drawn() {
        std::vector<std::string> out;
        // A text command has no image, so its text stands for it in the result.
        for (auto& c : h.engine().draw_list().cmds) out.push_back(c.image.empty() ? c.text : c.image);
        return out;
    }
    Harness h;
};

TEST_F(RenderTest, DrawsActiveEnabledVisibleThings) {
    sprite("Shown");
    sprite("Hidden")->node()->set_active(false);
    sprite("Disabled")->set_enabled(false);
    sprite("Clear")->color.a = 0;
    auto* fade = sprite("Faded");
    fade->color.a = 0.5f;
    h.step();
    // Only "Shown" and "Faded" are left: a sprite with alpha 0 gives no command at all, just like
    // an inactive node or a disabled component.
    ASSERT_EQ(h.engine().draw_list().cmds.size(), 2u);
    // Both sprites have equal layer, order and depth, so tree order puts the faded one second.
    EXPECT_FLOAT_EQ(h.engine().draw_list().cmds[1].color.a, 0.5f);
}

TEST_F(RenderTest, GroupAlphaAndMaskReachTheSubtree) {
    Node* canvas = h.add_node("Canvas");
    canvas->add_component<Canvas>();
    Node* group = h.add_node("Group", canvas);
    group->add_component<InputBlocker>()->alpha = 0.5f;
    Node* view = h.add_node("View", group);
    view->add_component<Mask>()->size = {2, 4};
    Node* label = h.add_node("Label", view);
    auto* t = label->add_component<Text>();
    t->text = "Hello";
    h.step();
    ASSERT_EQ(drawn(), std::vector<std::string>{"Hello"});
    const DrawCmd& cmd = h.engine().draw_list().cmds[0];
    // The label's own colour is left alone; the 0.5 comes from the group two levels up.
    EXPECT_FLOAT_EQ(cmd.color.a, 0.5f);
    ASSERT_TRUE(cmd.has_clip);
    // The mask of 2 by 4 is centred on its node at the origin, so it spans -1 to 1 in x and -2 to
    // 2 in y.
    EXPECT_FLOAT_EQ(cmd.clip.x0, -1);
    EXPECT_FLOAT_EQ(cmd.clip.y1, 2);
    EXPECT_EQ(cmd.sorting_layer, sorting_layer_index("UI"));
}

TEST_F(RenderTest, WorldSpritesSortUnderTheCanvas) {
    auto* top = sprite("Top");
    top->sorting_layer = "TOOL";
    top->sprite = load_sprite("art/tools/brush.svg");
    Node* canvas = h.add_node("Canvas");
    canvas->add_component<Canvas>();
    auto* img = h.add_node("Panel", canvas)->add_component<Image>();
    img->sprite = load_sprite("art/ui/popup_panel.svg");
    sprite("Floor");  // last in the tree, lowest layer
    h.step();
    // The tree order is Top, Panel, Floor, and the layers turn it round: the floor sprite on its
    // default layer, then the canvas, then TOOL.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"art/ui/coin.svg", "art/ui/popup_panel.svg", "art/tools/brush.svg"}));
}

}  // namespace
