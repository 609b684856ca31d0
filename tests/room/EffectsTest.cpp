// Task particles and the glow from their real prefabs, and the animation
// content the room's play relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameData.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Animator.hpp"
#include "engine/Particles.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Glow.hpp"
#include "room/Item.hpp"
#include "room/ParticlesController.hpp"
#include "room/RoomScene.hpp"

namespace {

using engine::Vec3;
using tidy::ParticlesController;
using tidy::ToolType;

// Loads a camera and the two prefabs from content into a headless scene for each test, so the
// checks cover the prefab data as well as the code. The tests then drive the components by hand
// and let time pass with step or step_seconds.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flags the tests set are static members and outlive any one scene, so state is
        // cleared before the scene loads and once more after it is gone.
        tidy::reset_class_state();
        h = std::make_unique<engine::Harness>();
        nlohmann::json nodes = {engine::Harness::camera_node(),
                                {{"name", "TaskParticles"}, {"prefab", "Prefabs/Room/TaskParticles"}},
                                {{"name", "GLOW"}, {"prefab", "Prefabs/Room/Glow"}}};
        ASSERT_TRUE(h->load_scene_json({{"nodes", nodes}}, "EffectsFixture")) << h->last_error();
        ps = h->get<ParticlesController>("TaskParticles");
        glow = h->get<tidy::Glow>("GLOW");
        ASSERT_NE(ps, nullptr);
        ASSERT_NE(glow, nullptr);
    }
    void TearDown() override {
        h.reset();
        tidy::reset_class_state();
    }
    engine::ParticleSystem* emitter(int i) const {
        return h->get<engine::ParticleSystem>("TaskParticles/PS" + std::to_string(i));
    }
    std::unique_ptr<engine::Harness> h;
    ParticlesController* ps = nullptr;
    tidy::Glow* glow = nullptr;
};

TEST_F(EffectsTest, EmittersAndTheirChildrenDrawOnTheToolLayerAndStartStopped) {
    for (int i = 1; i <= 3; ++i) {
        // A different layer and a running emitter are set before the first step, so the checks
        // below can pass only if that step puts both right.
        emitter(i)->sorting_layer = "UI";
        emitter(i)->play();
    }
    h->step();
    for (int i = 1; i <= 3; ++i) {
        engine::Node* n = h->find("TaskParticles/PS" + std::to_string(i));
        EXPECT_EQ(emitter(i)->sorting_layer, "TOOL");
        EXPECT_FALSE(emitter(i)->is_playing());
        // Without a child the loop below would check nothing and still pass.
        ASSERT_GE(n->child_count(), 1u);
        for (std::size_t c = 0; c < n->child_count(); ++c)
            EXPECT_EQ(n->child(c)->get_component<engine::ParticleSystem>()->sorting_layer, "TOOL");
    }
}

