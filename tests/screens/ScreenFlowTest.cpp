// The game around the rooms, played headless on the real scenes: the splash,
// the home screen with its prompts, the map and the room load.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/FBAds.hpp"
#include "ads/LocalAdArt.hpp"
#include "audio/SoundManager.hpp"
#include "common/EscapeButtonManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "common/ParentGate.hpp"
#include "common/Rate.hpp"
#include "common/RoomChoice.hpp"
#include "devtools/StateReport.hpp"
#include "engine/LocalAds.hpp"
#include "engine/LocalClock.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"
#include "screens/LevelLoader.hpp"
#include "screens/MapScene.hpp"
#include "screens/ScrollRectSnapController.hpp"

namespace {

using engine::Harness;

// A fresh launch with a clean data folder; settings may be stored before the
// first scene loads.
struct Game {
    // Held by pointer so that the destructor can end the harness at a chosen moment, before the
    // class state is reset.
    std::unique_ptr<Harness> h;
    // The class state is static and outlives a harness, so it is reset before the new one is
    // built; values left by an earlier test would otherwise show up in this launch. No scene is
    // loaded yet, which leaves the caller room to store settings and write assets first.
    Game() {
        tidy::reset_class_state();
        h = std::make_unique<Harness>();
    }
    // The harness goes first, while the class state its nodes may still use is as they left it;
    // the reset then leaves nothing for the next test.
    ~Game() {
        h.reset();
        tidy::reset_class_state();
    }
    Harness* operator->() { return h.get(); }
    std::string scene() const { return h->engine().scenes().current_name(); }
    // Goes through find_path_any so that a closed pop-up can be looked up at all, then asks for
    // activity up the whole hierarchy: a node that is switched on under a hidden parent counts as
    // not active. A path that does not exist also gives false, which lets a test run one list of
    // pop-ups over several scenes.
    bool active(const std::string& path) {
        engine::Node* canvas = h->find("Canvas");
        engine::Node* n = canvas ? engine::find_path_any(canvas, path) : nullptr;
        return n && n->active_in_hierarchy();
    }
    // Closes a pop-up that opened by itself, as its close button would.
    void close_if_open(const std::string& popup) {
        if (!active("PopUps/" + popup)) return;
        if (auto* m = h->get<tidy::MenuManager>("Canvas"))
            m->ClosePopUpMenu(engine::find_path_any(h->find("Canvas"), "PopUps/" + popup));
    }
    // A room counts as open when its button can be pressed; a button that is not found counts as
    // closed.
    bool open(const std::string& level) {
        auto* b = h->get<engine::Button>("Canvas/MapPanel/" + level);
        return b && b->interactable;
    }
};

// Types digits on the grown-ups' gate's keypad, wherever they are this time.
void type_on_gate(Game& g, const std::string& digits) {
    auto* gate = g->get<tidy::ParentGate>("Canvas/PopUps/PopUpGate");
    ASSERT_NE(gate, nullptr);
    // The key is looked up afresh for each digit, so a repeated digit works too: 112 taps the key
    // holding 1 twice, then the key holding 2.
    for (char d : digits)
        ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpGate/Keypad/Key" + std::to_string(gate->ButtonFor(d - '0'))));
}

// Reads the sum's answer from the gate itself, so the gate must already be open with its question
// asked.
void answer_gate(Game& g) {
    auto* gate = g->get<tidy::ParentGate>("Canvas/PopUps/PopUpGate");
    ASSERT_NE(gate, nullptr);
    type_on_gate(g, std::to_string(gate->answer()));
}

TEST(SplashTest, CountsEveryStartInTheSettings) {
    // Traced: 41 is stored, the splash adds one and 42 is read back. INT_MIN is taken as 0 and
    // becomes 1, while INT_MAX and the maximum itself both end at the maximum.
    struct Case {
        int stored;  // -1: absent
        int expected;
    };
    // A count out of range is read through the clamp: never an overflow, never negative.
    for (Case c : {Case{-1, 1}, Case{1, 2}, Case{41, 42}, Case{INT_MAX, engine::kStoredCountMax},
                   Case{engine::kStoredCountMax, engine::kStoredCountMax}, Case{INT_MIN, 1}}) {
        // A new launch per case, so that each count is raised exactly once from its own stored
        // value.
        Game g;
        if (c.stored != -1) g->settings().set_int("appStartedNumber", c.stored);
        ASSERT_TRUE(g->load_scene("Splash")) << g->last_error();
        g->step();
        EXPECT_EQ(g->settings().get_int("appStartedNumber"), c.expected) << c.stored;
    }
}

TEST(SplashTest, TheBarFillsInTwentyStepsAndHomeFollowsWhenItIsFull) {
    Game g;
    ASSERT_TRUE(g->load_scene("Splash")) << g->last_error();
    g->step();
    auto* bar = g->get<engine::Image>("Canvas/Bar/ProgressBar");
    ASSERT_NE(bar, nullptr);
    // One step is a twentieth, 0.05, and the first is taken in the first frame. Half a second
    // later ten more are due, 0.05 + 10 * 0.05 = 0.55; the tolerance of 0.051 lets the timing be
    // off by one step either way.
    EXPECT_NEAR(bar->fill_amount, 0.05f, 1e-4f);
    g->step_seconds(0.5f);
    EXPECT_NEAR(bar->fill_amount, 0.55f, 0.051f);
    // This brings the waits to 0.95 s, still on the splash; the next 0.15 s takes them to 1.1 s,
    // by which time Home must be there.
    g->step_seconds(0.45f);
    EXPECT_EQ(g.scene(), "Splash");  // never before the bar is full
    g->step_seconds(0.15f);
    EXPECT_EQ(g.scene(), "Home");
}

TEST(MapTest, OpensRoomsUpToTheSavedProgressAndMarksTheNextOne) {
    struct Case {
        const char* stored;  // "": absent
        int open;
        bool logged;
    };
    // The saved progress is held to 1 to 8, and a value that had to be corrected is reported. With
    // 3 stored, rooms 1 to 3 are open, 4 to 8 show the lock and only 3 has the mark; 12 opens all
    // eight with the mark on 8; text under the number's key opens room 1.
    const Case cases[] = {{"", 1, false},  {"3", 3, false}, {"8", 8, false},  {"0", 1, true},
                          {"-4", 1, true}, {"12", 8, true}, {"text", 1, true}};
    for (const Case& c : cases) {
        Game g;
        // The word "text" stands for storing a string where a number belongs; it must be caught
        // before std::stoi, which would throw on it.
        std::string s = c.stored;
        if (s == "text")
            g->settings().set_string("LastLevel", "three");
        else if (!s.empty())
            g->settings().set_int("LastLevel", std::stoi(s));
        ASSERT_TRUE(g->load_scene("Map")) << g->last_error();
        g->step();
        for (int n = 1; n <= 8; ++n) {
            std::string level = "Level" + std::to_string(n);
            EXPECT_EQ(g.open(level), n <= c.open) << s << " " << level;
            EXPECT_EQ(g.active("MapPanel/" + level + "/Lock"), n > c.open) << s << " " << level;
            EXPECT_EQ(g.active("MapPanel/" + level + "/NextMark"), n == c.open) << s << " " << level;
        }
        int reports = 0;
        // rfind with position 0 can match only at the start of the line, so this counts lines that
        // begin with the report's words.
        for (auto& line : g->log())
            if (line.rfind("settings: 'LastLevel' ", 0) == 0) ++reports;
        EXPECT_EQ(reports, c.logged ? 1 : 0) << s;  // once, not once per button
        EXPECT_FALSE(g.active("LoadingPanel"));
    }
}

TEST(MapTest, ARoomButtonShowsTheLoadingBarAndTheRoomLoadsInTheBackground) {
    Game g;
    // With all eight rooms open, Level5 can be pressed.
    g->settings().set_int("LastLevel", 8);
    ASSERT_TRUE(g->load_scene("Map")) << g->last_error();
    g->step();
    ASSERT_TRUE(g->tap("Canvas/MapPanel/Level5"));
    EXPECT_EQ(tidy::GameData::CurrentLevel, 5);
    EXPECT_EQ(tidy::RoomScene::selectedRoom, 5);
    EXPECT_TRUE(g.active("LoadingPanel"));
    EXPECT_FALSE(g.active("MapPanel"));
    EXPECT_FALSE(g.active("TopBar"));
    EXPECT_TRUE(g->logged("gdgdgdgbbbb"));
    std::vector<float> bar;
    // Steps a frame at a time to sample the bar, for 120 frames at most, so a load that never
    // finishes fails the scene check below instead of hanging the test. Once the map is gone the
    // slider is no longer found and no sample is added.
    for (int i = 0; i < 120 && g.scene() == "Map"; ++i) {
        g->step();
        if (auto* s = g->get<engine::Image>("Canvas/LoadingPanel/Bar/Slider")) bar.push_back(s->fill_amount);
    }
    EXPECT_EQ(g.scene(), "Room");
    // At least three samples are needed for the comparison below to mean anything; with none or
    // one its loop would pass without checking.
    ASSERT_GE(bar.size(), 3u);
    for (std::size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i], bar[i - 1]);  // never backwards
    EXPECT_GT(bar.back(), 0.9f);                                                 // full in the frame that switches
    g->step();
    ASSERT_NE(tidy::RoomScene::_instance, nullptr);
}

