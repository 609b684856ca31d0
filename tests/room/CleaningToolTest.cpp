// Cleaning tools from the real tool prefabs in a small tray, the tray's touch
// switch and the tray pager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Animator.hpp"
#include "engine/Physics.hpp"
#include "engine/Resources.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Glide.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"
#include "room/bottomObjectSwap.hpp"
#include "room/cleaningControl.hpp"
#include "tests/room/RoomTestSupport.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using tidy::CleaningTool;
using tidy::Item;
using tidy::ItemActionType;
using tidy::ToolType;

using roomtest::TaskSink;

void reset_state() { roomtest::reset_fixture_state(); }

nlohmann::json slot(const char* name, float x) {
    return {{"name", name},
            {"pos", {x, -4.1}},
            {"components",
             {{{"type", "Image"}, {"sprite", "art/ui/tool_slot.svg"}, {"size", {1.2, 1.2}}, {"raycast_target", false}},
              {{"type", "Mask"}, {"size", {1.2, 1.2}}}}},
            {"children",
             {{{"name", "toolInactive"},
               {"active", false},
               {"components", {{{"type", "Image"}, {"sprite", "art/ui/tool_inactive.svg"}}}}}}}};
}

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        h = std::make_unique<engine::Harness>();
        nlohmann::json nodes = nlohmann::json::array();
        nodes.push_back(engine::Harness::camera_node());
        nodes.push_back(roomtest::sound_manager_node());
        nodes.push_back({{"name", "ActiveTool"}});
        nodes.push_back(
            {{"name", "ToolTray"},
             {"components",
              {{{"type", "Canvas"}, {"sorting_layer", "UI"}},
               {{"type", "cleaningControl"},
                {"cleaningtool1", "ToolTray/Tool01Mask"},
                {"cleaningtool2", "ToolTray/Tool02Mask"},
                {"cleaningtool3", "ToolTray/Tool03Mask"}}}},
             {"children", {slot("Tool01Mask", -7.9f), slot("Tool02Mask", -6.6f), slot("Tool03Mask", -5.3f)}}});
        sink = roomtest::start_fixture(*h, nodes, "ToolFixture");
        ASSERT_NE(sink, nullptr);
    }
    void TearDown() override {
        h.reset();
        reset_state();
    }

    CleaningTool* make_tool(const char* prefab, const char* cell, int no) {
        engine::Node* n = engine::Resources::instantiate(prefab);
        EXPECT_NE(n, nullptr) << prefab;
        if (!n) return nullptr;
        n->set_parent(h->find(std::string("ToolTray/") + cell), true);
        n->local_scale = {1, 1, 1};
        auto* t = n->get_component<CleaningTool>();
        t->ToolNo = no;
        return t;
    }
    Item* make_dirt(const std::string& name, Vec2 at, int toolNo) {
        engine::Node* n = h->add_node(name);
        n->local_position = {at.x, at.y, 0};
        n->layer = engine::physics::layer_index("Tool" + std::to_string(toolNo) + "Interact");
        n->add_component<engine::SpriteRenderer>()->sprite.size = {0.6f, 0.6f};
        n->add_component<engine::Collider2D>()->size = {0.6f, 0.6f};
        Item* it = n->add_component<Item>();
        it->itemActionType = ItemActionType::clean;
        return it;
    }
    // Carries the tool so that it ends exactly at `to` (the drag keeps the
    // offset taken when it begins), optionally without letting go.
    void carry(CleaningTool* t, Vec2 to, bool release = true) {
        Vec2 p = t->node()->world_position().xy();
        h->press(p);
        h->move(p + Vec2{0.3f, 0});
        for (int i = 1; i <= 10; ++i) h->move(p + Vec2{0.3f, 0} + (to - p) * (i / 10.0f));
        if (release) h->release(to + Vec2{0.3f, 0});
    }
    static int count_sound(const char* part) {
        int n = 0;
        for (auto& s : engine::sounds_played())
            if (s.clip.find(part) != std::string::npos) ++n;
        return n;
    }
    int& budget(int slotNo) { return tidy::RoomScene::ToolActionsLeft[static_cast<std::size_t>(slotNo - 1)]; }

    std::unique_ptr<engine::Harness> h;
    TaskSink* sink = nullptr;
};