// Shots go off at 0, 0.1, 0.2 and 0.3 seconds. A flight takes about half a second, so at 0.3 all
// three emitters are still busy and the fourth call starts nothing.
TEST_F(EffectsTest, FourTasksWithinHalfASecondGiveThreeFlights) {
    h->step();
    const Vec3 counter{-7, 4.5f, 0};
    for (int i = 0; i < 4; ++i) {
        ps->ShootPS({static_cast<float>(i), 0, 0}, counter);
        h->step_seconds(0.1f);
    }
    EXPECT_EQ(ps->FlightsInAir(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(emitter(i)->is_playing());
    h->step_seconds(0.5f);
    EXPECT_EQ(ps->FlightsInAir(), 0);
    h->step_seconds(1);
    EXPECT_EQ(ps->FlightsInAir(), 0);  // the fourth was not kept for later
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(emitter(i)->is_playing());
        // Emitters stay where their flight ended: at the counter's x and y, but at z -1 instead of
        // the 0 that was passed in.
        Vec3 at = emitter(i)->node()->world_position();
        EXPECT_EQ(at, (Vec3{-7, 4.5f, -1}));
    }
}

class FlightTime : public EffectsTest, public ::testing::WithParamInterface<float> {};

TEST_P(FlightTime, TakesAboutHalfASecondAtAnyFrameRate) {
    h->dt = GetParam();
    h->step();
    ps->ShootPS({0, 0, 0}, {5, 0, 0});
    double began = engine::Time::time;
    int frames = 0;
    // The cap ends the loop if the flag never drops. Even 1000 of the shortest frames add up to
    // over 8 seconds, so the upper bound below then fails instead of the test hanging.
    while (ps->bPS1Active && frames < 1000) {
        h->step();
        ++frames;
    }
    double took = engine::Time::time - began;
    EXPECT_GE(took, 0.45);
    // The loop sees the end of a flight only on a frame, so the limit widens by two of them: at
    // 1/20 second that is 0.55 + 0.1 = 0.65.
    EXPECT_LE(took, 0.55 + 2 * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Effects, FlightTime, ::testing::Values(1.0f / 120, 1.0f / 60, 1.0f / 20),
                         [](const auto& info) { return std::to_string(static_cast<int>(1 / info.param)) + "fps"; });

// Three flights end in turn with the tool busy, with an item busy and with neither busy. The flag
// must survive the first two and drop only after the third.
TEST_F(EffectsTest, TaskAnimationFlagDropsOnlyWhenNothingIsPlaying) {
    h->step();
    tidy::RoomScene::bTaskAnim = true;
    tidy::CleaningTool::bCleaning = true;
    ps->ShootPS({0, 0, 0}, {-7, 4.5f, 0});
    h->step_seconds(1.5f);  // flight, then the longer wait for a busy tool
    EXPECT_TRUE(tidy::RoomScene::bTaskAnim);
    tidy::CleaningTool::bCleaning = false;
    h->step_seconds(1);
    EXPECT_TRUE(tidy::RoomScene::bTaskAnim);  // nothing drops it but a flight's end
    tidy::Item::bCleaning = true;
    ps->ShootPS({0, 0, 0}, {-7, 4.5f, 0});
    h->step_seconds(1);
    EXPECT_TRUE(tidy::RoomScene::bTaskAnim);
    tidy::Item::bCleaning = false;
    ps->ShootPS({0, 0, 0}, {-7, 4.5f, 0});
    h->step_seconds(1);
    EXPECT_FALSE(tidy::RoomScene::bTaskAnim);
}

// Removes a node in its update, as an item's own sequence does.
class Remover : public engine::Component {
public:
    engine::NodeRef target;
    void update() override {
        // update goes on running after the target is gone, so the reference is asked for a live
        // node every frame before destroy is called.
        if (engine::Node* n = target.get()) n->destroy();
    }
};

TEST_F(EffectsTest, GlowFollowsItsItemAndHidesTheFrameTheItemGoes) {
    engine::Node* item = h->add_node("Cup");
    item->local_position = {2, -1, 0};
    h->step();
    EXPECT_FALSE(glow->showing());
    glow->ActiveItem = item;
    h->step();
    EXPECT_TRUE(glow->showing());
    // Looks through the draw commands for an image whose name contains glow, so the test sees what
    // was drawn and not just what showing() reports.
    auto glow_drawn = [&] {
        for (const auto& cmd : h->engine().draw_list().cmds)
            if (cmd.image.find("glow") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(glow_drawn());
    EXPECT_EQ(glow->node()->world_position().xy(), (engine::Vec2{2, -1}));
    item->local_position = {-3, 2, 0};
    h->step();
    EXPECT_EQ(glow->node()->world_position().xy(), (engine::Vec2{-3, 2}));

    // The item is destroyed inside the step, during an update, and not between two steps, so the
    // glow has to notice within that same frame. The item pointer must not be used after this
    // step.
    h->add_node("Remover")->add_component<Remover>()->target = item;
    h->step();
    EXPECT_FALSE(glow->showing());
    EXPECT_FALSE(glow_drawn());
}

// ---- content ----

struct PrefabCase {
    const char* path;
    ToolType type;
};

TEST(PlayContent, ToolPrefabsCarryTheirKindAndScrubAnimation) {
    engine::Harness h;
    ASSERT_TRUE(h.load_empty_scene());
    const PrefabCase cases[] = {{"Prefabs/Tools/Brush", ToolType::brush},
                                {"Prefabs/Tools/Duster", ToolType::duster},
                                {"Prefabs/Tools/Sponge", ToolType::sponge}};
    for (const auto& c : cases) {
        engine::Node* n = engine::Resources::instantiate(c.path);
        ASSERT_NE(n, nullptr) << c.path;
        auto* tool = n->get_component<tidy::CleaningTool>();
        ASSERT_NE(tool, nullptr) << c.path;
        EXPECT_EQ(tool->toolType, c.type) << c.path;
        EXPECT_NE(n->get_component<engine::Collider2D>(), nullptr) << c.path;
        // The tool and its collider sit on the prefab's root, the sprite and animator on its first
        // child. The null test here lets the later child(0) call go unchecked.
        auto* look = n->child(0) ? n->child(0)->get_component<engine::SpriteRenderer>() : nullptr;
        ASSERT_NE(look, nullptr) << c.path;
        EXPECT_EQ(look->sorting_layer, "TOOL");
        EXPECT_FALSE(look->sprite.empty());
        ASSERT_NE(n->child(0)->get_component<engine::Animator>(), nullptr) << c.path;
    }
}

TEST(PlayContent, AnimationStatesLastAsTheirUseNeeds) {
    engine::Harness h;
    ASSERT_TRUE(h.load_empty_scene());
    struct StateCase {
        const char* controller;
        const char* trigger;  // or a bool set true
        const char* state;
        float min, max;  // seconds
    };
    const StateCase cases[] = {
        {"anim/tool_clean.json", "tUpDownClean", "UpDownClean", 0.8f, 1.2f},
        {"anim/tool_clean.json", "tLeftRightClean", "LeftRightClean", 0.8f, 1.2f},
        {"anim/tool_clean.json", "tDusterClean", "DusterClean", 0.8f, 1.2f},
        {"anim/task_counter.json", "tTaskCompleted", "Bump", 0.2f, 0.6f},
        {"anim/task_counter.json", "tAllTasksCompleted", "AllDone", 0.6f, 1.2f},
        {"anim/timer.json", "bTimerBlink", "Blink", 0.5f, 1.5f},
    };
    for (const auto& c : cases) {
        engine::Node* n = h.add_node(c.state);
        // Gives tracks that address a TimerText child a node to act on; the log check after the
        // loop covers the tracks of all the cases.
        n->create_child("TimerText");
        auto anim = std::make_unique<engine::Animator>();
        anim->controller = c.controller;
        auto* a = static_cast<engine::Animator*>(n->add_component(std::move(anim)));
        h.step();
        std::string p = c.trigger;
        // The first letter picks the setter: bTimerBlink goes through set_bool, tUpDownClean
        // through set_trigger.
        if (p[0] == 'b')
            a->set_bool(p, true);
        else
            a->set_trigger(p);
        h.step();
        EXPECT_EQ(a->current_state(), c.state) << c.controller << " " << c.trigger;
        EXPECT_GE(a->current_state_length(), c.min) << c.state;
        EXPECT_LE(a->current_state_length(), c.max) << c.state;
    }
    EXPECT_FALSE(h.logged("no node")) << "a track names a node the controller's users lack";
}

}  // namespace
