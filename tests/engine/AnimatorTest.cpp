#include "engine/Animator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Motion.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "engine/UI.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Counts the methods an animation event calls on its node.
class EventProbe : public Component {
public:
    int opened = 0;
    int closed = 0;
    std::vector<std::string> notes;
    Animator* jump_target = nullptr;
    void MenuOpened() { ++opened; }
    void MenuClosed() { ++closed; }
    void Note(std::string s) { notes.push_back(std::move(s)); }
    void Jump() {
        if (jump_target) jump_target->play("Idle");
    }
    const MessageTableBase* messages() const override {
        static const auto table = MessageTable<EventProbe>()
                                      .on("MenuOpened", &EventProbe::MenuOpened)
                                      .on("MenuClosed", &EventProbe::MenuClosed)
                                      .on("Note", &EventProbe::Note)
                                      .on("Jump", &EventProbe::Jump);
        return &table;
    }
};

// A pop-up's controller: opens on a trigger, calls MenuOpened at the end of its
// opening clip, closes on another trigger.
const char* kPopup = R"({
  "parameters": {"triggers": ["tOpen", "tClose"], "bools": ["bTimerBlink"]},
  "default": "Idle",
  "states": {
    "Idle": {"clip": null},
    "Open": {"clip": {"length": 0.5,
                      "tracks": [{"path": "", "property": "scale", "keys": [[0, 0], [0.5, 1]]}],
                      "events": [{"time": 0.5, "method": "MenuOpened"}]}},
    "Blink": {"loop": true, "clip": {"length": 0.25,
                      "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1], [0.125, 0], [0.25, 1]]}],
                      "events": [{"time": 0.25, "method": "Note", "arg": "blink"}]}}
  },
  "transitions": [
    {"from": "*", "to": "Open", "trigger": "tOpen"},
    {"from": "Open", "to": "Idle", "trigger": "tClose"},
    {"from": "Idle", "to": "Blink", "bool": "bTimerBlink", "value": true},
    {"from": "Blink", "to": "Idle", "bool": "bTimerBlink", "value": false}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    Engine eng{platform};
    Scene scene{"AnimatorTest"};
    Node* root = scene.create_root("PopUp");
    EventProbe* probe = root->add_component<EventProbe>();

    void SetUp() override { Log::clear(); }

    Animator* make(const std::string& json, Node* on = nullptr) {
        Node* n = on ? on : root;
        auto* a = n->add_component<Animator>();
        a->set_controller(Animator::parse_controller(nlohmann::json::parse(json), "test.json"));
        return a;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.step(kFrame);
    }
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator* a = make(kPopup);
    EXPECT_EQ(a->current_state(), "Idle");
    a->set_trigger("tOpen");
    frames(1);
    EXPECT_EQ(a->current_state(), "Open");
    EXPECT_FALSE(a->get_trigger("tOpen"));
    frames(5);
    EXPECT_EQ(a->current_state(), "Open") << "a consumed trigger must not fire the '*' transition again";
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilUsedOrReset) {
    Animator* a = make(kPopup);
    a->set_trigger("tClose");  // nothing leaves Idle on tClose
    frames(3);
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_TRUE(a->get_trigger("tClose"));

    // Left set, it closes the pop-up as soon as it opens.
    a->set_trigger("tOpen");
    frames(1);
    EXPECT_EQ(a->current_state(), "Open");
    frames(1);
    EXPECT_EQ(a->current_state(), "Idle");

    // Reset before opening (what a pop-up does), it stays open.
    a->set_trigger("tClose");
    a->reset_trigger("tClose");
    a->set_trigger("tOpen");
    frames(3);
    EXPECT_EQ(a->current_state(), "Open");
}

TEST_F(AnimatorTest, BoolTransitionsFollowTheValue) {
    Animator* a = make(kPopup);
    a->set_bool("bTimerBlink", true);
    EXPECT_TRUE(a->get_bool("bTimerBlink"));
    frames(1);
    EXPECT_EQ(a->current_state(), "Blink");
    frames(30);
    EXPECT_EQ(a->current_state(), "Blink") << "a held bool keeps the looping state";
    a->set_bool("bTimerBlink", false);
    frames(1);
    EXPECT_EQ(a->current_state(), "Idle");
}