TEST_F(ToolTest, OneDropCleansBothItemsUnderItAndSpendsTwoUnits) {
    CleaningTool* brush = make_tool("Prefabs/Tools/Brush", "Tool01Mask", 1);
    make_dirt("DirtA", {0, 0}, 1);
    make_dirt("DirtB", {0.4f, 0}, 1);
    budget(1) = 3;
    h->step();
    const Vec3 home = brush->StartPosition;
    EXPECT_EQ(home, h->find("ToolTray/Tool01Mask")->world_position());
    carry(brush, {0.2f, 0});
    EXPECT_EQ(budget(1), 1);
    EXPECT_FALSE(brush->bIskoriscen);
    EXPECT_TRUE(CleaningTool::bCleaning);
    EXPECT_TRUE(tidy::RoomScene::bTaskAnim);
    h->step_seconds(0.2f);
    // A brush goes to the item the query gave last, a little above it.
    EXPECT_NEAR(brush->node()->world_position().x, 0.4f, 1e-3f);
    EXPECT_NEAR(brush->node()->world_position().y, 0.3f, 1e-3f);
    h->step_seconds(3);
    EXPECT_EQ(sink->tasks.size(), 2u);
    EXPECT_EQ(brush->node()->world_position(), home);
    EXPECT_EQ(brush->node()->parent()->name, "Tool01Mask");
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    EXPECT_FALSE(CleaningTool::bCleaning);
    EXPECT_EQ(count_sound("error"), 0);
}

TEST_F(ToolTest, UsedUpToolShowsItsOverlayAndRefusesLaterDrags) {
    CleaningTool* brush = make_tool("Prefabs/Tools/Brush", "Tool01Mask", 1);
    make_dirt("DirtA", {0, 0}, 1);
    make_dirt("DirtB", {3, 0}, 1);
    budget(1) = 1;
    h->step();
    engine::Node* overlay = h->find("ToolTray/Tool01Mask")->find_child("toolInactive");
    carry(brush, {0, 0});
    EXPECT_TRUE(brush->bIskoriscen);
    EXPECT_FALSE(overlay->active_self());  // only once it is back
    h->step_seconds(3);
    EXPECT_TRUE(overlay->active_self());
    EXPECT_EQ(sink->tasks.size(), 1u);
    engine::clear_sounds_played();
    carry(brush, {3, 0});
    h->step_seconds(3);
    EXPECT_EQ(count_sound("tool_click"), 0);
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    EXPECT_EQ(sink->tasks.size(), 1u);
    EXPECT_NE(h->find("DirtB"), nullptr);
}

TEST_F(ToolTest, ItemOnAnotherToolsLayerIsNotCleaned) {
    CleaningTool* brush = make_tool("Prefabs/Tools/Brush", "Tool01Mask", 1);
    make_dirt("Dust", {0, 0}, 2);
    budget(1) = 1;
    budget(2) = 1;
    h->step();
    carry(brush, {0, 0});
    EXPECT_EQ(count_sound("error"), 1);
    EXPECT_EQ(CleaningTool::activeToolNo, 1);  // until it is back in its cell
    // A gentle wobble on its way home, ending straight.
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        h->step();
        widest = std::max(widest, std::abs(brush->node()->local_rotation));
    }
    EXPECT_GT(widest, 3.0f);
    EXPECT_LE(widest, tidy::Glide::kWobbleDegrees);
    h->step_seconds(1);
    EXPECT_EQ(brush->node()->local_rotation, 0.0f);
    EXPECT_EQ(brush->node()->world_position(), brush->StartPosition);
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    EXPECT_EQ(budget(1), 1);
    EXPECT_EQ(budget(2), 1);
    EXPECT_TRUE(sink->tasks.empty());
}