TEST(MapTest, TheBarShowsTheLoadsProgressOverNineTenths) {
    struct Case {
        float progress, bar;
    };
    // The load's progress is divided by 0.9 and held to 0 to 1: 0.45 / 0.9 gives 0.5 and 0.9 gives
    // a full bar, while 1 would give 1.11 and is cut to 1, and -1 becomes 0.
    for (Case c : {Case{0, 0}, Case{0.45f, 0.5f}, Case{0.9f, 1}, Case{1, 1}, Case{-1, 0}})
        EXPECT_FLOAT_EQ(tidy::LevelLoader::BarValue(c.progress), c.bar) << c.progress;
}

TEST(MapTest, AFailedRoomLoadIsLoggedAndGivesTheMapBack) {
    Game g;
    // The array and the outer object are never closed, so the room's scene cannot be parsed. It is
    // written before the map loads, and the map's own scene stays intact.
    g->write_asset("scenes/Room.json", "{\"nodes\": [ {\"name\": 3} ");
    ASSERT_TRUE(g->load_scene("Map")) << g->last_error();
    g->step();
    ASSERT_TRUE(g->tap("Canvas/MapPanel/Level1"));
    // The load runs in the background, so its failure shows up some frames after the tap and not
    // at the tap itself.
    g->step_seconds(0.5f);
    EXPECT_EQ(g.scene(), "Map");
    EXPECT_TRUE(g->logged("scene load failed"));
    EXPECT_TRUE(g->logged("room load failed; back to the map"));
    EXPECT_FALSE(g.active("LoadingPanel"));
    EXPECT_TRUE(g.active("MapPanel"));
    // Still usable: the back button asks again.
    ASSERT_TRUE(g->tap("Canvas/TopBar/BtnBack"));
    g->step_seconds(0.5f);
    EXPECT_TRUE(g.active("PopUps/PopUpAreYouSure"));
}

