// The back key's routing across scenes, pop-ups and its 2-second lock.
#include <string>
#include <vector>

#include "ScreensTestSupport.hpp"
#include "ads/LocalAdArt.hpp"
#include "engine/LocalAds.hpp"

namespace {

using screentest::Screen;
using tidy::EscapeButtonManager;
using Stack = std::vector<std::string>;

const Stack& stack() { return EscapeButtonManager::EscapeButonFunctionStack; }

TEST(BackButtonTest, EachSceneStartsWithItsOwnEntry) {
    struct Case {
        const char* scene;
        Stack expect;
    };
    const Case cases[] = {
        {"Home", {"ExitGame"}}, {"Map", {"btnBackClick"}}, {"Room", {"btnPauseClick"}}, {"Splash", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Screen s(c.scene);
        ASSERT_TRUE(s.loaded) << s->last_error();
        EXPECT_EQ(stack(), c.expect);
    }
}

// A screen's own entry stays under its pop-ups: with nothing open, every
// press asks the screen again.
TEST(BackButtonTest, EachScreenKeepsAskingWithNothingOpen) {
    for (const char* scene : {"Home", "Map"}) {
        SCOPED_TRACE(scene);
        Screen s(scene);
        ASSERT_TRUE(s.loaded);
        const std::string entry = stack().at(0);
        s->key(engine::Key::Escape);
        s->step_seconds(2.1f);
        s->key(engine::Key::Escape);
        EXPECT_EQ(s.handlers->calls, (Stack{entry, entry}));
        EXPECT_EQ(stack(), Stack{entry});
    }
}

TEST(BackButtonTest, AClosedPopUpTakesOutItsOwnEntryOnly) {
    Screen s("Map");
    ASSERT_TRUE(s.loaded);
    s.menus()->ShowPopUpMenu(s.popup_node("PopUpHelp"));
    s.menus()->ShowPopUpMenu(s.popup_node("PopUpQuit"));
    s.menus()->ClosePopUpMenu(s.popup_node("PopUpHelp"));  // the lower one first
    EXPECT_EQ(stack(), (Stack{"btnBackClick", "ClosePopUpMenuEsc*PopUpQuit"}));
    s.menus()->ClosePopUpMenu(s.popup_node("PopUpQuit"));
    s.menus()->ClosePopUpMenu(s.popup_node("PopUpQuit"));  // closed twice: the screen's entry stays
    EXPECT_EQ(stack(), Stack{"btnBackClick"});
}

TEST(BackButtonTest, RoomKeepsAskingForPauseAndClosesMoreApps) {
    Screen s("Room");
    ASSERT_TRUE(s.loaded);
    s->key(engine::Key::Escape);
    s->step_seconds(2.1f);
    s->key(engine::Key::Escape);
    EXPECT_EQ(s.handlers->calls, (Stack{"btnPauseClick", "btnPauseClick"}));
    EXPECT_EQ(stack(), Stack{"btnPauseClick"});
    EscapeButtonManager::AddEscapeButonFunction("btnCloseMoreAppsClick", "");
    s->step_seconds(2.1f);
    s->key(engine::Key::Escape);
    EXPECT_EQ(s.handlers->calls.back(), "btnCloseMoreAppsClick");
    EXPECT_EQ(stack(), Stack{"btnPauseClick"});
}

TEST(BackButtonTest, APressWithinTwoSecondsOfAHandledOneIsIgnored) {
    Screen s("Room");
    ASSERT_TRUE(s.loaded);
    s->key(engine::Key::Escape);
    s->step_seconds(1.0f);
    s->key(engine::Key::Escape);
    EXPECT_EQ(s.handlers->calls.size(), 1u);
    s->step_seconds(1.0f);  // 2 s and a little after the first
    s->key(engine::Key::Escape);
    EXPECT_EQ(s.handlers->calls.size(), 2u);
}

TEST(BackButtonTest, APopUpOnTheMapIsClosedByTheBackKey) {
    Screen s("Map");
    ASSERT_TRUE(s.loaded);
    s.handlers->calls.clear();
    s.menus()->ShowPopUpMenu(s.popup_node("PopUpHelp"));
    EXPECT_EQ(stack(), (Stack{"btnBackClick", "ClosePopUpMenuEsc*PopUpHelp"}));
    s->step_seconds(0.5f);  // opened
    s->key(engine::Key::Escape);
    EXPECT_EQ(stack(), Stack{"btnBackClick"});
    s->step_seconds(0.5f);
    EXPECT_FALSE(s.popup_node("PopUpHelp")->active_self());
    EXPECT_TRUE(s.handlers->calls.empty());  // went to "Canvas", not the camera
}

TEST(BackButtonTest, AnEntryForAPopUpThatIsGoneStays) {
    Screen s("Map");
    ASSERT_TRUE(s.loaded);
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "PopUpNobody");
    s->key(engine::Key::Escape);
    EXPECT_EQ(stack(), (Stack{"btnBackClick", "ClosePopUpMenuEsc*PopUpNobody"}));
}

TEST(BackButtonTest, ABareCloseEntryGoesToTheCamera) {
    Screen s("Map");
    ASSERT_TRUE(s.loaded);
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "");
    EXPECT_EQ(stack().back(), "ClosePopUpMenuEsc");
    s->key(engine::Key::Escape);
    EXPECT_EQ(s.handlers->calls, Stack{"ClosePopUpMenuEsc()"});
    EXPECT_EQ(stack(), Stack{"btnBackClick"});
}