TEST_F(ToolTest, OnlyOneToolAtATime) {
    CleaningTool* brush = make_tool("Prefabs/Tools/Brush", "Tool01Mask", 1);
    CleaningTool* duster = make_tool("Prefabs/Tools/Duster", "Tool02Mask", 2);
    h->step();
    carry(brush, {0, 0}, false);
    EXPECT_EQ(brush->node()->parent()->name, "ActiveTool");
    duster->on_begin_drag({});
    EXPECT_FALSE(duster->bDrag);
    h->release({0.3f, 0});  // nothing there: the brush flies back
    duster->on_begin_drag({});
    EXPECT_FALSE(duster->bDrag);
    h->step_seconds(1);
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    carry(duster, {0, 0});
    EXPECT_EQ(count_sound("error"), 2);
}

TEST_F(ToolTest, TimeOutWhileCarriedFliesBackWithoutSound) {
    CleaningTool* brush = make_tool("Prefabs/Tools/Brush", "Tool01Mask", 1);
    make_dirt("Dirt", {0, 0}, 1);
    budget(1) = 1;
    h->step();
    carry(brush, {0, 0}, false);
    tidy::GameData::bOutOfTime = true;
    h->step();
    EXPECT_FALSE(brush->bDrag);
    h->release({0.3f, 0});
    h->step_seconds(1);
    EXPECT_EQ(count_sound("error"), 0);
    EXPECT_EQ(brush->node()->world_position(), brush->StartPosition);
    EXPECT_EQ(budget(1), 1);
    EXPECT_TRUE(sink->tasks.empty());
}

struct ScrubCase {
    const char* prefab;
    const char* state;
    Vec2 offset;  // where the tool stops on the item
};
class ToolScrub : public ToolTest, public ::testing::WithParamInterface<ScrubCase> {};

TEST_P(ToolScrub, PlaysItsCleaningAnimationOnTheItemForItsLength) {
    const ScrubCase& c = GetParam();
    CleaningTool* tool = make_tool(c.prefab, "Tool01Mask", 1);
    make_dirt("Dirt", {1, 1}, 1);
    budget(1) = 1;
    h->step();
    carry(tool, {1.1f, 1});
    h->step_seconds(0.2f);
    auto* anim = tool->node()->child(0)->get_component<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->current_state(), c.state);
    const float length = anim->current_state_length();
    EXPECT_GE(length, 0.8f);
    EXPECT_LE(length, 1.2f);
    EXPECT_NEAR(tool->node()->world_position().x, 1 + c.offset.x, 1e-3f);
    EXPECT_NEAR(tool->node()->world_position().y, 1 + c.offset.y, 1e-3f);
    h->step_seconds(length - 0.2f);
    EXPECT_NEAR(tool->node()->world_position().x, 1 + c.offset.x, 1e-3f);  // still scrubbing
    h->step_seconds(1);
    EXPECT_EQ(tool->node()->world_position(), tool->StartPosition);
}

INSTANTIATE_TEST_SUITE_P(Tool, ToolScrub,
                         ::testing::Values(ScrubCase{"Prefabs/Tools/Brush", "LeftRightClean", {0, 0.3f}},
                                           ScrubCase{"Prefabs/Tools/Duster", "DusterClean", {-0.2f, 0}},
                                           ScrubCase{"Prefabs/Tools/Sponge", "UpDownClean", {0, 0}}),
                         [](const auto& info) { return std::string(info.param.state); });

TEST_F(ToolTest, TrayTouchesGoOffWhileCleaningAndOnWhenAToolFliesBack) {
    CleaningTool* brush = make_tool("Prefabs/Tools/Brush", "Tool01Mask", 1);
    make_dirt("Dirt", {0, 0}, 1);
    budget(1) = 2;
    auto* cell = h->find("ToolTray/Tool02Mask")->get_component<engine::Image>();
    cell->raycast_target = true;
    h->step();
    carry(brush, {0, 0});
    EXPECT_FALSE(cell->raycast_target);
    h->step_seconds(3);
    EXPECT_FALSE(cell->raycast_target);  // a cleaning does not switch them back
    carry(brush, {5, 0});                // nothing there
    h->step();
    EXPECT_TRUE(cell->raycast_target);
}