TEST_F(AnimatorTest, OnEndTransitionShowsTheLastPoseThenLeaves) {
    Animator* a = make(R"({"default": "Pop",
        "states": {"Pop": {"clip": {"length": 0.5, "tracks": [{"property": "scale", "keys": [[0, 0], [0.5, 2]]}]}},
                   "Rest": {"clip": null}},
        "transitions": [{"from": "Pop", "to": "Rest", "on_end": true}]})");
    frames(29);
    EXPECT_EQ(a->current_state(), "Pop");
    frames(1);  // time reaches 0.5: end pose applied
    EXPECT_EQ(a->current_state(), "Pop");
    EXPECT_FLOAT_EQ(root->local_scale.x, 2);
    EXPECT_FLOAT_EQ(a->normalized_time(), 1);
    frames(1);
    EXPECT_EQ(a->current_state(), "Rest");
    EXPECT_FLOAT_EQ(root->local_scale.x, 2) << "a state without a clip leaves properties alone";
}

struct EventCase {
    const char* name;
    const char* start_trigger;  // how the state is entered
    int leave_after_frames;     // -1: never leave
    int total_frames;
    int expected_opened;
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, EndEventFiresOncePerPass) {
    const EventCase& c = GetParam();
    Animator* a = make(kPopup);
    a->set_trigger(c.start_trigger);
    for (int i = 0; i < c.total_frames; ++i) {
        if (i == c.leave_after_frames) a->set_trigger("tClose");
        frames(1);
    }
    EXPECT_EQ(probe->opened, c.expected_opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEventTest,
                         ::testing::Values(
                             // The frame that takes the transition also advances: 30 frames reach 0.5 s.
                             EventCase{"FiresExactlyAtTheEnd", "tOpen", -1, 30, 1},
                             EventCase{"NotBeforeTheEnd", "tOpen", -1, 29, 0},
                             EventCase{"OnceWhileTheStateHoldsItsEnd", "tOpen", -1, 200, 1},
                             EventCase{"NotWhenLeftEarly", "tOpen", 10, 120, 0},
                             EventCase{"StillFiresWhenLeftOnTheFrameAfter", "tOpen", 30, 120, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, LoopingEndEventFiresOncePerCycle) {
    Animator* a = make(kPopup);
    a->set_bool("bTimerBlink", true);
    frames(60);  // enters Blink, then 1 s of a 0.25 s loop
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"blink", "blink", "blink", "blink"}));
    EXPECT_NEAR(a->normalized_time(), 4.0f, 1e-4f);
}

TEST_F(AnimatorTest, EventThatSwitchesStateStopsTheRestOfTheOldClip) {
    Animator* a = make(R"({"default": "Run",
        "states": {"Run": {"clip": {"length": 0.1, "events": [{"time": 0.05, "method": "Jump"},
                                                              {"time": 0.05, "method": "MenuOpened"}]}},
                   "Idle": {"clip": null}}})");
    probe->jump_target = a;
    frames(10);
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_EQ(probe->opened, 0);
}

TEST_F(AnimatorTest, StateLengthAndPlay) {
    Animator* a = make(kPopup);
    EXPECT_FLOAT_EQ(a->current_state_length(), 0);
    a->play("Open");  // at once, without a frame
    EXPECT_EQ(a->current_state(), "Open");
    EXPECT_FLOAT_EQ(a->current_state_length(), 0.5f);
    EXPECT_FLOAT_EQ(root->local_scale.x, 0) << "play applies the clip at time 0";
    frames(15);
    a->play("Open");
    EXPECT_FLOAT_EQ(a->normalized_time(), 0) << "playing the same state restarts it";
    a->play("Blink");
    EXPECT_FLOAT_EQ(a->current_state_length(), 0.25f);
}

struct PropertyCase {
    const char* name;
    const char* track;  // one track of a 0.5 s clip, sampled at 0.25 s
    float (*read)(Node& target);
    float expected;
};

float scale_x(Node& n) { return n.local_scale.x; }
float scale_y(Node& n) { return n.local_scale.y; }
float pos_x(Node& n) { return n.local_position.x; }
float rot(Node& n) { return n.local_rotation; }
float sprite_alpha(Node& n) { return n.get_component<SpriteRenderer>()->color.a; }
float image_alpha(Node& n) { return n.get_component<Image>()->color.a; }
float image_green(Node& n) { return n.get_component<Image>()->color.g; }
float text_alpha(Node& n) { return n.get_component<Text>()->color.a; }
float blocker_alpha(Node& n) { return n.get_component<InputBlocker>()->alpha; }
float active(Node& n) { return n.active_self() ? 1.0f : 0.0f; }

