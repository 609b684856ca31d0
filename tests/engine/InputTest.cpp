// Touch routing: which node a press reaches, taps against drags, blockers, masks,
// multi-touch and buttons.
#include <gtest/gtest.h>

#include "engine/Physics.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;
using enginetest::Receiver;
using enginetest::trace;

namespace {

// Writes "<node>:<event>" for every pointer event it gets.
class Touchable : public Component {
public:
    std::uint32_t pointer_mask() const override { return 127; }
    void on_pointer_down(const PointerEvent&) override { note("down"); }
    void on_pointer_up(const PointerEvent&) override { note("up"); }
    void on_pointer_click(const PointerEvent&) override { note("click"); }
    void on_pointer_exit(const PointerEvent&) override { note("exit"); }
    void on_begin_drag(const PointerEvent&) override { note("begin_drag"); }
    // Only counted, since the number of moves differs between cases; a trace entry per move would
    // keep tests from comparing whole event lists.
    void on_drag(const PointerEvent&) override { ++drags; }
    void on_end_drag(const PointerEvent&) override { note("end_drag"); }
    int drags = 0;

private:
    // Entries are keyed by node name, so two nodes of the same name write to the same list.
    void note(const char* what) { trace().push_back(node()->name + ":" + what); }
};

// Keeps the order of the trace and strips the prefix, so "A:down" gives "down" for "A". The match
// must start at position 0 and include the colon, so a node called "AB" is not taken for "A".
std::vector<std::string> events_of(const std::string& node) {
    std::vector<std::string> out;
    for (auto& l : trace())
        if (l.rfind(node + ":", 0) == 0) out.push_back(l.substr(node.size() + 1));
    return out;
}

// Base for the touch and key tests: an empty scene and a cleared trace for each test, with helpers
// that build touchable nodes. The trace is shared by the whole program, so entries of an earlier
// test would otherwise show up here.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace().clear();
        ASSERT_TRUE(h.load_empty_scene()) << h.last_error();
    }
    // A touchable world object: a box collider drawn on a sorting layer.
    Node* world(const std::string& name, Vec3 at = {}, std::string layer = "Default", int order = 0,
                Vec2 size = {2, 2}) {
        Node* n = h.add_node(name);
        n->local_position = at;
        // Gets no picture: it is there for its layer and order, which decide between overlapping
        // colliders. The collider below sets the area that can be touched.
        auto* sr = n->add_component<SpriteRenderer>();
        sr->sorting_layer = std::move(layer);
        sr->order = order;
        n->add_component<Collider2D>()->size = size;
        n->add_component<Touchable>();
        return n;
    }
    Node* canvas(const std::string& name, int order = 0) {
        Node* n = h.add_node(name);
        n->add_component<Canvas>()->order = order;
        return n;
    }
    // A touchable UI rectangle.
    Node* ui(const std::string& name, Node* parent, Vec2 at = {}, Vec2 size = {2, 2}) {
        // The position is relative to the parent, and the Image size is the area that takes
        // touches.
        Node* n = h.add_node(name, parent);
        n->local_position = at;
        n->add_component<Image>()->size = size;
        n->add_component<Touchable>();
        return n;
    }
    Harness h;
};

struct Target {
    bool ui;
    std::string layer;  // sorting layer (world) or canvas layer (UI)
    int order;
    // Used for world targets only; the UI branch of the test ignores it.
    float z;
};

// Two targets stacked at the same spot, and the name of the one that must take the press.
struct TopCase {
    const char* name;
    Target a, b;  // a is made first, so b is later in the tree
    const char* winner;
};
void PrintTo(const TopCase& c, std::ostream* os) { *os << c.name; }

// InputTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class TopmostTest : public InputTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopmostTest, TopmostTargetTakesThePress) {
    const auto& c = GetParam();
    for (auto [name, t] : {std::pair{"A", c.a}, std::pair{"B", c.b}}) {
        if (t.ui) {
            // Each UI target gets a canvas of its own, so the layer and order under test belong to
            // the canvas and not to the rectangle in it.
            Node* cv = canvas(std::string("Canvas") + name, t.order);
            cv->get_component<Canvas>()->sorting_layer = t.layer;
            ui(name, cv);
        } else {
            world(name, {0, 0, t.z}, t.layer, t.order);
        }
    }
    h.tap_world({0.5f, 0.5f});  // the first frame after building: nothing drawn yet
    std::string loser = std::string(c.winner) == "A" ? "B" : "A";
    // The winner gets the whole tap and the loser nothing at all: a press goes to one target and
    // is not passed on to those below.
    EXPECT_EQ(events_of(c.winner), (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(events_of(loser).empty());
}

// Apart from the two tree-order cases, the winner is A, which tree order alone would make the
// loser. The rows also rank the rules: in "sorting_layer" A wins with order 0 against 5, so the
// layer counts before the order, and in "ui_over_world" order 100 does not lift a world object
// above the UI.
INSTANTIATE_TEST_SUITE_P(
    DrawOrder, TopmostTest,
    ::testing::Values(TopCase{"later_in_tree", {false, "Default", 0, 0}, {false, "Default", 0, 0}, "B"},
                      TopCase{"sorting_layer", {false, "HINT", 0, 0}, {false, "Default", 5, 0}, "A"},
                      TopCase{"order", {false, "Default", 3, 0}, {false, "Default", 1, 0}, "A"},
                      TopCase{"nearer_depth", {false, "Default", 0, -1}, {false, "Default", 0, 0}, "A"},
                      TopCase{"ui_over_world", {true, "UI", 0, 0}, {false, "MOVE", 100, 0}, "A"},
                      TopCase{"tool_layer_over_ui", {false, "TOOL", 0, 0}, {true, "UI", 0, 0}, "A"},
                      TopCase{"canvas_order", {true, "UI", 2, 0}, {true, "UI", 1, 0}, "A"},
                      TopCase{"ui_later_in_tree", {true, "UI", 0, 0}, {true, "UI", 0, 0}, "B"}),
    [](const auto& info) { return std::string(info.param.name); });

// The tap lands on Icon, whose Image takes the hit but has no Touchable. The search then climbs to
// Panel, which gets the full tap as if it had been hit itself.
TEST_F(InputTest, HandlerIsLookedForOnParents) {
    Node* cv = canvas("Canvas");
    Node* panel = ui("Panel", cv);
    Node* icon = h.add_node("Icon", panel);
    icon->add_component<Image>();  // takes the hit, has no handler
    h.tap("Canvas/Panel/Icon");
    EXPECT_EQ(events_of("Panel"), (std::vector<std::string>{"down", "up", "click"}));
}

// One press moved sideways by move_px screen pixels, and whether that must count as a drag. The
// limit scales with height: at 1440 it is 10 * 1440 / 720 = 20 pixels, so 15 is still a tap and 21
// a drag.
struct DragCase {
    const char* name;
    float screen_height;
    float move_px;
    bool drag;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// Not built on InputTest, because each case needs a harness with its own screen height; the test
// therefore clears the trace itself.
class TapOrDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(TapOrDragTest, ThresholdSeparatesTapFromDrag) {
    const auto& c = GetParam();
    trace().clear();
    Harness h(TIDY_ASSETS_DIR, {c.screen_height * 16 / 9, c.screen_height});
    ASSERT_TRUE(h.load_empty_scene());
    Node* n = h.add_node("Board");
    n->add_component<Collider2D>()->size = {8, 8};
    auto* t = n->add_component<Touchable>();
    Vec2 at = h.world_to_screen({0, 0});
    h.press_screen(at);
    // Moves in two halves, which shows that the distance is measured from the press point. For 11
    // pixels each step is only 5.5, below the limit of 10, yet the second one must start the drag.
    h.move_screen(at + Vec2{c.move_px * 0.5f, 0});
    h.move_screen(at + Vec2{c.move_px, 0});
    h.release_screen(at + Vec2{c.move_px, 0});
    if (c.drag) {
        // Starting a drag sends exit before begin_drag. The release then sends up and end_drag but
        // no click, so one gesture is never both a tap and a drag.
        EXPECT_EQ(events_of("Board"), (std::vector<std::string>{"down", "exit", "begin_drag", "up", "end_drag"}));
        EXPECT_GE(t->drags, 1);
    } else {
        // A move of exactly the limit, 10 pixels at a height of 720, still clicks: a drag needs
        // more than that.
        EXPECT_EQ(events_of("Board"), (std::vector<std::string>{"down", "up", "click"}));
        EXPECT_EQ(t->drags, 0);
    }
}

// The threshold is 10 pixels at 720 pixels of height and grows with the screen.
INSTANTIATE_TEST_SUITE_P(Threshold, TapOrDragTest,
                         ::testing::Values(DragCase{"still", 720, 0, false}, DragCase{"small", 720, 9, false},
                                           DragCase{"at_threshold", 720, 10, false},
                                           DragCase{"past_threshold", 720, 11, true}, DragCase{"long", 720, 200, true},
                                           DragCase{"small_on_tall_screen", 1440, 15, false},
                                           DragCase{"past_on_tall_screen", 1440, 21, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ReleaseOverAnotherTargetIsNoClick) {
    world("A", {-3, 0, 0});
    world("B", {3, 0, 0});
    auto* in = &h.engine().input();
    // The six units from A to B would otherwise start a drag, and the missing click would then
    // prove nothing about the change of target.
    in->drag_threshold_px = 1e6f;  // keep it a press, not a drag
    h.press({-3, 0});
    h.release({3, 0});
    // The release goes to the node that took the press, even though the pointer is over B by then.
    // B saw no press, so it gets no event.
    EXPECT_EQ(events_of("A"), (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(events_of("B").empty());
}

TEST_F(InputTest, FullScreenBlockerStopsTouchesBelowIt) {
    world("Item");
    Node* overlay = canvas("Overlay");
    overlay->add_component<InputBlocker>();
    ui("Close", overlay, {3, 3}, {1, 1});  // the pop-up's own button still works
    // Hits nothing but the blocker, which has no handler, so the tap is swallowed instead of
    // reaching Item. The next tap lands on Close, a child of the blocker's node, and goes through.
    h.tap_world({0, 0});
    h.tap_world({3, 3});
    EXPECT_TRUE(events_of("Item").empty());
    EXPECT_EQ(events_of("Close"), (std::vector<std::string>{"down", "up", "click"}));
    // An inactive blocker stops nothing, so the same tap now reaches Item.
    overlay->set_active(false);
    h.tap_world({0, 0});
    EXPECT_EQ(events_of("Item"), (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, NonBlockingGroupMakesItsSubtreeUntouchable) {
    world("Item");
    Node* group = canvas("Group");
    auto* blocker = group->add_component<InputBlocker>();
    // Takes the whole subtree out of touch handling: Inside is drawn over Item but is skipped.
    blocker->blocking = false;
    ui("Inside", group);
    h.tap_world({0, 0});
    EXPECT_TRUE(events_of("Inside").empty());
    EXPECT_EQ(events_of("Item"), (std::vector<std::string>{"down", "up", "click"}));  // falls through
    blocker->blocking = true;
    blocker->full_screen = false;
    h.tap_world({0, 0});
    // Exactly one tap is listed, so the first one left no trace on Inside.
    EXPECT_EQ(events_of("Inside"), (std::vector<std::string>{"down", "up", "click"}));
}

// Content is 8 wide and reaches from -4 to 4, while the mask lets through only -1 to 1. The tap at
// 0.5 hits Content; the one at 2.5 is cut off by the mask and falls to Behind, which covers 2 to
// 3.
TEST_F(InputTest, MaskClipsTouches) {
    world("Behind", {2.5f, 0, 0}, "Default", 0, {1, 1});
    Node* cv = canvas("Canvas");
    Node* viewport = h.add_node("Viewport", cv);
    viewport->add_component<Mask>()->size = {2, 2};
    ui("Content", viewport, {}, {8, 8});
    h.tap_world({0.5f, 0});
    h.tap_world({2.5f, 0});  // on the content, but outside the mask
    EXPECT_EQ(events_of("Content"), (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(events_of("Behind"), (std::vector<std::string>{"down", "up", "click"}));
}

// Both UI nodes lie over Below and would win the tap. One is inactive, the other has an Image that
// refuses hits although its Touchable is still there.
TEST_F(InputTest, InactiveAndDisabledTargetsTakeNothing) {
    world("Below");
    Node* cv = canvas("Canvas");
    Node* hidden = ui("Hidden", cv);
    hidden->set_active(false);
    Node* off = ui("Off", cv);
    off->get_component<Image>()->raycast_target = false;
    h.tap_world({0, 0});
    EXPECT_EQ(events_of("Below"), (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, SecondFingerIgnoredWithoutMultiTouch) {
    for (bool multi : {false, true}) {
        trace().clear();
        h.engine().input().multi_touch_enabled = multi;
        // Made in the first round only; the second round uses the same nodes with a cleared trace.
        if (!h.find("A")) {
            world("A", {-3, 0, 0});
            world("B", {3, 0, 0});
        }
        h.press({-3, 0}, 0);
        // The second finger goes down and up while the first is still held. Without multi-touch it
        // is dropped completely, and in both rounds it must not disturb the click on A.
        h.press({3, 0}, 1);
        h.release({3, 0}, 1);
        h.release({-3, 0}, 0);
        EXPECT_EQ(events_of("A"), (std::vector<std::string>{"down", "up", "click"})) << multi;
        if (multi)
            EXPECT_EQ(events_of("B"), (std::vector<std::string>{"down", "up", "click"}));
        else
            EXPECT_TRUE(events_of("B").empty());
    }
}

TEST_F(InputTest, ButtonClickSendsItsMethodToTheTarget) {
    auto* receiver = h.add_node("Main Camera Proxy")->add_component<Receiver>();
    Node* cv = canvas("Canvas");
    Node* btn = h.add_node("BtnPlay", cv);
    btn->add_component<Image>();
    auto* button = btn->add_component<Button>();
    // Each entry names a node, a method and an argument. One click sends all entries in list
    // order, so the receiver records "int:3" and then "Ping".
    button->on_click.push_back({receiver->node(), "TakeInt", 3});
    button->on_click.push_back({receiver->node(), "Ping", {}});
    ASSERT_TRUE(h.tap("Canvas/BtnPlay"));
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"int:3", "Ping"}));

    button->interactable = false;
    h.tap("Canvas/BtnPlay");
    // Still the two calls of the first click: a button that is not interactable sends nothing.
    EXPECT_EQ(receiver->calls.size(), 2u);
    button->interactable = true;
    h.press(Vec2{0, 0});
    EXPECT_TRUE(button->pressed());
    h.release(Vec2{0, 0});
    EXPECT_FALSE(button->pressed());
    // Two calls from the first tap and two from this press and release; the tap in between added
    // none.
    EXPECT_EQ(receiver->calls.size(), 4u);
}

TEST_F(InputTest, ButtonWhoseTargetIsGoneDoesNothing) {
    Node* target = h.add_node("Target");
    target->add_component<Receiver>();
    Node* cv = canvas("Canvas");
    Node* btn = h.add_node("Btn", cv);
    btn->add_component<Image>();
    btn->add_component<Button>()->on_click.push_back({target, "Ping", {}});
    // The button's entry still refers to the node after this. The click must notice that the
    // target is gone and skip it; tap still returns true because the button itself was reached.
    target->destroy();
    h.step();
    EXPECT_TRUE(h.tap("Canvas/Btn"));
}

TEST_F(InputTest, KeysArePressedForOneFrame) {
    auto& in = h.engine().input();
    h.key_down(Key::Escape);
    EXPECT_TRUE(in.key_pressed(Key::Escape));
    EXPECT_TRUE(in.key_held(Key::Escape));
    // The next frame ends the "pressed" state, while "held" lasts until key_up.
    h.step();
    EXPECT_FALSE(in.key_pressed(Key::Escape));
    EXPECT_TRUE(in.key_held(Key::Escape));
    h.key_up(Key::Escape);
    EXPECT_TRUE(in.key_released(Key::Escape));
    EXPECT_FALSE(in.key_held(Key::Escape));
}

TEST_F(InputTest, SceneSwitchDropsAPressInProgress) {
    world("A");
    h.press({0, 0});
    // The new A has the same name and place as the old one, so an "up" sent to either of them
    // would show in the list.
    ASSERT_TRUE(h.load_empty_scene());
    world("A");
    h.release({0, 0});
    EXPECT_EQ(events_of("A"), std::vector<std::string>{"down"});  // only the old one's
}

}  // namespace

namespace {

TEST_F(InputTest, TargetDestroyedDuringAPressGetsNothingMore) {
    Node* a = world("A");
    h.press({0, 0});
    a->destroy();
    h.step();
    // This move is long enough to start a drag and the release would normally send an up. Neither
    // may be sent, as the pressed node no longer exists.
    h.move({3, 0});
    h.release({3, 0});
    EXPECT_EQ(events_of("A"), std::vector<std::string>{"down"});
}

TEST_F(InputTest, HarnessDragMovesEveryFrameFromNodeToNode) {
    Node* piece = world("Piece", {-3, 0, 0}, "Default", 0, {1, 1});
    world("Bin", {3, 2, 0}, "Default", 0, {1, 1});
    auto* t = piece->get_component<Touchable>();
    long before = Time::frame_count;
    ASSERT_TRUE(h.drag("Piece", "Bin", 0.5f));
    // Half a second at 60 frames a second gives the 30 moves; the press and the release take one
    // frame each.
    EXPECT_EQ(Time::frame_count - before, 32);  // press, 30 moves, release
    EXPECT_EQ(events_of("Piece"), (std::vector<std::string>{"down", "exit", "begin_drag", "up", "end_drag"}));
    // Not the full 30, because the first moves may be spent getting past the drag threshold.
    EXPECT_GE(t->drags, 28);
    Vec2 end = h.screen_to_world(h.engine().input().pointer_position());
    EXPECT_NEAR(end.x, 3, 1e-3);
    EXPECT_NEAR(end.y, 2, 1e-3);
    EXPECT_FALSE(h.drag("NoSuchNode", "Bin"));
}

TEST_F(InputTest, ButtonInANonInteractableGroupDoesNotClick) {
    auto* receiver = h.add_node("Target")->add_component<Receiver>();
    world("Below");
    Node* cv = canvas("Popup");
    auto* group = cv->add_component<InputBlocker>();
    // Unlike blocking = false, this leaves the subtree in the way of touches: the button is hit
    // but sends nothing, and Below gets nothing either.
    group->interactable = false;
    Node* btn = h.add_node("Ok", cv);
    btn->add_component<Image>();
    btn->add_component<Button>()->on_click.push_back({receiver->node(), "Ping", {}});
    h.tap("Popup/Ok");
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_TRUE(events_of("Below").empty());  // the group still stops the touch
    group->interactable = true;
    h.tap("Popup/Ok");
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Ping"});
}

}  // namespace
