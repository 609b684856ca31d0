// Component lifecycle: awake, start and update order, and components made at run time.
#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;
using enginetest::Probe;
using enginetest::Script;
using enginetest::trace;
using json = nlohmann::json;

namespace {

// Clears only the shared trace; each test loads its own scene, since what happens during the load
// is part of what is checked.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { trace().clear(); }
    Harness h;
};

TEST_F(LifecycleTest, StartRunsOnceAfterEveryAwakeOfTheSceneAndBeforeTheFirstUpdate) {
    json probe = {{"type", "TestProbe"}};
    json scene = {{"nodes",
                   {Harness::camera_node(),
                    {{"name", "A"}, {"components", {probe}}, {"children", {{{"name", "A1"}, {"components", {probe}}}}}},
                    {{"name", "B"}, {"components", {probe, probe}}}}}};
    ASSERT_TRUE(h.load_scene_json(scene)) << h.last_error();
    // Loading wakes everything at once, a parent before its children and one root after the other.
    // Start has not run yet: it waits for the first frame.
    EXPECT_EQ(trace(), (std::vector<std::string>{"A:awake", "A1:awake", "B:awake", "B:awake"}));
    h.step(3);
    // The probes' updates are counted and not traced, so after three frames the list has grown
    // only by one start for each probe.
    EXPECT_EQ(trace(), (std::vector<std::string>{"A:awake", "A1:awake", "B:awake", "B:awake", "A:start", "A1:start",
                                                 "B:start", "B:start"}));
    for (const char* name : {"A", "A/A1", "B"}) {
        auto* p = h.get<Probe>(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->starts, 1) << name;
        // Start and the first update fall in the same frame, the first one, so three steps give
        // three updates.
        EXPECT_EQ(p->start_frame, 1) << name;
        EXPECT_EQ(p->first_update_frame, 1) << name;
        EXPECT_EQ(p->updates, 3) << name;
    }
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsNextFrame) {
    ASSERT_TRUE(h.load_empty_scene());
    Probe* added = nullptr;
    long added_in = -1;
    Node* host = h.add_node("Host");
    host->add_component<Script>(Script::Hooks{.update = [&](Script& s) {
        // Adds the probe once, in the middle of frame 3. It starts in frame 4 and so updates in
        // frames 4 and 5 of the five steps, which makes two updates.
        if (added || Time::frame_count != 3) return;
        added = s.node()->add_component<Probe>("added");
        added_in = Time::frame_count;
    }});
    h.step(5);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->awakes, 1);
    EXPECT_EQ(added->start_frame, added_in + 1);
    EXPECT_EQ(added->first_update_frame, added_in + 1);
    EXPECT_EQ(added->updates, 2);
}

TEST_F(LifecycleTest, InactiveNodeWakesAndStartsWhenActivated) {
    json scene = {
        {"nodes",
         {Harness::camera_node(), {{"name", "Popup"}, {"active", false}, {"components", {{{"type", "TestProbe"}}}}}}}};
    ASSERT_TRUE(h.load_scene_json(scene)) << h.last_error();
    h.step(2);
    EXPECT_TRUE(trace().empty());
    Node* popup = h.scene()->roots().back().get();
    // Waking happens inside this call, but start waits for the next frame, as it does for a loaded
    // scene. Switching the node off and on again later repeats neither.
    popup->set_active(true);
    EXPECT_EQ(trace(), std::vector<std::string>{"Popup:awake"});
    h.step();
    EXPECT_EQ(trace().back(), "Popup:start");
    popup->set_active(false);
    popup->set_active(true);
    h.step();
    EXPECT_EQ(popup->get_component<Probe>()->awakes, 1);
    EXPECT_EQ(popup->get_component<Probe>()->starts, 1);
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
    ASSERT_TRUE(h.load_empty_scene());
    auto* p = h.add_node("N")->add_component<Probe>();
    // Disabled before any frame has run, so start is held back along with update. Both come in the
    // first frame after enabling.
    p->set_enabled(false);
    h.step(2);
    EXPECT_EQ(p->starts, 0);
    EXPECT_EQ(p->updates, 0);
    p->set_enabled(true);
    h.step();
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, SceneUnloadDestroysEveryAwokenComponent) {
    json scene = {{"nodes",
                   {Harness::camera_node(),
                    {{"name", "A"}, {"components", {{{"type", "TestProbe"}}}}},
                    {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "TestProbe"}}}}}}}};
    ASSERT_TRUE(h.load_scene_json(scene)) << h.last_error();
    h.step();
    // Loading another scene unloads the first. The trace holds plain text, so it can be read after
    // the nodes are gone. Hidden never had awake, so it must not get a destroy either.
    ASSERT_TRUE(h.load_empty_scene());
    auto count = std::count(trace().begin(), trace().end(), "A:destroy");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "Hidden:destroy"), 0);  // never woke
}

TEST_F(LifecycleTest, GameTypeDerivedFromAnEngineTypeStillUpdates) {
    // Overrides both update calls in a class derived from Image. The engine must still call them
    // each frame, so three steps give three of each.
    struct Blinking : Image {
        int updates = 0, late = 0;
        void update() override { ++updates; }
        void late_update() override { ++late; }
    };
    ASSERT_TRUE(h.load_empty_scene());
    auto* b = h.add_node("Lamp")->add_component<Blinking>();
    h.step(3);
    EXPECT_EQ(b->updates, 3);
    EXPECT_EQ(b->late, 3);
}

TEST_F(LifecycleTest, HarnessStepsFixedTimeAndSeconds) {
    ASSERT_TRUE(h.load_empty_scene());
    h.step_seconds(1);
    EXPECT_EQ(Time::frame_count, 60);
    EXPECT_NEAR(Time::time, 1.0, 1e-5);
    // Slows only the scaled clock: the next 60 frames add 0.5 to time, giving 1.5, and a full
    // second to unscaled_time, giving 2.
    Time::time_scale = 0.5f;
    h.step(60);
    EXPECT_NEAR(Time::time, 1.5, 1e-5);
    EXPECT_NEAR(Time::unscaled_time, 2.0, 1e-5);
}

// The first harness is gone before the second is made. Its log line and its saved setting must not
// be visible to the second, or the result of a test would depend on the tests run before it.
TEST(HarnessTest, StartsCleanAndKeepsSettingsApart) {
    {
        Harness h;
        engine::Log::line("left over");
        h.settings().set_int("Level", 4);
        EXPECT_EQ(h.settings().get_int("Level"), 4);
    }
    Harness h;
    EXPECT_FALSE(h.logged("left over"));
    EXPECT_TRUE(h.sounds().empty());
    EXPECT_FALSE(h.settings().has_key("Level"));
}

}  // namespace