// One back press, one action: it closes the pop-up on top and nothing else,
// and with nothing open it asks the screen's own question.
TEST(BackKeyTest, OnePressClosesThePopUpOnTopAndDoesNothingElse) {
    struct Case {
        const char* scene;
        const char* button;  // opens the pop-up; "" for the back key itself
        const char* popup;
    };
    const Case cases[] = {
        {"Home", "", "PopUpQuit"},
        {"Home", "Canvas/TopBar/BtnHelp", "PopUpHelp"},
        {"Home", "Canvas/TopBar/BtnMoreGames", "PopUpCrossPromotion"},
        {"Map", "", "PopUpAreYouSure"},
        {"Map", "Canvas/TopBar/BtnMoreGames", "PopUpCrossPromotion"},
    };
    // Every case is checked against all five names, not just its own pop-up, so a second pop-up
    // opened by the same press is noticed.
    const char* all[] = {"PopUpQuit", "PopUpHelp", "PopUpCrossPromotion", "PopUpAreYouSure", "PopUpGate"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.popup);
        Game g;
        g->settings().set_int("LastLevel", 4);
        ASSERT_TRUE(g->load_scene(c.scene)) << g->last_error();
        g->step_seconds(0.5f);
        for (const char* p : all) g.close_if_open(p);  // a prompt of the first start
        // Long enough for a lock on the back key to run out, so that the press in the case is not
        // swallowed.
        g->step_seconds(2.1f);
        // Set directly after the scene has loaded, so that the check at the end compares with a
        // known value in both scenes: closing a pop-up must leave the progress alone.
        tidy::GameData::LastLevel = 4;
        // An empty string has its end mark as first character, so the test is false and the back
        // key is pressed in place of a button.
        if (*c.button)
            ASSERT_TRUE(g->tap(c.button));
        else
            g->key(engine::Key::Escape);
        g->step_seconds(0.5f);
        // Proves that the pop-up was open; without it the checks after the second press would pass
        // even if nothing had ever been shown.
        ASSERT_TRUE(g.active(std::string("PopUps/") + c.popup));
        g->step_seconds(2.1f);  // the router's lock after a handled press
        g->key(engine::Key::Escape);
        g->step_seconds(1.0f);
        for (const char* p : all) EXPECT_FALSE(g.active(std::string("PopUps/") + p)) << p;
        EXPECT_EQ(g.scene(), c.scene);
        EXPECT_EQ(tidy::GameData::LastLevel, 4);
        EXPECT_FALSE(g->find("LocalAds/AdPanel")) << "an ad showed";
    }
}

// The leave and back questions show pictures of their own: a house there looked
// like the home button they are not.
TEST(BackKeyTest, TheLeaveAndBackQuestionsDoNotShowTheHomeButton) {
    struct Case {
        const char* scene;
        const char* popup;
    };
    for (Case c : {Case{"Home", "PopUpQuit"}, Case{"Map", "PopUpAreYouSure"}}) {
        SCOPED_TRACE(c.popup);
        Game g;
        ASSERT_TRUE(g->load_scene(c.scene)) << g->last_error();
        // The pop-up has not been opened here, so its picture is reached through find_path_any.
        engine::Node* pic = engine::find_path_any(g->find("Canvas"), std::string("PopUps/") + c.popup + "/Picture");
        ASSERT_NE(pic, nullptr);
        const std::string sprite = pic->get_component<engine::Image>()->sprite.image;
        EXPECT_EQ(sprite.find("btn_home"), std::string::npos) << sprite;
        // A scene need not have both buttons; the one it lacks is skipped. Comparing the images
        // themselves also catches a shared picture whose name does not contain btn_home.
        for (const char* other : {"Canvas/TopBar/BtnHome", "Canvas/TopBar/BtnBack"})
            if (auto* b = g->get<engine::Image>(other)) {
                EXPECT_NE(b->sprite.image, sprite) << other;
            }
    }
}

