// The grown-ups' corner: the settings button on Home opens the gate, passing it
// opens the switches, each switch is stored at once; and what each setting does
// to a room, read from the settings at start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GameData.hpp"
#include "common/ParentGate.hpp"
#include "common/PlaySettings.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Motion.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"

namespace {

using tidy::PlaySettings;

// Drives the Home scene headless to check that the settings pop-up opens after the sum gate is
// passed and that its choices reach PlaySettings and the settings store. The fixture builds a new
// harness on clean class state for each test, and its helpers read the gate's note, look up the
// pop-up and type the answer. Control runs from the settings button to the gate and then to the
// switches, with a wait after each opening or closing. One plain test loads no scene: it stores
// bad values and calls Load itself.
class GrownUpsCornerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tidy::reset_class_state();
        h = std::make_unique<engine::Harness>();
        ASSERT_TRUE(h->load_scene("Home")) << h->last_error();
        h->step_seconds(0.5f);
    }
    void TearDown() override {
        h.reset();
        tidy::reset_class_state();
    }
    std::string note() {
        // The gate may be closed when its note is wanted, and find() sees active nodes only, so
        // the lookup starts at the canvas and goes on through find_path_any.
        engine::Node* n = engine::find_path_any(h->find("Canvas"), "PopUps/PopUpGate/Note");
        return n ? n->get_component<engine::Text>()->text : "(none)";
    }
    engine::Node* settings() { return h->find("Canvas/PopUps/PopUpSettings"); }
    void pass_gate() {
        auto* gate = h->get<tidy::ParentGate>("Canvas/PopUps/PopUpGate");
        ASSERT_NE(gate, nullptr);
        // The digits move between keys, so each is turned into its present button: for an answer
        // of 132, the keys holding 1, 3 and 2 are tapped in that order.
        for (char d : std::to_string(gate->answer()))
            ASSERT_TRUE(h->tap("Canvas/PopUps/PopUpGate/Keypad/Key" + std::to_string(gate->ButtonFor(d - '0'))));
        h->step_seconds(0.6f);
    }
    // A ring that is hidden and one that does not exist both give false.
    bool chosen(const std::string& name) {
        engine::Node* ring = h->find("Canvas/PopUps/PopUpSettings/" + name + "/Chosen");
        return ring && ring->active_self();
    }
    std::unique_ptr<engine::Harness> h;
};

TEST_F(GrownUpsCornerTest, TheGateGuardsTheSwitchesAndEachChoiceIsStored) {
    ASSERT_TRUE(h->tap("Canvas/TopBar/BtnSettings"));
    h->step_seconds(0.6f);
    EXPECT_TRUE(h->find("Canvas/PopUps/PopUpGate")->active_self());
    EXPECT_EQ(settings(), nullptr);
    EXPECT_EQ(note(),
              "This opens the game's settings for grown-ups.");
    pass_gate();
    ASSERT_NE(settings(), nullptr);
    EXPECT_EQ(h->platform().recording_device().opened_urls.size(), 0u);
    // The defaults are the game as designed.
    for (const char* name : {"Time0", "Voice0", "Motion0", "Hand0"}) EXPECT_TRUE(chosen(name)) << name;
    struct Case {
        const char* button;
        const char* key;
        int stored;
    };
    // The time buttons share one key, so Time0 comes last: it has to overwrite the 2 left by
    // Time2, and the check on Time2's ring after the loop relies on that.
    const Case cases[] = {{"Time1", "TimeMode", 1}, {"Time2", "TimeMode", 2}, {"Voice1", "VoiceOn", 1},
                          {"Motion1", "CalmMotion", 1}, {"Hand1", "TrayRight", 1}, {"Time0", "TimeMode", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(h->tap(std::string("Canvas/PopUps/PopUpSettings/") + c.button));
        // The fallback of -1 matches no case, so a key that was never written fails here.
        EXPECT_EQ(h->settings().get_int(c.key, -1), c.stored);
        EXPECT_TRUE(chosen(c.button));
    }
    EXPECT_FALSE(chosen("Time2"));
    EXPECT_TRUE(PlaySettings::CalmMotion());
    EXPECT_TRUE(engine::motion::calm);
    PlaySettings::ResetForTests();
    EXPECT_TRUE(PlaySettings::VoiceOn());
    EXPECT_TRUE(PlaySettings::TrayRight());
    EXPECT_EQ(PlaySettings::TimeMode(), PlaySettings::Time::designed);
    ASSERT_TRUE(h->tap("Canvas/PopUps/PopUpSettings/BtnClose"));
    h->step_seconds(0.6f);
    EXPECT_EQ(settings(), nullptr);
}

TEST_F(GrownUpsCornerTest, ClosingTheGateOpensNothingAndTheLinkGateKeepsItsNote) {
    const std::string usual = note();
    ASSERT_TRUE(h->tap("Canvas/TopBar/BtnSettings"));
    h->step_seconds(0.6f);
    ASSERT_TRUE(h->tap("Canvas/PopUps/PopUpGate/BtnClose"));
    h->step_seconds(0.6f);
    EXPECT_EQ(settings(), nullptr);  // find() sees active nodes only
    EXPECT_EQ(note(), usual);
}

TEST(PlaySettingsTest, StoredValuesOutOfRangeReadAsTheDefaults) {
    tidy::reset_class_state();
    engine::Harness h;
    // 7 is out of range for the three-way time mode and for the on/off switches alike, so one
    // value serves all four keys.
    for (const char* key : {"TimeMode", "VoiceOn", "CalmMotion", "TrayRight"}) h.settings().set_int(key, 7);
    PlaySettings::Load();
    EXPECT_EQ(PlaySettings::TimeMode(), PlaySettings::Time::designed);
    EXPECT_FALSE(PlaySettings::VoiceOn());
    EXPECT_FALSE(PlaySettings::CalmMotion());
    EXPECT_FALSE(PlaySettings::TrayRight());
    EXPECT_TRUE(h.logged("settings: TimeMode 7 is not 0 to 2; using 0"));
    tidy::reset_class_state();
}

}  // namespace
