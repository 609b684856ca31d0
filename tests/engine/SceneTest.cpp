// Scene switches, survivors, load listeners, background loading and prefabs.
#include <gtest/gtest.h>

#include "engine/Audio.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;
using enginetest::Probe;
using enginetest::Script;
using enginetest::trace;
using json = nlohmann::json;

namespace {

// Makes a scene-file node with one TestProbe, which writes lines such as "A:awake" to the trace.
// Members of extra are merged in last and replace those of the same key, so passing "components"
// would drop the probe. The extra layer of braces makes the component list an array holding one
// object.
json probe_node(const std::string& name, json extra = json::object()) {
    json n = {{"name", name}, {"components", {{{"type", "TestProbe"}}}}};
    n.update(extra);
    return n;
}

// Puts the camera node ahead of the given nodes, which keep their order.
json scene_of(std::vector<json> nodes) {
    json list = json::array({Harness::camera_node()});
    for (auto& n : nodes) list.push_back(n);
    return {{"nodes", list}};
}

// Gives the position of the first matching line, or npos when there is none; the tests here use it
// to ask whether a line was written.
std::size_t index_of(const std::string& line) {
    auto it = std::find(trace().begin(), trace().end(), line);
    return it == trace().end() ? std::string::npos : static_cast<std::size_t>(it - trace().begin());
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace().clear();
        // The scene that the tests switch to. It holds "Fresh", a name the first scenes do not
        // use, so finding that node proves the switch.
        h.write_asset("scenes/Two.json", scene_of({probe_node("Fresh")}).dump());
    }
    Harness h;
};

TEST_F(SceneTest, SurvivorsAreCarriedOverASwitch) {
    ASSERT_TRUE(h.load_scene_json(scene_of({probe_node("Keeper"), probe_node("Gone")}), "One")) << h.last_error();
    h.step();
    Node* keeper = h.find("Keeper");
    ASSERT_NE(keeper, nullptr);
    keeper->dont_destroy_on_load();
    // Taken before the switch and used after it, which works only because a survivor is carried
    // over as the same object and not rebuilt.
    auto* probe = keeper->get_component<Probe>();
    ASSERT_TRUE(h.load_scene("Two")) << h.last_error();
    h.step();
    EXPECT_EQ(h.find("Keeper"), keeper);
    EXPECT_EQ(h.find("Gone"), nullptr);
    EXPECT_NE(index_of("Gone:destroy"), std::string::npos);
    EXPECT_EQ(probe->destroys, 0);
    // Awake and start belong to a node's life, not to the scene's, so the switch must not run them
    // again.
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_GT(probe->updates, 1);  // still updated in the new scene
}

// The field in the file does what the call to dont_destroy_on_load does in the test above, with no
// code involved.
TEST_F(SceneTest, SurviveFieldInASceneFileKeepsTheNode) {
    ASSERT_TRUE(h.load_scene_json(scene_of({probe_node("Music", {{"survive", true}}), probe_node("Gone")}), "One"))
        << h.last_error();
    ASSERT_TRUE(h.load_scene("Two"));
    EXPECT_NE(h.find("Music"), nullptr);
    EXPECT_EQ(h.find("Gone"), nullptr);
    EXPECT_NE(h.find("Fresh"), nullptr);
}

// Manager stands before A and B and leaves the scene's nodes while their awakes are being run. A
// loop that went on by position over a list that had just shrunk would pass over the next node, so
// both later nodes are checked.
TEST_F(SceneTest, NodeThatMovesItselfToTheSurvivorsInAwakeSkipsNoOne) {
    json keeper = {{"name", "Manager"}, {"components", {{{"type", "TestSurvivor"}}}}};
    ASSERT_TRUE(h.load_scene_json(scene_of({keeper, probe_node("A"), probe_node("B")}), "One")) << h.last_error();
    EXPECT_NE(index_of("A:awake"), std::string::npos);
    EXPECT_NE(index_of("B:awake"), std::string::npos);
    EXPECT_NE(h.find("Main Camera"), nullptr);
    ASSERT_TRUE(h.load_scene("Two"));
    EXPECT_NE(h.find("Manager"), nullptr);
}