TEST(BackKeyTest, TheGateClosesAloneOverTheMoreGamesPage) {
    for (const char* scene : {"Home", "Map"}) {
        SCOPED_TRACE(scene);
        Game g;
        // The address has to be in place before the scene loads, because the page offers its link
        // button only when there is one to open.
        g->write_asset("data/links.json", R"({"moreGamesURL": "https://games.example/tidy"})");
        ASSERT_TRUE(g->load_scene(scene)) << g->last_error();
        g->step_seconds(0.5f);
        g.close_if_open("PopUpRate");
        g->step_seconds(2.1f);
        ASSERT_TRUE(g->tap("Canvas/TopBar/BtnMoreGames"));
        g->step_seconds(0.5f);
        ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpCrossPromotion/BtnMoreGamesLink"));
        g->step_seconds(0.5f);
        ASSERT_TRUE(g.active("PopUps/PopUpGate"));
        // The press must be used up by the gate. If it went on to the screen as well, Home would
        // ask about quitting and the map about leaving, which the checks below rule out.
        g->key(engine::Key::Escape);
        g->step_seconds(1.0f);
        EXPECT_FALSE(g.active("PopUps/PopUpGate"));
        EXPECT_FALSE(g.active("PopUps/PopUpQuit"));
        EXPECT_FALSE(g.active("PopUps/PopUpAreYouSure"));
        EXPECT_EQ(g.scene(), scene);
    }
}

TEST(MapTest, TheBackButtonAsksFirst) {
    Game g;
    ASSERT_TRUE(g->load_scene("Map")) << g->last_error();
    g->step();
    ASSERT_TRUE(g->tap("Canvas/TopBar/BtnBack"));
    g->step_seconds(0.5f);
    ASSERT_TRUE(g.active("PopUps/PopUpAreYouSure"));
    // No comes first, so the second round also shows that the question can be asked again after it
    // was turned down.
    ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpAreYouSure/BtnNo"));
    g->step_seconds(0.5f);
    EXPECT_FALSE(g.active("PopUps/PopUpAreYouSure"));
    EXPECT_EQ(g.scene(), "Map");
    ASSERT_TRUE(g->tap("Canvas/TopBar/BtnBack"));
    g->step_seconds(0.5f);
    ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpAreYouSure/BtnYes"));
    g->step_seconds(0.3f);
    EXPECT_EQ(g.scene(), "Home");
}

TEST(HomeTest, PlayLeadsToTheMap) {
    Game g;
    ASSERT_TRUE(g->load_scene("Home")) << g->last_error();
    g->step();
    ASSERT_TRUE(g->tap("Canvas/BtnPlay"));
    // The change of scene is delayed: 0.2 s after the tap Home is still there, and at 0.4 s the
    // map must have replaced it.
    g->step_seconds(0.2f);
    EXPECT_EQ(g.scene(), "Home");
    g->step_seconds(0.2f);
    EXPECT_EQ(g.scene(), "Map");
}

TEST(HomeTest, TheBackKeyOpensTheQuitPopUpWithSoundOnAndClosesItAgain) {
    Game g;
    g->settings().set_int("SoundOn", 0);
    ASSERT_TRUE(g->load_scene("Home")) << g->last_error();
    g->step();
    // Confirms that the stored 0 was taken over; otherwise the check for 1 after the key press
    // could pass without the press having changed anything.
    ASSERT_EQ(tidy::SoundManager::soundOn, 0);
    g->key(engine::Key::Escape);
    EXPECT_EQ(tidy::SoundManager::soundOn, 1);
    EXPECT_TRUE(g.active("PopUps/PopUpQuit"));
    EXPECT_TRUE(g->logged("open here"));
    g->step_seconds(2.5f);  // the router's lock after a handled press
    g->key(engine::Key::Escape);
    g->step_seconds(0.5f);
    EXPECT_FALSE(g.active("PopUps/PopUpQuit"));
    EXPECT_EQ(g.scene(), "Home");
}

TEST(HomeTest, TheQuitPopUpsYesEndsTheGame) {
    Game g;
    ASSERT_TRUE(g->load_scene("Home")) << g->last_error();
    g->step();
    g->key(engine::Key::Escape);
    g->step_seconds(0.5f);
    ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpQuit/BtnYes"));
    // The headless platform records the request to quit instead of ending the process, so the test
    // can go on and read it.
    EXPECT_TRUE(g->platform().recording_device().quit_called);
}

// Home and the map share their switches: each one turns over, shows its icon
// and clicks only when sound is on after the turn.
TEST(SwitchTest, EachSwitchTurnsOverWithItsIconAndClicksOnlyWithSoundOn) {
    struct Case {
        const char* scene;
        const char* button;
        const char* key;
        // Points at a static of SoundManager, so it stays valid while each case destroys its Game
        // and builds another.
        int* state;
        const char* offIcon;
        const char* onIcon;
    };
    const Case cases[] = {
        {"Home", "Canvas/TopBar/BtnSound", "SoundOn", &tidy::SoundManager::soundOn, "art/ui/btn_sound_off.svg",
         "art/ui/btn_sound_on.svg"},
        {"Home", "Canvas/TopBar/BtnMusic", "MusicOn", &tidy::SoundManager::musicOn, "art/ui/btn_music_off.svg",
         "art/ui/btn_music_on.svg"},
        {"Map", "Canvas/TopBar/BtnSound", "SoundOn", &tidy::SoundManager::soundOn, "art/ui/btn_sound_off.svg",
         "art/ui/btn_sound_on.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        Game g;
        ASSERT_TRUE(g->load_scene(c.scene)) << g->last_error();
        g->step();
        ASSERT_EQ(*c.state, 1);
        // Decides whether the first tap should be heard. Sound goes from 1 to 0 and is silent,
        // then back to 1 and clicks; music goes through the same values with sound on throughout,
        // so both taps click.
        const bool music = std::string(c.key) == "MusicOn";
        auto* icon = g->get<engine::Image>(c.button);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->sprite.image, c.onIcon);
        // Forgets what was played while the scene loaded, so played() below answers for this tap
        // alone. The same is done again before the second tap.
        engine::clear_sounds_played();
        ASSERT_TRUE(g->tap(c.button));
        EXPECT_EQ(*c.state, 0);
        // The fallback is the opposite of the value expected, here 1 against 0 and after the
        // second tap 0 against 1, so a switch that stored nothing fails.
        EXPECT_EQ(g->settings().get_int(c.key, 1), 0);
        EXPECT_EQ(icon->sprite.image, c.offIcon);
        // Music off leaves sound on: the click is heard; sound off is not.
        EXPECT_EQ(g->played("button_click"), music);
        engine::clear_sounds_played();
        ASSERT_TRUE(g->tap(c.button));
        EXPECT_EQ(*c.state, 1);
        EXPECT_EQ(g->settings().get_int(c.key, 0), 1);
        EXPECT_EQ(icon->sprite.image, c.onIcon);
        EXPECT_TRUE(g->played("button_click"));
    }
}

TEST(HomeTest, HelpPagesTurnWithTheArrowsAndStopAtTheEnds) {
    Game g;
    ASSERT_TRUE(g->load_scene("Home")) << g->last_error();
    g->step();
    ASSERT_TRUE(g->tap("Canvas/TopBar/BtnHelp"));
    g->step_seconds(0.5f);
    ASSERT_TRUE(g.active("PopUps/PopUpHelp"));
    auto* list = g->get<tidy::ScrollRectSnapController>("Canvas/PopUps/PopUpHelp/Viewport/Content");
    ASSERT_NE(list, nullptr);
    // Pages count from 0: the first of the five is 0, where the back arrow is off, and four taps
    // forward lead to 4, where the forward arrow is off.
    EXPECT_EQ(list->currentCharacter, 0);
    EXPECT_FALSE(g->get<engine::Button>("Canvas/PopUps/PopUpHelp/BtnBackward")->interactable);
    for (int page = 1; page <= 4; ++page) {
        ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpHelp/BtnForward"));
        // Lets the page finish its turn before the next tap; the index is compared after every
        // turn, so a skipped page shows at once.
        g->step_seconds(0.6f);
        EXPECT_EQ(list->currentCharacter, page);
    }
    EXPECT_FALSE(g->get<engine::Button>("Canvas/PopUps/PopUpHelp/BtnForward")->interactable);
    // A swipe back to the right shows the page before.
    g->drag(engine::Vec2{-2, -0.3f}, engine::Vec2{1.5f, -0.3f}, 0.3f);
    // The list needs time after the finger lifts to settle on a page; from page 4 it must come to
    // rest on 3.
    g->step_seconds(1.5f);
    EXPECT_EQ(list->currentCharacter, 3);
    ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpHelp/BtnClose"));
    g->step_seconds(0.5f);
    EXPECT_FALSE(g.active("PopUps/PopUpHelp"));
}

TEST(HomeTest, ShowMeOnTheLastHelpPagePlaysTheTutorialInRoomOne) {
    Game g;
    // Stored as 1 so that the 0 found after the tap is the button's doing. The progress of 5 in
    // the next line likewise keeps room 1 from being simply the furthest room reached.
    g->settings().set_int("TUTORIAL", 1);
    g->settings().set_int("LastLevel", 5);
    ASSERT_TRUE(g->load_scene("Home")) << g->last_error();
    g->step();
    ASSERT_TRUE(g->tap("Canvas/TopBar/BtnHelp"));
    g->step_seconds(0.5f);
    for (int page = 1; page <= 4; ++page) {
        ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpHelp/BtnForward"));
        g->step_seconds(0.6f);
    }
    ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpHelp/Viewport/Content/Page5/BtnShowMe"));
    // Read straight after the tap: the tutorial mark and the chosen room have to be set before the
    // room loads, since both decide what it starts with.
    EXPECT_EQ(g->settings().get_int("TUTORIAL"), 0);
    EXPECT_EQ(tidy::RoomScene::selectedRoom, 1);
    EXPECT_TRUE(g.active("LoadingPanel"));
    // The back key neither opens the quit pop-up over the load nor stops it.
    g->step_seconds(0.1f);
    g->key(engine::Key::Escape);
    EXPECT_FALSE(g.active("PopUps/PopUpQuit"));
    // The limit of 120 frames turns a load that stalls into a failed check on the scene's name.
    for (int i = 0; i < 120 && g.scene() == "Home"; ++i) g->step();
    ASSERT_EQ(g.scene(), "Room");
    // Gives the room time to begin the tutorial; its phase must have reached at least 1 by then.
    g->step_seconds(1.0f);
    EXPECT_EQ(tidy::GameData::CurrentLevel, 1);
    EXPECT_TRUE(tidy::Tutorial::bTutorial);
    EXPECT_GE(tidy::Tutorial::TutorialPhase, 1);
    ASSERT_NE(tidy::Tutorial::Instance(), nullptr);
}

TEST(MapTest, TheBackKeyWaitsWhileARoomLoads) {
    Game g;
    ASSERT_TRUE(g->load_scene("Map")) << g->last_error();
    g->step();
    ASSERT_TRUE(g->tap("Canvas/MapPanel/Level1"));
    // The press has to fall while the load is still running: late enough for it to have begun,
    // early enough that the room has not taken over.
    g->step_seconds(0.15f);
    g->key(engine::Key::Escape);
    EXPECT_FALSE(g.active("PopUps/PopUpAreYouSure"));
    bool went_home = false;
    for (int i = 0; i < 120 && g.scene() != "Room"; ++i) {
        g->step();
        // Looks at every frame, because ending in the room would not show that the game had passed
        // through Home on the way.
        went_home = went_home || g.scene() == "Home";
    }
    EXPECT_EQ(g.scene(), "Room");
    EXPECT_FALSE(went_home);
}

// --- rate prompt -------------------------------------------------------------------

TEST(RateTest, OpensOnTheSixthStartUntilAnswered) {
    struct Case {
        int started;
        int rated;  // -1: absent
        bool opens;
        int counter_after;
    };
    for (Case c : {Case{5, -1, false, 5}, Case{6, -1, true, 0}, Case{7, 0, true, 0}, Case{40, 1, false, 40},
                   Case{INT_MAX, -1, true, 0}, Case{INT_MIN, -1, false, INT_MIN}, Case{9, 7, false, 9},
                   Case{9, -4, true, 0}}) {
        Game g;
        g->settings().set_int("appStartedNumber", c.started);
        if (c.rated >= 0) g->settings().set_int("alreadyRated", c.rated);
        ASSERT_TRUE(g->load_scene("Home")) << g->last_error();
        g->step_seconds(0.5f);
        EXPECT_EQ(g.active("PopUps/PopUpRate"), c.opens) << c.started;
        // The count goes back to 0 only when the prompt opens: 6 becomes 0, while 5 is too low and
        // stays 5, and 40 with a stored rating stays 40.
        EXPECT_EQ(g->settings().get_int("appStartedNumber"), c.counter_after) << c.started;
    }
}

TEST(RateTest, TheSplashCountsAndTheSixthHomeStartAsks) {
    Game g;
    g->settings().set_int("appStartedNumber", 5);
    ASSERT_TRUE(g->load_scene("Splash")) << g->last_error();
    // Covers the splash, which takes about a second, and the change to Home. The splash raises the
    // stored 5 to 6, the lowest count that opens the prompt.
    g->step_seconds(1.6f);
    ASSERT_EQ(g.scene(), "Home");
    g->step_seconds(0.5f);
    EXPECT_TRUE(g.active("PopUps/PopUpRate"));
    EXPECT_EQ(g->settings().get_int("appStartedNumber"), 0);
    // Back on the home screen later in the same run: no second check.
    g->settings().set_int("appStartedNumber", 9);
    // 9 would be enough for the prompt and nothing has been rated, so only the check already made
    // in this run can keep it closed.
    ASSERT_TRUE(g->load_scene("Home"));
    g->step_seconds(0.5f);
    EXPECT_FALSE(g.active("PopUps/PopUpRate"));
}

// A launch that stands on Home with the rating prompt open and a store address set. The address
// and the count of 6 are written before the scene loads, since the prompt is decided as Home
// starts. The tests must check rate for null before they go on, as the constructor can only note a
// failure, not stop the test.
struct RatedHome : Game {
    tidy::Rate* rate = nullptr;
    RatedHome() {
        h->write_asset("data/links.json", R"({"rateUrlAndroid": "https://store.example/tidy-rooms"})");
        h->settings().set_int("appStartedNumber", 6);
        EXPECT_TRUE(h->load_scene("Home")) << h->last_error();
        h->step_seconds(0.5f);
        rate = h->get<tidy::Rate>("Canvas/PopUps/PopUpRate");
    }
    // A star is lit when the image on top of its background is enabled; one that is not found
    // counts as unlit.
    bool lit(int i) {
        std::string n = std::to_string(i);
        auto* img = h->get<engine::Image>(
            "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + n + "/Star" + n);
        return img && img->enabled();
    }
    void tap_star(int i) {
        EXPECT_TRUE(h->tap("Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" +
                           std::to_string(i)));
    }
    // Refers to the recording device's own list, so an address opened later shows up without
    // asking again.
    const std::vector<std::string>& urls() { return h->platform().recording_device().opened_urls; }
};

TEST(RateTest, ThreeStarsLightCloseAndOpenNothing) {
    RatedHome g;
    ASSERT_NE(g.rate, nullptr);
    g.tap_star(3);
    // The answer is stored at the tap, before the prompt has closed, so leaving the game in
    // between does not bring the question back.
    EXPECT_EQ(g->settings().get_int("alreadyRated"), 1);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(g.lit(i), i <= 3) << i;
    g.tap_star(5);  // a second press does not count
    EXPECT_FALSE(g.lit(5));
    g->step_seconds(1.0f);
    EXPECT_FALSE(g.active("PopUps/PopUpRate"));
    EXPECT_FALSE(g.active("PopUps/PopUpGate"));
    EXPECT_TRUE(g.urls().empty());
}

TEST(RateTest, FiveStarsAskAGrownUpBeforeTheStorePage) {
    RatedHome g;
    ASSERT_NE(g.rate, nullptr);
    g.tap_star(5);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(g.lit(i)) << i;
    // Within this second the prompt closes and the gate takes its place; the address waits behind
    // the gate until the sum is answered.
    g->step_seconds(1.0f);
    EXPECT_FALSE(g.active("PopUps/PopUpRate"));
    ASSERT_TRUE(g.active("PopUps/PopUpGate"));
    EXPECT_TRUE(g.urls().empty());
    answer_gate(g);
    ASSERT_EQ(g.urls().size(), 1u);
    EXPECT_EQ(g.urls()[0], "https://store.example/tidy-rooms");
    EXPECT_EQ(g->settings().get_int("alreadyRated"), 1);
}

TEST(RateTest, TheGateOpensNothingOnAWrongPickOrWhenClosed) {
    // Both ways of not passing are run on a fresh launch each, since the lock left by wrong
    // answers would carry over into the other.
    for (bool close : {false, true}) {
        RatedHome g;
        ASSERT_NE(g.rate, nullptr);
        g.tap_star(4);
        g->step_seconds(1.0f);
        ASSERT_TRUE(g.active("PopUps/PopUpGate"));
        auto* gate = g->get<tidy::ParentGate>("Canvas/PopUps/PopUpGate");
        if (close) {
            ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpGate/BtnClose"));
        } else {
            // The answer is read again on every round, because a wrong one brings a new sum. With
            // 150 asked, 151 is typed; kTries such answers lock the gate.
            for (int k = 0; k < tidy::ParentGate::kTries; ++k) type_on_gate(g, std::to_string(gate->answer() + 1));
            EXPECT_TRUE(gate->Locked());
            // Locking does not close the gate, so it still has to be closed by its button.
            ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpGate/BtnClose"));
        }
        g->step_seconds(0.5f);
        EXPECT_FALSE(g.active("PopUps/PopUpGate"));
        EXPECT_TRUE(g.urls().empty());
        EXPECT_EQ(g->settings().get_int("alreadyRated"), 1);  // the answer stands
    }
}

TEST(RateTest, DeclineClosesAtOnceAndNeverAsksAgain) {
    RatedHome g;
    ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpRate/AnimationHolder/Body/BtnNoThanks"));
    // Declining stores the same mark as giving stars, and that mark keeps later starts from
    // asking, whatever their count.
    EXPECT_EQ(g->settings().get_int("alreadyRated"), 1);
    g->step_seconds(0.5f);
    EXPECT_FALSE(g.active("PopUps/PopUpRate"));
}

TEST(MoreGamesTest, ASetAddressOpensOnlyThroughTheGrownUpsGateAndABadOneShowsNoLink) {
    struct Case {
        const char* scene;
        const char* links;
        bool link;  // the pop-up offers the link
    };
    // The refused addresses fail for different reasons: one uses the file scheme, the other has a
    // space in it. In both cases the page itself must still open, just without its link.
    const Case cases[] = {{"Home", R"({"moreGamesURL": "https://games.example/tidy"})", true},
                          {"Map", R"({"moreGamesURL": "https://games.example/tidy"})", true},
                          {"Home", R"({"moreGamesURL": "file:///etc/passwd"})", false},
                          {"Map", R"({"moreGamesURL": "https://games.example/a b"})", false}};
    for (const Case& c : cases) {
        Game g;
        g->write_asset("data/links.json", c.links);
        ASSERT_TRUE(g->load_scene(c.scene)) << g->last_error();
        g->step();
        ASSERT_TRUE(g->tap("Canvas/TopBar/BtnMoreGames"));
        g->step_seconds(0.5f);
        ASSERT_TRUE(g.active("PopUps/PopUpCrossPromotion")) << c.scene;
        EXPECT_TRUE(g.active("PopUps/PopUpCrossPromotion/Picture1"));
        EXPECT_EQ(g.active("PopUps/PopUpCrossPromotion/BtnMoreGamesLink"), c.link) << c.scene << " " << c.links;
        // A reference and not a copy: the same name is read empty before the sum is answered and
        // with one entry after it.
        const auto& urls = g->platform().recording_device().opened_urls;
        if (!c.link) {
            // The refusal must be logged under the file and the key, so that a mistyped address
            // can be found.
            EXPECT_TRUE(g->logged("data/links.json: moreGamesURL:")) << c.links;
            EXPECT_TRUE(urls.empty());
            continue;
        }
        ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpCrossPromotion/BtnMoreGamesLink"));
        g->step_seconds(0.5f);
        EXPECT_FALSE(g.active("PopUps/PopUpCrossPromotion"));
        ASSERT_TRUE(g.active("PopUps/PopUpGate"));
        EXPECT_TRUE(urls.empty());  // not before a grown-up answers
        answer_gate(g);
        // Has to stop the test when the list is empty, as the next line reads its first entry.
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0], "https://games.example/tidy");
    }
}

TEST(MoreGamesTest, ShowsTheGamesOwnArtAndNoLinkWithoutAnAddress) {
    for (const char* scene : {"Home", "Map"}) {
        SCOPED_TRACE(scene);
        Game g;
        ASSERT_TRUE(g->load_scene(scene)) << g->last_error();
        g->step();
        // Without this a click played earlier could satisfy the check after the tap.
        engine::clear_sounds_played();
        ASSERT_TRUE(g->tap("Canvas/TopBar/BtnMoreGames"));
        EXPECT_TRUE(g->played("button_click"));
        g->step_seconds(0.5f);
        EXPECT_TRUE(g.active("PopUps/PopUpCrossPromotion"));
        EXPECT_TRUE(g.active("PopUps/PopUpCrossPromotion/Logo"));
        EXPECT_FALSE(g.active("PopUps/PopUpCrossPromotion/BtnMoreGamesLink"));
        ASSERT_TRUE(g->tap("Canvas/PopUps/PopUpCrossPromotion/BtnClose"));
        g->step_seconds(0.5f);
        EXPECT_FALSE(g.active("PopUps/PopUpCrossPromotion"));
        EXPECT_TRUE(g->platform().recording_device().opened_urls.empty());
    }
}

}  // namespace

namespace {

// Loads a scene and puts a full-screen ad over it, ready to be closed or touched. It owns the ad
// service, while the engine is given only a plain pointer, so the order in which things are built
// and taken down matters.
struct AdOver {
    Game g;
    std::unique_ptr<engine::LocalAdService> service;
    std::shared_ptr<engine::Ad> ad;
    explicit AdOver(const char* scene, const char* links = nullptr) {
        if (links) g->write_asset("data/links.json", links);
        // The service is made after the links are written and installed before the scene loads, so
        // that the scene starts with both in place.
        service = std::make_unique<engine::LocalAdService>(tidy::local_ad_config(false));
        engine::AdService::install(service.get());
        // The Room scene is loaded directly in one of the tests, without a map button having
        // chosen a room first.
        tidy::RoomChoice::selectedRoom = 1;
        EXPECT_TRUE(g->load_scene(scene)) << g->last_error();
        g->step_seconds(0.5f);
        // A prompt left open would add its own buttons and lie between the ad and the screen under
        // test.
        g.close_if_open("PopUpRate");
        ad = service->create(engine::AdKind::Interstitial, "p");
        ad->register_host(g->find("Main Camera"));
        // A click on the ad is handed to the game's own handler, which is what brings up the gate
        // in the last test.
        ad->callbacks.clicked = [] { tidy::FBAds::AdClicked(); };
        ad->load();
        // Time for the ad to load before it is shown; the later wait is for the close button,
        // which does not appear at once.
        g->step_seconds(0.6f);
        ad->show();
        g->step_seconds(2.2f);  // its close button is up
    }
    // The ad goes first, then the harness with its scenes, then the installed pointer is cleared;
    // only after this body does the service itself go. Left to the members' order, the service
    // would be destroyed before the harness, because g is declared first and so destroyed last.
    ~AdOver() {
        ad.reset();
        g.h.reset();
        engine::AdService::install(nullptr);
    }
};

// Takes two upright rectangles as centre and half size. They overlap when their centres are closer
// than the sum of the half sizes on both axes. Mere touching does not count: centres 2 apart with
// half widths of 1 and 1 give 2 < 2, which is false.
bool overlaps(engine::Vec2 a, engine::Vec2 ha, engine::Vec2 b, engine::Vec2 hb) {
    return std::abs(a.x - b.x) < ha.x + hb.x && std::abs(a.y - b.y) < ha.y + hb.y;
}

}  // namespace

// The ad's close button lies over none of the screen's buttons, and the taps in
// the moment after it closes reach nothing (a double tap on close must not turn
// the sound back on).
TEST(AdOverScreenTest, ItsCloseButtonCoversNoButtonAndTheTapsJustAfterReachNothing) {
    for (const char* scene : {"Home", "Map", "Room"}) {
        SCOPED_TRACE(scene);
        AdOver run(scene);
        engine::Node* close = run.g->find("LocalAds/AdPanel/BtnClose");
        ASSERT_NE(close, nullptr);
        // Position and size are copied now, because the node is gone once the ad closes and the
        // point is needed again for the hit tests.
        const engine::Vec2 at = close->world_position().xy();
        const engine::Vec2 half = close->get_component<engine::Image>()->size * 0.5f;
        int buttons = 0;
        run.g->engine().for_each_root([&](engine::Node& root) {
            if (root.name == "LocalAds") return;
            // Walks the tree with a stack of its own. An inactive node is dropped before its
            // children are added, so everything below it is left out as well.
            std::vector<engine::Node*> todo{&root};
            while (!todo.empty()) {
                engine::Node* n = todo.back();
                todo.pop_back();
                if (!n->active_in_hierarchy()) continue;
                for (auto& c : n->children()) todo.push_back(c.get());
                auto* img = n->get_component<engine::Image>();
                // Only a node with both an image and a button is compared: the image gives the
                // area, the button makes it a target.
                if (!img || !n->get_component<engine::Button>()) continue;
                ++buttons;
                // The image's size is in the node's own units, so it is scaled to world units and
                // halved: a width of 2 at scale 0.5 gives a half width of 0.5.
                const engine::Vec3 sc = n->lossy_scale();
                EXPECT_FALSE(
                    overlaps(at, half, n->world_position().xy(), {img->size.x * sc.x / 2, img->size.y * sc.y / 2}))
                    << n->name;
            }
        });
        // Guards against an empty walk, which would find no overlap and pass without having
        // compared anything.
        EXPECT_GT(buttons, 2);
        ASSERT_TRUE(run.g->tap("LocalAds/AdPanel/BtnClose"));
        run.g->step();
        EXPECT_EQ(run.g->find("LocalAds/AdPanel"), nullptr);
        const engine::Vec2 screen = run.g->world_to_screen(at);
        // Asks which node a touch at the old place of the close button would reach, without
        // sending one, so nothing on the screen is set off by the check.
        engine::Node* hit = run.g->engine().input().hit_test(screen);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name, "TouchGuard") << "a tap just after the close went through";
        // The guard must be short-lived: 0.35 s later the same point has to reach the screen
        // again, or nothing at all where no node lies.
        run.g->step_seconds(0.35f);
        hit = run.g->engine().input().hit_test(screen);
        EXPECT_TRUE(!hit || hit->name != "TouchGuard") << "the guard outstayed its moment";
    }
}

// A touch on the ad's card never leaves the game without the grown-ups' gate,
// which shows over the ad.
TEST(AdOverScreenTest, ATouchOnTheCardAsksTheGateFirst) {
    for (const char* scene : {"Home", "Map"}) {
        SCOPED_TRACE(scene);
        AdOver run(scene, R"({"moreGamesURL": "https://games.example/tidy"})");
        const auto& urls = run.g->platform().recording_device().opened_urls;
        // Touches the card itself and not its close button, which counts as a click on the ad.
        ASSERT_TRUE(run.g->tap("LocalAds/AdPanel"));
        run.g->step_seconds(0.5f);
        ASSERT_TRUE(run.g.active("PopUps/PopUpGate"));
        EXPECT_TRUE(urls.empty());
        // find() sees active nodes only, so a result here means that the ad is still showing.
        EXPECT_NE(run.g->find("LocalAds/AdPanel"), nullptr) << "the ad is still there under the gate";
        // Answering also proves that the gate takes touches while the ad is up; if the ad lay on
        // top, the taps on the keys would not arrive.
        answer_gate(run.g);
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0], "https://games.example/tidy");
    }
}