TEST(ToolTable, SlotsServeTheirRoomsCatalogueTools) {
    struct Row {
        int room;
        std::array<ToolType, 3> tools;
    };
    const Row rows[] = {{1, {ToolType::brush, ToolType::duster, ToolType::sponge}},
                        {3, {ToolType::duster, ToolType::brush, ToolType::sponge}},
                        {11, {ToolType::duster, ToolType::brush, ToolType::sponge}},
                        {12, {ToolType::none, ToolType::none, ToolType::none}}};
    for (const Row& r : rows) EXPECT_EQ(CleaningTool::ReturnRoomTools(r.room), r.tools) << "room " << r.room;
}

// ---- the tray pager ----

class PagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<engine::Harness>();
        ASSERT_TRUE(h->load_empty_scene());
    }
    tidy::bottomObjectSwap* make_pager(std::vector<float> positions) {
        engine::Node* root = h->add_node("Tray");
        panel = h->add_node("Panel", root);
        next = h->add_node("Next", root)->add_component<engine::Button>();
        previous = h->add_node("Previous", root)->add_component<engine::Button>();
        engine::Node* n = h->add_node("Pager", root);
        // Fields first, as a scene would set them, then the component's awake.
        auto pager = std::make_unique<tidy::bottomObjectSwap>();
        pager->next.node = next->node();
        pager->previous.node = previous->node();
        pager->panelholder = panel;
        pager->positions = std::move(positions);
        auto* raw = pager.get();
        n->add_component(std::move(pager));
        h->step();
        return raw;
    }
    std::unique_ptr<engine::Harness> h;
    engine::Node* panel = nullptr;
    engine::Button *next = nullptr, *previous = nullptr;
};

TEST_F(PagerTest, ThreePagesThereAndBack) {
    auto* p = make_pager({0, -4, -8});
    EXPECT_EQ(tidy::bottomObjectSwap::instance(), p);
    EXPECT_FALSE(next->interactable);
    p->left();
    h->step_seconds(0.6f);
    EXPECT_FLOAT_EQ(panel->local_position.x, -4);
    EXPECT_TRUE(next->interactable);
    EXPECT_TRUE(previous->interactable);
    h->key(engine::Key::Left);
    h->step_seconds(0.6f);
    EXPECT_FLOAT_EQ(panel->local_position.x, -8);
    EXPECT_FALSE(previous->interactable);
    EXPECT_TRUE(h->logged("this is worked!!"));
    p->left();
    h->step_seconds(0.6f);
    EXPECT_EQ(p->counter, 2);
    EXPECT_FLOAT_EQ(panel->local_position.x, -8);
    p->right();
    h->key(engine::Key::Right);
    h->step_seconds(0.6f);
    EXPECT_EQ(p->counter, 0);
    EXPECT_FLOAT_EQ(panel->local_position.x, 0);
    EXPECT_FALSE(next->interactable);
    EXPECT_TRUE(previous->interactable);
}

TEST_F(PagerTest, SinglePageMovesNothingButMarksTheLastPage) {
    auto* p = make_pager({0});
    p->left();
    h->step_seconds(0.6f);
    EXPECT_EQ(p->counter, 0);
    EXPECT_FLOAT_EQ(panel->local_position.x, 0);
    EXPECT_FALSE(previous->interactable);
}

TEST_F(PagerTest, MissingButtonsAndPanelAreSkipped) {
    engine::Node* n = h->add_node("Pager");
    auto* p = n->add_component<tidy::bottomObjectSwap>();
    p->positions = {0, -4};
    h->step();
    p->left();
    p->right();
    h->step();
    EXPECT_EQ(p->counter, 0);
}

}  // namespace