TEST_F(SceneTest, LoadListenersRunAfterAwakeAndBeforeStart) {
    ASSERT_TRUE(h.load_empty_scene());
    std::vector<std::string> loaded;
    int id = h.engine().scenes().add_load_listener([&](const std::string& name) {
        loaded.push_back(name);
        trace().push_back("listener:" + name);
    });
    h.engine().scenes().load("Two");  // switches at the end of the frame
    h.step();
    EXPECT_EQ(h.engine().scenes().current_name(), "Two");
    // The whole trace after one frame: the new node has woken and the listener has been told, but
    // start has not run. It comes with the next frame.
    EXPECT_EQ(trace(), (std::vector<std::string>{"Fresh:awake", "listener:Two"}));
    h.step();
    EXPECT_EQ(trace().back(), "Fresh:start");
    h.engine().scenes().remove_load_listener(id);
    ASSERT_TRUE(h.load_scene("Two"));
    // The second load happens after the listener was removed, so the list still holds the one
    // name.
    EXPECT_EQ(loaded, std::vector<std::string>{"Two"});
}

// The update asks for the switch in mid-frame. Had it happened at once, the late update of that
// frame would no longer find Old, or would not run at all.
TEST_F(SceneTest, SwitchRequestedInAFrameHappensAtItsEnd) {
    ASSERT_TRUE(h.load_scene_json(scene_of({probe_node("Old")}), "One"));
    bool old_seen_in_late = false;
    h.find("Old")->add_component<Script>(Script::Hooks{
        .update = [](Script&) { Engine::get().scenes().load("Two"); },
        .late_update = [&](Script&) { old_seen_in_late = Engine::get().find("Old") != nullptr; },
    });
    h.step(2);
    EXPECT_TRUE(old_seen_in_late);
    EXPECT_EQ(h.engine().scenes().current_name(), "Two");
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndCompletes) {
    ASSERT_TRUE(h.load_scene_json(scene_of({probe_node("Old")}), "One"));
    bool listener_ran = false;
    h.engine().scenes().add_load_listener([&](const std::string& s) { listener_ran = s == "Two"; });
    auto load = h.engine().scenes().load_async("Two");
    std::vector<float> progress;
    int frames = 0;
    // The frame limit makes a load that never completes fail the test instead of hanging it.
    while (!load->done && frames < 30) {
        EXPECT_NE(h.find("Old"), nullptr);  // the old scene plays on meanwhile
        h.step();
        ++frames;
        progress.push_back(load->progress);
    }
    ASSERT_TRUE(load->done);
    EXPECT_FALSE(load->failed);
    EXPECT_LE(frames, engine::SceneManager::kReadFrames + 5);  // a fixed read, then a root a frame
    // Progress may stand still between frames but must not go back. The checks after it ask for
    // more than one reading, a first one below 1 and a last one of exactly 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << ::testing::PrintToString(progress);
    EXPECT_GT(progress.size(), 1u);
    EXPECT_LT(progress.front(), 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(h.engine().scenes().current_name(), "Two");
    EXPECT_EQ(h.find("Old"), nullptr);
    EXPECT_TRUE(listener_ran);
    // The new scene's nodes are in place when done turns true; their start needs one more frame.
    h.step();
    EXPECT_NE(index_of("Fresh:start"), std::string::npos);
}

// The failure shows up once the fixed read is over. Failure also sets done, so code that waits on
// done has to look at failed before it counts on the new scene.
TEST_F(SceneTest, BackgroundLoadOfABadSceneFailsAndKeepsTheOldOne) {
    ASSERT_TRUE(h.load_scene_json(scene_of({probe_node("Old")}), "One"));
    auto load = h.engine().scenes().load_async("NoSuchScene");
    h.step(engine::SceneManager::kReadFrames + 1);  // the read takes a fixed number of frames
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(load->failed);
    EXPECT_NE(h.last_error().find("NoSuchScene.json"), std::string::npos) << h.last_error();
    EXPECT_EQ(h.engine().scenes().current_name(), "One");
    EXPECT_NE(h.find("Old"), nullptr);
}

// --- prefabs --------------------------------------------------------------------

const char* kPrefabs = R"({"resources": {
  "Test/Box": {"node": {"name": "Box", "components": [
      {"type": "TestProbe", "count": 1, "target": "Lid"},
      {"type": "AudioSource", "clip": "sounds/coin.wav"}],
    "children": [{"name": "Lid", "active": false}]}},
  "Test/Dot": {"sprite": "art/ui/coin.svg"}
}})";