class AnimatorPropertyTest : public AnimatorTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(AnimatorPropertyTest, MidClipValue) {
    const PropertyCase& c = GetParam();
    // The target is a grandchild reached by path, carrying every kind of graphic
    // the alpha track may have to find.
    Node* panel = root->create_child("Panel");
    Node* target = panel->create_child("Target");
    target->add_component<SpriteRenderer>();
    target->add_component<Image>();
    target->add_component<Text>();
    Node* group = panel->create_child("Group");  // a group with no graphic
    group->add_component<InputBlocker>();
    make(std::string(R"({"default": "A", "states": {"A": {"clip": {"length": 0.5, "tracks": [)") + c.track + "]}}}}");
    frames(15);  // 0.25 s
    Node* read_from = std::string(c.track).find("Group") != std::string::npos ? group : target;
    EXPECT_NEAR(c.read(*read_from), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorPropertyTest,
    ::testing::Values(
        PropertyCase{"ScaleLinear", R"({"path": "Panel/Target", "property": "scale", "keys": [[0, 0], [0.5, 1]]})",
                     scale_x, 0.5f},
        PropertyCase{"ScaleBothAxes", R"({"path": "Panel/Target", "property": "scale", "keys": [[0, 0], [0.5, 1]]})",
                     scale_y, 0.5f},
        PropertyCase{"ScaleEaseOut",
                     R"({"path": "Panel/Target", "property": "scale", "ease": "out", "keys": [[0, 0], [0.5, 1]]})",
                     scale_x, 0.75f},
        PropertyCase{"ScaleXY",
                     R"({"path": "Panel/Target", "property": "scale", "keys": [[0, [0, 2]], [0.5, [1, 4]]]})", scale_y,
                     3.0f},
        PropertyCase{"ScaleYOnly", R"({"path": "Panel/Target", "property": "scale.y", "keys": [[0, 2], [0.5, 4]]})",
                     scale_x, 1.0f},
        PropertyCase{"PosXThreeKeys",
                     R"({"path": "Panel/Target", "property": "pos.x", "keys": [[0, 0], [0.2, 2], [0.5, 5]]})", pos_x,
                     2.5f},
        PropertyCase{"Rotation", R"({"path": "Panel/Target", "property": "rot", "keys": [[0, 0], [0.5, 90]]})", rot,
                     45.0f},
        PropertyCase{"HeldAfterLastKey", R"({"path": "Panel/Target", "property": "rot", "keys": [[0, 0], [0.1, 30]]})",
                     rot, 30.0f},
        PropertyCase{"AlphaOfSprite", R"({"path": "Panel/Target", "property": "alpha", "keys": [[0, 1], [0.5, 0]]})",
                     sprite_alpha, 0.5f},
        PropertyCase{"AlphaOfImage", R"({"path": "Panel/Target", "property": "alpha", "keys": [[0, 1], [0.5, 0]]})",
                     image_alpha, 0.5f},
        PropertyCase{"AlphaOfText", R"({"path": "Panel/Target", "property": "alpha", "keys": [[0, 1], [0.5, 0]]})",
                     text_alpha, 0.5f},
        PropertyCase{"AlphaOfGroup", R"({"path": "Panel/Group", "property": "alpha", "keys": [[0, 0], [0.5, 1]]})",
                     blocker_alpha, 0.5f},
        PropertyCase{
            "Color",
            R"({"path": "Panel/Target", "property": "color", "keys": [[0, [1, 0, 0, 1]], [0.5, [1, 1, 0, 1]]]})",
            image_green, 0.5f},
        PropertyCase{"ActiveSteps", R"({"path": "Panel/Target", "property": "active", "keys": [[0, 1], [0.3, 0]]})",
                     active, 1.0f},
        PropertyCase{"ActiveOff",
                     R"({"path": "Panel/Target", "property": "active", "keys": [[0, true], [0.2, false]]})", active,
                     0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ActiveTrackCanShowAHiddenChild) {
    Node* hidden = root->create_child("Badge");
    hidden->set_active(false);
    make(R"({"default": "A", "states": {"A": {"clip": {"length": 0.2,
            "tracks": [{"path": "Badge", "property": "active", "keys": [[0, 0], [0.1, 1]]}]}}}})");
    frames(3);
    EXPECT_FALSE(hidden->active_self());
    frames(5);
    EXPECT_TRUE(hidden->active_self());
}

