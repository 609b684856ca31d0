// The sound manager and its two persisted switches, on a scene of its own.
#include "audio/SoundManager.hpp"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RoomTestSupport.hpp"
#include "engine/UI.hpp"

namespace {

using tidy::SoundManager;

// One audio source of the test scene: its child node, the manager field that points to it, its
// clip and its expected behaviour.
struct Source {
    const char* node;
    const char* field;
    const char* clip;
    bool loop;
    // True puts the source in the manager's soundSource list. The tests then use the same flag as
    // the mute state expected while sound is off.
    bool muted_by_switch;
};
// The music is the one looping source and the one outside the sound switch; it has a switch of its
// own.
const Source kSources[] = {
    {"ButtonClick", "buttonClick", "sounds/button_click.wav", false, true},
    {"GameplayMusic", "gameplayMusic", "sounds/gameplay_music.ogg", true, false},
    {"ToolClick", "toolClick", "sounds/tool_click.wav", false, true},
    {"TaskCompleted", "taskCompleted", "sounds/task_completed.wav", false, true},
    {"Error", "error", "sounds/error.wav", false, true},
    {"TimeCountdown", "timeCountdown", "sounds/time_countdown.wav", false, true},
    {"PopUp", "popup", "sounds/popup.wav", false, true},
};

// Builds the manager node with one child per table row. References are paths that begin with the
// root's name, so a second manager called "SoundManager2" points to its own children, such as
// "SoundManager2/Error".
nlohmann::json manager_node(const std::string& root = "SoundManager") {
    nlohmann::json mgr = {{"type", "SoundManager"}, {"soundSource", nlohmann::json::array()}};
    nlohmann::json node = {{"name", root}, {"children", nlohmann::json::array()}};
    for (const Source& s : kSources) {
        node["children"].push_back(
            {{"name", s.node}, {"components", {{{"type", "AudioSource"}, {"clip", s.clip}, {"loop", s.loop}}}}});
        mgr[s.field] = root + "/" + s.node;
        if (s.muted_by_switch) mgr["soundSource"].push_back(root + "/" + s.node);
    }
    node["components"] = nlohmann::json::array({mgr});  // {mgr} alone is a copy under clang, an array under GCC
    return node;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override { roomtest::reset_class_state(); }
    // The scene is destroyed first and the class-level state reset after it, so nothing the
    // destruction leaves in the statics reaches the next test.
    void TearDown() override {
        h.reset();
        roomtest::reset_class_state();
    }
    // Loads the manager's scene with the store as given and runs its start.
    SoundManager* start(void (*store)(engine::SettingsStore&) = nullptr) {
        // The store has to be filled before the scene is loaded, because the manager reads its
        // switches when it starts. The callback is a plain function pointer, so a lambda passed
        // here cannot capture.
        h = std::make_unique<engine::Harness>();
        if (store) store(h->settings());
        nlohmann::json scene = {{"nodes", {engine::Harness::camera_node(), manager_node()}}};
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void.
        EXPECT_TRUE(h->load_scene_json(scene)) << h->last_error();
        h->step();
        return SoundManager::Instance();
    }
    engine::AudioSource* source(const char* node) {
        return h->get<engine::AudioSource>(std::string("SoundManager/") + node);
    }
    // Counts recorded starts whose clip path contains the given part, so "popup" matches
    // "sounds/popup.wav". The count runs from the last clear_sounds_played().
    int plays(const std::string& clip_part) const {
        int n = 0;
        for (const auto& p : h->sounds())
            if (p.clip.find(clip_part) != std::string::npos) ++n;
        return n;
    }
    std::unique_ptr<engine::Harness> h;
};

TEST_F(SoundManagerTest, FirstRunLogsZerosThenStoresOnes) {
    SoundManager* sm = start();
    ASSERT_NE(sm, nullptr);
    // The log shows the values found before the defaults are written: absent keys read as 0, and
    // then 1 is stored for both.
    EXPECT_TRUE(h->logged("sound is::0"));
    EXPECT_TRUE(h->logged("Music Is0"));
    EXPECT_EQ(h->settings().get_int("SoundOn", -1), 1);
    EXPECT_EQ(h->settings().get_int("MusicOn", -1), 1);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    for (const Source& s : kSources) EXPECT_FALSE(source(s.node)->mute) << s.node;
    EXPECT_TRUE(source("GameplayMusic")->is_playing());
    EXPECT_TRUE(h->platform().recording_device().screen_awake);
    EXPECT_TRUE(sm->node()->survives());
}

TEST_F(SoundManagerTest, StoredMusicOffKeepsTheMusicStopped) {
    SoundManager* sm = start([](engine::SettingsStore& s) { s.set_int("MusicOn", 0); });
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_FALSE(source("GameplayMusic")->is_playing());
    // The play call obeys the switch, so the stored 0 keeps the track silent. SetMusic(true) both
    // stores 1 and starts the track, with no further play call.
    sm->Play_GameplayMusic();
    EXPECT_FALSE(source("GameplayMusic")->is_playing());
    sm->SetMusic(true);
    EXPECT_TRUE(source("GameplayMusic")->is_playing());
    EXPECT_EQ(h->settings().get_int("MusicOn", -1), 1);
    EXPECT_TRUE(h->logged("Music On here::1"));
}

TEST_F(SoundManagerTest, StoredSoundOffMutesTheEffects) {
    start([](engine::SettingsStore& s) { s.set_int("SoundOn", 0); });
    EXPECT_EQ(SoundManager::soundOn, 0);
    // The flag is the expected value: the effects are muted, while the music source is not.
    for (const Source& s : kSources) EXPECT_EQ(source(s.node)->mute, s.muted_by_switch) << s.node;
}

TEST_F(SoundManagerTest, RestartRules) {
    SoundManager* sm = start();
    sm->Play_ToolClick();
    h->step();
    sm->Play_ToolClick();  // still playing: not restarted
    EXPECT_EQ(plays("tool_click"), 1);
    sm->Play_ButtonClick();
    h->step();
    sm->Play_ButtonClick();  // restarts
    EXPECT_EQ(plays("button_click"), 2);
    // The manager's start has already played the track once, so the count is compared with this
    // earlier value and not with zero.
    const int music = plays("gameplay_music");
    sm->Play_GameplayMusic();  // the track goes on
    EXPECT_EQ(plays("gameplay_music"), music);
    sm->Stop_GameplayMusic();  // music is on: nothing happens
    EXPECT_TRUE(source("GameplayMusic")->is_playing());
}

TEST_F(SoundManagerTest, CountdownStopsWhateverTheSwitch) {
    SoundManager* sm = start();
    sm->Play_TimeCountdown();
    ASSERT_TRUE(source("TimeCountdown")->is_playing());
    sm->SetSound(false);
    // Called with sound already off on purpose: a stop that looked at the switch first would leave
    // the countdown running unheard.
    sm->Stop_TimeCountdown();
    EXPECT_FALSE(source("TimeCountdown")->is_playing());
}

TEST_F(SoundManagerTest, SoundOffSilencesEveryEffectButNotTheMusic) {
    SoundManager* sm = start();
    // Forgets the music begun at the start, which would otherwise make the check for an empty list
    // fail.
    engine::clear_sounds_played();
    sm->SetSound(false);
    EXPECT_EQ(h->settings().get_int("SoundOn", -1), 0);
    EXPECT_TRUE(h->logged("Sound on here:0"));
    for (const Source& s : kSources) EXPECT_EQ(source(s.node)->mute, s.muted_by_switch) << s.node;
    sm->Play_ButtonClick();
    sm->Play_ToolClick();
    sm->Play_Error();
    sm->Play_TaskCompleted();
    sm->Play_TimeCountdown();
    sm->Play_PopUp(0.05f);
    // The pop-up sound was asked for with a 0.05 s wait, so 0.2 s is long enough for a wrongly
    // scheduled one to show up.
    h->step_seconds(0.2f);
    EXPECT_TRUE(h->sounds().empty());
    EXPECT_TRUE(source("GameplayMusic")->is_playing());
    sm->SetSound(true);
    for (const Source& s : kSources) EXPECT_FALSE(source(s.node)->mute) << s.node;
}

TEST_F(SoundManagerTest, PopUpSoundWaitsAndKeepsTheSwitchOfTheCall) {
    SoundManager* sm = start();
    engine::clear_sounds_played();
    sm->Play_PopUp(0.4f);
    sm->SetSound(false);  // tested when called, not when the wait ends
    h->step_seconds(0.3f);
    EXPECT_EQ(plays("popup"), 0);
    // 0.3 s falls short of the 0.4 s wait and 0.5 s in total passes it. The source is muted by
    // then, yet the start is still recorded, so the record tells whether a sound was started and
    // not whether it was heard.
    h->step_seconds(0.2f);
    EXPECT_EQ(plays("popup"), 1);
}

TEST_F(SoundManagerTest, ALaterManagerGoesAndTheFirstStays) {
    SoundManager* first = start();
    ASSERT_NE(first, nullptr);
    // The other root name lets find() tell the two managers apart. The first one is still there
    // because its node survives the scene change.
    nlohmann::json scene = {{"nodes", {engine::Harness::camera_node(), manager_node("SoundManager2")}}};
    ASSERT_TRUE(h->load_scene_json(scene, "Second")) << h->last_error();
    h->step(2);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(h->find("SoundManager2"), nullptr);
    EXPECT_NE(h->find("SoundManager"), nullptr);
    int musics = 0;
    for (const auto& p : h->sounds())
        if (p.clip.find("gameplay_music") != std::string::npos) ++musics;
    // The list covers both scenes, so a single start means that the second manager did not play
    // its own track and the first did not restart.
    EXPECT_EQ(musics, 1);
}

TEST_F(SoundManagerTest, SettingsPanelTogglesOnlyTheSwitchesAndTheMarkers) {
    // Built without start(), because this scene holds the panel and its markers but no sound
    // manager.
    h = std::make_unique<engine::Harness>();
    h->settings().set_int("MusicOn", 0);  // without "SoundOn" the values stay as they are
    nlohmann::json marker_off = {{"type", "Image"}, {"enabled", false}};
    nlohmann::json scene = {{"nodes",
                             {engine::Harness::camera_node(),
                              {{"name", "Panel"}, {"components", {{{"type", "SoundSettings"}}}}},
                              {{"name", "SoundOnOff"}, {"components", {marker_off}}},
                              {{"name", "MusicOnOff"}, {"components", {marker_off}}}}}};
    ASSERT_TRUE(h->load_scene_json(scene)) << h->last_error();
    h->step();
    EXPECT_EQ(SoundManager::musicOn, 1);
    // A marker is enabled while its switch is off, so it starts disabled here.
    EXPECT_FALSE(h->get<engine::Image>("MusicOnOff")->enabled());

    auto* panel = h->get<tidy::SoundSettings>("Panel");
    panel->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_TRUE(h->get<engine::Image>("SoundOnOff")->enabled());
    EXPECT_EQ(h->settings().get_int("SoundOn", -1), 0);
    // The store held 0 for the music, so toggling the sound has written both switches from their
    // current values and not just the one pressed.
    EXPECT_EQ(h->settings().get_int("MusicOn", -1), 1);
    panel->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_FALSE(h->get<engine::Image>("SoundOnOff")->enabled());
    panel->MusicOnOff();
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(h->get<engine::Image>("MusicOnOff")->enabled());
}

}  // namespace