TEST_F(SceneTest, PrefabCopiesResolveTheirOwnReferencesAndTakeOverrides) {
    h.write_asset("resources/harness_test.json", kPrefabs);
    // The node names a prefab and lists what differs. A component entry is matched to the prefab's
    // by type, so count becomes 5 on the existing probe while its target stays as the prefab set
    // it.
    json a = {{"prefab", "Test/Box"},
              {"name", "BoxA"},
              {"pos", {1, 2}},
              {"components", {{{"type", "TestProbe"}, {"count", 5}}}}};
    json b = {{"prefab", "Test/Box"}, {"name", "BoxB"}};
    ASSERT_TRUE(h.load_scene_json(scene_of({a, b}), "Prefabs")) << h.last_error();
    Node* na = h.find("BoxA");
    Node* nb = h.find("BoxB");
    ASSERT_TRUE(na && nb);
    EXPECT_EQ(na->components().size(), 2u);  // the override changed the copy's probe
    auto* pa = na->get_component<Probe>();
    EXPECT_EQ(pa->count, 5);
    EXPECT_EQ(nb->get_component<Probe>()->count, 1);
    // Two numbers in "pos" leave z at 0.
    EXPECT_EQ(na->local_position, (Vec3{1, 2, 0}));
    // Each copy has a child called "Lid", so the name alone is ambiguous in the scene. The
    // reference must lead to the copy's own child, even though that child is inactive.
    EXPECT_EQ(pa->target.get(), na->find_child("Lid"));
    EXPECT_EQ(nb->get_component<Probe>()->target.get(), nb->find_child("Lid"));

    // A copy made from code while the scene is running must resolve its references in the same
    // way.
    Node* c = Resources::instantiate("Test/Box");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_component<Probe>()->target.get(), c->find_child("Lid"));
    EXPECT_EQ(Resources::instantiate("Test/Dot"), nullptr);  // a sprite is not a prefab
    EXPECT_EQ(Resources::instantiate("Test/Missing"), nullptr);
    EXPECT_TRUE(h.logged("Test/Missing"));
    const Resource* dot = Resources::load("Test/Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->sprite.image, "art/ui/coin.svg");
}

// Matching by type applies to overrides of a prefab. On a node written out directly, two entries
// of one type are two components, kept in file order.
TEST_F(SceneTest, TwoComponentsOfOneTypeOnANodeAreBothKept) {
    json n = {{"name", "Speaker"},
              {"components",
               {{{"type", "AudioSource"}, {"clip", "sounds/coin.wav"}},
                {{"type", "AudioSource"}, {"clip", "sounds/popup.wav"}}}}};
    ASSERT_TRUE(h.load_scene_json(scene_of({n}), "Speakers")) << h.last_error();
    std::vector<std::string> clips;
    for (auto& c : h.find("Speaker")->components())
        if (auto* a = dynamic_cast<AudioSource*>(c.get())) clips.push_back(a->clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"sounds/coin.wav", "sounds/popup.wav"}));
}

TEST_F(SceneTest, DesignerFieldsAreRead) {
    json n = probe_node("P");
    // Adds the fields to the probe entry that probe_node has already made, so its type stays.
    n["components"][0].update({{"label", "hello"},
                               {"count", 3},
                               {"speed", 1.5},
                               {"offset", {1, 2, 3}},
                               {"target", "Main Camera"},
                               {"targets", {"Main Camera", "P"}}});
    ASSERT_TRUE(h.load_scene_json(scene_of({n}), "Fields")) << h.last_error();
    auto* p = h.get<Probe>("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
    // References are written as node names in the file and arrive as the nodes themselves, also
    // for a node that names itself in its list.
    EXPECT_EQ(p->target.get(), h.find("Main Camera"));
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1].get(), h.find("P"));
}

TEST_F(SceneTest, PlayedSoundsAreRecorded) {
    json n = {{"name", "Speaker"},
              {"components", {{{"type", "AudioSource"}, {"clip", "sounds/coin.wav"}, {"play_on_awake", true}}}}};
    ASSERT_TRUE(h.load_scene_json(scene_of({n}), "Sound")) << h.last_error();
    // No frame has been stepped yet: play_on_awake takes effect during the load.
    EXPECT_TRUE(h.played("coin"));
    auto* src = h.get<AudioSource>("Speaker");
    EXPECT_TRUE(src->is_playing());
    h.step_seconds(5);
    EXPECT_FALSE(src->is_playing());  // the clip is shorter than that
}

}  // namespace