// On a phone the back key during a full-screen ad closes the ad, and only that.
TEST(BackButtonTest, BackDuringAFullScreenAdClosesItAndReachesNothingElse) {
    for (auto kind : {engine::AdKind::Interstitial, engine::AdKind::RewardedVideo}) {
        SCOPED_TRACE(kind == engine::AdKind::Interstitial ? "interstitial" : "video");
        Screen s("Map");
        ASSERT_TRUE(s.loaded);
        engine::LocalAdService service(tidy::local_ad_config(false));
        engine::AdService::install(&service);
        auto ad = service.create(kind, "placement");
        ad->register_host(s->find("Canvas"));
        int closed = 0;
        ad->callbacks.closed = [&] { ++closed; };
        ad->load();
        s->step_seconds(0.6f);
        ad->show();
        s->step();
        s->key(engine::Key::Escape);  // its close button is not there yet: nothing
        EXPECT_EQ(closed, 0);
        EXPECT_NE(s->find("LocalAds/AdPanel"), nullptr);
        s->step_seconds(5.2f);
        ASSERT_NE(s->find("LocalAds/AdPanel/BtnClose"), nullptr);
        s->key(engine::Key::Escape);
        EXPECT_EQ(closed, 1);
        s->step();
        EXPECT_EQ(s->find("LocalAds/AdPanel"), nullptr);
        EXPECT_TRUE(s.handlers->calls.empty());
        EXPECT_EQ(stack(), Stack{"btnBackClick"});
        // With the ad gone the key is the screen's again.
        s->key(engine::Key::Escape);
        EXPECT_EQ(s.handlers->calls, Stack{"btnBackClick"});
        engine::AdService::install(nullptr);
    }
}

TEST(BackButtonTest, TheRouterSurvivesASceneSwitchAndResetsTheStack) {
    Screen s("Map");
    ASSERT_TRUE(s.loaded);
    EscapeButtonManager::AddEscapeButonFunction("extra", "x");
    s->key(engine::Key::Escape);  // locks for 2 s
    ASSERT_TRUE(s->load_scene_json(screentest::screen_scene(), "Home"));
    s->step();
    // The scene's own copy went; one router, unlocked, with the new scene's entry.
    std::vector<EscapeButtonManager*> routers;
    s->engine().for_each_root([&](engine::Node& r) {
        if (auto* m = r.get_component<EscapeButtonManager>(); m && !r.destroying()) routers.push_back(m);
    });
    ASSERT_EQ(routers.size(), 1u);
    EXPECT_FALSE(routers[0]->bDisableEsc);
    EXPECT_EQ(stack(), Stack{"ExitGame"});
}

}  // namespace