TEST_F(AnimatorTest, UnknownNamesAreIgnoredWithOneLogLine) {
    Animator* a = make(kPopup);
    for (int i = 0; i < 3; ++i) {
        a->set_trigger("tNope");
        a->set_bool("bNope", true);
        a->play("Nowhere");
        frames(1);
    }
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_FALSE(a->get_bool("bNope"));
    auto count = [](const char* needle) {
        return std::count_if(Log::lines().begin(), Log::lines().end(),
                             [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    };
    EXPECT_EQ(count("tNope"), 1);
    EXPECT_EQ(count("bNope"), 1);
    EXPECT_EQ(count("Nowhere"), 1);
}

TEST_F(AnimatorTest, WithoutControllerNothingBreaks) {
    auto* a = root->add_component<Animator>();
    a->set_trigger("tOpen");
    a->play("Open");
    frames(2);
    EXPECT_EQ(a->current_state(), "");
    EXPECT_FLOAT_EQ(a->current_state_length(), 0);
}

TEST_F(AnimatorTest, HiddenNodeDoesNotAdvanceAndComesBackInTheDefaultState) {
    Animator* a = make(kPopup);
    a->set_trigger("tOpen");
    frames(10);
    ASSERT_EQ(a->current_state(), "Open");
    float t = a->state_time();
    root->set_active(false);
    frames(60);
    EXPECT_FLOAT_EQ(a->state_time(), t);
    EXPECT_EQ(probe->opened, 0);
    root->set_active(true);
    EXPECT_EQ(a->current_state(), "Idle");
    a->set_trigger("tOpen");
    frames(30);
    EXPECT_EQ(probe->opened, 1);
}

TEST_F(AnimatorTest, DestroyedNodeStopsItsAnimator) {
    Node* child = root->create_child("Child");
    make(kPopup, child)->set_trigger("tOpen");
    frames(5);
    child->destroy();
    frames(40);  // the sanitizer build catches a stale animator
    EXPECT_EQ(root->find_child("Child"), nullptr);
}

TEST_F(AnimatorTest, SpeedScalesTime) {
    Animator* a = make(kPopup);
    a->speed = 2;
    a->play("Open");
    frames(15);
    EXPECT_NEAR(a->normalized_time(), 1.0f, 1e-4f);
    EXPECT_EQ(probe->opened, 1);
}

// --- bad controller files -------------------------------------------------------

struct BadCase {
    const char* name;
    const char* content;
    const char* expected;  // in the message, besides the file name
};

class AnimatorBadFileTest : public AnimatorTest, public ::testing::WithParamInterface<BadCase> {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        AnimatorTest::SetUp();
        Animator::clear_cache();
        dir =
            std::filesystem::temp_directory_path() /
            ("anim_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + GetParam().name);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        Animator::clear_cache();
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
};

TEST_P(AnimatorBadFileTest, LoadErrorNamesTheFile) {
    const BadCase& c = GetParam();
    auto file = write("broken.json", c.content);
    try {
        Animator::load_controller(file.string());
        FAIL() << "loaded a broken controller";
    } catch (const LoadError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

TEST_P(AnimatorBadFileTest, SceneLoadNamesTheSceneFileAndTheField) {
    const BadCase& c = GetParam();
    auto ctl = write("broken.json", c.content);
    nlohmann::json scene_json = {
        {"nodes", {{{"name", "PopUp"}, {"components", {{{"type", "Animator"}, {"controller", ctl.string()}}}}}}}};
    auto scene_file = write("popup_scene.json", scene_json.dump());
    try {
        build_scene(scene_file, "Broken");
        FAIL() << "a scene with a broken controller loaded";
    } catch (const LoadError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("popup_scene.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("controller"), std::string::npos) << msg;
        EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadFileTest,
    ::testing::Values(
        BadCase{"BadJson", R"({"default": "A", "states": {)", "not valid JSON"},
        BadCase{
            "UnknownProperty",
            R"({"default": "A", "states": {"A": {"clip": {"tracks": [{"property": "wobble", "keys": [[0, 1]]}]}}}})",
            "states.A.clip.tracks[0].property: unknown property 'wobble'"},
        BadCase{"MissingStateInTransition",
                R"({"parameters": {"triggers": ["tGo"]}, "default": "A", "states": {"A": {"clip": null}},
                    "transitions": [{"from": "A", "to": "Gone", "trigger": "tGo"}]})",
                "transitions[0].to: no state 'Gone'"},
        BadCase{"UndeclaredTrigger",
                R"({"default": "A", "states": {"A": {"clip": null}, "B": {"clip": null}},
                    "transitions": [{"from": "A", "to": "B", "trigger": "tTypo"}]})",
                "transitions[0].trigger"},
        BadCase{"MissingDefault", R"({"states": {"A": {"clip": null}}})", "default"},
        BadCase{
            "KeysOutOfOrder",
            R"({"default": "A", "states": {"A": {"clip": {"tracks": [{"property": "rot", "keys": [[0.5, 1], [0.2, 0]]}]}}}})",
            "keys[1]"},
        BadCase{
            "EventBeyondLength",
            R"({"default": "A", "states": {"A": {"clip": {"length": 0.5, "events": [{"time": 0.7, "method": "X"}]}}}})",
            "length"},
        BadCase{"MisspelledKey", R"({"default": "A", "states": {"A": {"clip": null, "lop": true}}})", "states.A.lop"},
        BadCase{"TransitionWithoutCondition",
                R"({"default": "A", "states": {"A": {"clip": null}, "B": {"clip": null}},
                    "transitions": [{"from": "A", "to": "B"}]})",
                "transitions[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped pop-up controller, the way a pop-up drives it.
TEST_F(AnimatorTest, PopupOpensAndClosesWithItsEvents) {
    auto* group = root->add_component<InputBlocker>();
    auto* a = root->add_component<Animator>();
    a->set_controller("anim/popup.json");
    a->set_trigger("tOpen");
    a->reset_trigger("tClose");
    frames(1);
    EXPECT_LT(group->alpha, 0.5f) << "the pop-up fades in";
    int frames_to_open = 1;
    while (probe->opened == 0 && frames_to_open < 120) {
        frames(1);
        ++frames_to_open;
    }
    EXPECT_EQ(probe->opened, 1);
    EXPECT_NEAR(frames_to_open * kFrame, a->current_state_length(), 1.5f * kFrame);
    frames(30);
    EXPECT_EQ(a->current_state(), "Opened");
    EXPECT_EQ(probe->opened, 1);
    EXPECT_FLOAT_EQ(root->local_scale.x, 1);
    a->set_trigger("tClose");
    a->reset_trigger("tOpen");
    frames(60);
    EXPECT_EQ(probe->closed, 1);
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

// Under calm motion the pop-up neither grows nor shrinks: it fades in at its
// full size and fades out at it, and its events come as they do with motion.
TEST_F(AnimatorTest, CalmPopUpFadesInAndOutAtItsFullSize) {
    struct Phase {
        const char* trigger;
        const char* other;
        float alpha_at_end;
    };
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "full");
        motion::calm = calm;
        Node* pop = root->create_child(calm ? "CalmPopUp" : "PopUp");
        auto* probe_here = pop->add_component<EventProbe>();
        auto* group = pop->add_component<InputBlocker>();
        auto* a = pop->add_component<Animator>();
        a->set_controller("anim/popup.json");
        for (const Phase& ph : {Phase{"tOpen", "tClose", 1}, Phase{"tClose", "tOpen", 0}}) {
            SCOPED_TRACE(ph.trigger);
            a->set_trigger(ph.trigger);
            a->reset_trigger(ph.other);
            float smallest = 1, lowest = 1, highest = 0;
            for (int i = 0; i < 40; ++i) {
                frames(1);
                smallest = std::min(smallest, pop->local_scale.x);
                lowest = std::min(lowest, group->alpha);
                highest = std::max(highest, group->alpha);
            }
            if (calm)
                EXPECT_FLOAT_EQ(smallest, 1);
            else
                EXPECT_LT(smallest, 0.9f);
            EXPECT_LT(lowest, 0.5f);  // a fade either way
            EXPECT_GT(highest, 0.5f);
            EXPECT_FLOAT_EQ(group->alpha, ph.alpha_at_end);
        }
        EXPECT_EQ(probe_here->opened, 1);
        EXPECT_EQ(probe_here->closed, 1);
    }
    motion::calm = false;
}

TEST(AnimatorFiles, MissingFileIsALoadError) {
    EXPECT_THROW(Animator::load_controller("anim/does_not_exist.json"), LoadError);
}

TEST(AnimatorFiles, ShippedControllersLoad) {
    std::error_code ec;
    auto dir = Resources::root() / "anim";
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::string rel = "anim/" + it->path().filename().string();
        EXPECT_NO_THROW(Animator::load_controller(rel)) << rel;
    }
}

}  // namespace
