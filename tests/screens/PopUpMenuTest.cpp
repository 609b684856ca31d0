// Pop-ups opening and closing: animation, input blocking, sound, the back-button
// pairing, the message pop-up, the press look and scene switches.
#include <string>
#include <vector>

#include "ScreensTestSupport.hpp"
#include "engine/Animator.hpp"
#include "engine/Log.hpp"
#include "screens/ButtonControll.hpp"

namespace {

using screentest::Screen;
using tidy::EscapeButtonManager;
using tidy::MenuManager;
using Stack = std::vector<std::string>;

// This is a reference to the live static stack, so it shows each later push and pop. A test that
// needs the earlier state has to copy it.
const Stack& stack() { return EscapeButtonManager::EscapeButonFunctionStack; }

TEST(PopUpMenuTest, OpeningAnimatesBlocksInputAndTheNextTapWorksAgain) {
    Screen s("Home");
    ASSERT_TRUE(s.loaded);
    engine::Node* help = s.popup_node("PopUpHelp");
    s.menus()->ShowPopUpMenu(help);
    EXPECT_TRUE(help->active_self());
    EXPECT_EQ(MenuManager::activeMenu, "PopUpHelp");
    // Input is blocked from the call itself, before a frame has passed, so a quick second tap
    // cannot reach the screen below.
    EXPECT_TRUE(s.blocking());
    // The tap's own result is ignored; the missing "tapped" line shows that the button never got
    // it.
    s->tap("Canvas/BtnUnder");
    EXPECT_FALSE(s->logged("tapped"));
    // This is longer than the opening clip, whose end logs the line and lifts the block.
    s->step_seconds(0.45f);
    EXPECT_TRUE(s->logged("Menu opened"));
    EXPECT_FALSE(s.blocking());
    s.menus()->ClosePopUpMenu(help);
    EXPECT_TRUE(help->active_self());  // until its clip ends
    EXPECT_TRUE(s.blocking());
    // The name is cleared when closing begins, while the node stays active until the clip is over.
    EXPECT_EQ(MenuManager::activeMenu, "");
    s->step_seconds(0.45f);
    EXPECT_TRUE(s->logged("Menu closed"));
    EXPECT_FALSE(help->active_self());
    EXPECT_FALSE(s.blocking());
    s->tap("Canvas/BtnUnder");
    EXPECT_TRUE(s->logged("tapped"));
}

TEST(PopUpMenuTest, TheOpeningReadsAsAPopOfAThirdOfASecond) {
    Screen s("Home");
    ASSERT_TRUE(s.loaded);
    engine::Node* help = s.popup_node("PopUpHelp");
    // The plural method plays the same opening clip as the singular one.
    s.menus()->ShowPopUpMenus(help);
    // The two waits bracket the clip: it is still running after 0.25 s and has ended by 0.45 s,
    // which leaves room for frame rounding around a third of a second.
    s->step_seconds(0.25f);
    EXPECT_FALSE(s->logged("Menu opened"));
    s->step_seconds(0.2f);
    EXPECT_TRUE(s->logged("Menu opened"));
}

TEST(PopUpMenuTest, TheBackButtonStackPairsOnEveryScreenButTheRoom) {
    struct Case {
        const char* scene;
        bool paired;
    };
    for (const Case c : {Case{"Home", true}, Case{"Map", true}, Case{"Room", false}}) {
        SCOPED_TRACE(c.scene);
        Screen s(c.scene);
        ASSERT_TRUE(s.loaded);
        // A copy is needed here, because stack() refers to the vector that the calls below change.
        const Stack before = stack();
        s.menus()->ShowPopUpMenu(s.popup_node("PopUpHelp"));
        // An entry is a method name, an asterisk and the pop-up's node name. In the room the
        // singular pair must leave the stack alone both when opening and when closing.
        if (c.paired)
            EXPECT_EQ(stack().back(), "ClosePopUpMenuEsc*PopUpHelp");
        else
            EXPECT_EQ(stack(), before);
        // The opening clip is given time to end before the pop-up is closed.
        s->step_seconds(0.5f);
        s.menus()->ClosePopUpMenu(s.popup_node("PopUpHelp"));
        EXPECT_EQ(stack(), before);
        // The plural pair never touches it.
        s.menus()->ShowPopUpMenus(s.popup_node("PopUpQuit"));
        s->step_seconds(0.5f);
        s.menus()->ClosePopUpMenus(s.popup_node("PopUpQuit"));
        EXPECT_EQ(stack(), before);
    }
}

TEST(PopUpMenuTest, ClosingWithAnEmptyStackRemovesNothing) {
    Screen s("Home");
    ASSERT_TRUE(s.loaded);
    // Emptying the stack by hand leaves the close without a matching entry. Popping an empty
    // vector is undefined behaviour, so the close has to check first.
    EscapeButtonManager::EscapeButonFunctionStack.clear();
    s.menus()->ClosePopUpMenu(s.popup_node("PopUpHelp"));
    EXPECT_TRUE(stack().empty());
}

TEST(PopUpMenuTest, ASecondPopUpKeepsItsNameWhenTheFirstCloses) {
    Screen s("Home");
    ASSERT_TRUE(s.loaded);
    s.menus()->ShowPopUpMenus(s.popup_node("PopUpHelp"));
    s.menus()->ShowPopUpMenus(s.popup_node("PopUpQuit"));
    // By now activeMenu names the second pop-up. Closing the first may clear the name only if it
    // is its own, or the open pop-up would be forgotten.
    s.menus()->ClosePopUpMenus(s.popup_node("PopUpHelp"));
    EXPECT_EQ(MenuManager::activeMenu, "PopUpQuit");
}

TEST(PopUpMenuTest, TheMessagePopUpSetsItsLabels) {
    Screen s("Map");
    ASSERT_TRUE(s.loaded);
    engine::Node* canvas = s->find("Canvas");
    // The labels are looked up from the canvas with find_path_any, since the pop-up is still
    // inactive when they are first read.
    auto text_of = [&](const char* path) {
        return engine::find_path_any(canvas, path)->get_component<engine::Text>()->text;
    };
    const char* title = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
    const char* body = "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
    // Setting the title alone neither opens the pop-up nor touches the message, which keeps the
    // text it was loaded with.
    s.menus()->ShowPopUpMessageTitleText("Hello");
    EXPECT_EQ(text_of(title), "Hello");
    EXPECT_EQ(text_of(body), "old TextMessage");
    EXPECT_FALSE(s.popup_node("PopUpMessage")->active_self());
    // This call does open the pop-up and keeps the title set before, so a caller sets the title
    // first.
    s.menus()->ShowPopUpDialogCustomMessageText("Body text");
    EXPECT_EQ(text_of(title), "Hello");
    EXPECT_EQ(text_of(body), "Body text");
    EXPECT_TRUE(s.popup_node("PopUpMessage")->active_self());
    // The message pop-up registers for the back button just like one opened with ShowPopUpMenu.
    EXPECT_EQ(stack().back(), "ClosePopUpMenuEsc*PopUpMessage");
    s->step_seconds(0.5f);
    engine::Node* header = engine::find_path_any(canvas, "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder");
    EXPECT_TRUE(header->active_self());
    // The pop-up is still open here, so the labels and the header also change in place.
    s.menus()->ShowPopUpMessage("", "Video not available at the moment");
    EXPECT_EQ(text_of(title), "");
    EXPECT_EQ(text_of(body), "Video not available at the moment");
    EXPECT_FALSE(header->active_self());  // no empty ribbon
    // A new title has to switch the header back on, or it would stay hidden after one message
    // without a title.
    s.menus()->ShowPopUpMessageTitleText("Again");
    EXPECT_TRUE(header->active_self());
}

TEST(PopUpMenuTest, MissingPopUpsAndBlockersAreLoggedOnceAndSkipped) {
    Screen s("Home");
    ASSERT_TRUE(s.loaded);
    // A null node must be passed over without a crash and without changing activeMenu.
    s.menus()->ShowPopUpMenu(nullptr);
    s.menus()->ShowPopUpMenu(nullptr);
    s.menus()->ClosePopUpMenu(nullptr);
    EXPECT_EQ(MenuManager::activeMenu, "");
    // The blocker went with... a content error: the pop-up still opens and closes.
    s->find("Canvas/BlockAll")->destroy();
    // One frame lets the destroyed blocker go before the pop-ups look for it.
    s->step();
    s.menus()->ShowPopUpMenus(s.popup_node("PopUpHelp"));
    s.menus()->ShowPopUpMenus(s.popup_node("PopUpQuit"));
    s->step_seconds(0.5f);
    int missing = 0;
    // The comparison adds 1 for each log line that contains the text and 0 otherwise.
    for (const std::string& l : s->log()) missing += l.find("no BlockAll") != std::string::npos;
    EXPECT_EQ(missing, 2);  // once per pop-up
    EXPECT_TRUE(s->logged("Menu opened"));
}

TEST(PopUpMenuTest, ScenesThatCannotLoadAreLoggedAndTheSceneStays) {
    Screen s("Home");
    ASSERT_TRUE(s.loaded);
    s.menus()->LoadScene("");
    EXPECT_TRUE(s->logged("Can't load scene: Level name to set"));
    s.menus()->LoadSceneAsync("");
    s.menus()->LoadScene("NoSuchScene");
    // Failed loads may be reported a few frames after the call, so some are stepped before the log
    // is read.
    s->step(3);
    EXPECT_TRUE(s->logged("Can't load scene: "));
    EXPECT_EQ(s->engine().scenes().current_name(), "Home");
    // The earlier failures left the same text in the log, so it is emptied to make the check below
    // speak for the asynchronous load alone.
    engine::Log::clear();
    s.menus()->LoadSceneAsync("NoSuchScene");
    s->step(6);
    EXPECT_TRUE(s->logged("Can't load scene: "));
    EXPECT_EQ(s->engine().scenes().current_name(), "Home");
}

TEST(PopUpMenuTest, APressThatSlidesOffLeavesTheButtonOff) {
    Screen s("Home");
    ASSERT_TRUE(s.loaded);
    engine::Node* b = s->find("Canvas/BtnUnder");
    auto* anim = b->add_component<engine::Animator>();
    // The animator gets its controller before ButtonControll joins the node, and one frame runs
    // before the first press.
    anim->set_controller("anim/button.json");
    auto* bc = b->add_component<tidy::ButtonControll>();
    auto* btn = b->get_component<engine::Button>();
    s->step();
    const engine::Vec2 at = b->world_position().xy();
    s->press(at);
    EXPECT_TRUE(anim->get_bool("bPointerIn"));
    // The pointer slides away while still held down, and it is released outside the button.
    s->move(at + engine::Vec2{3, 0});
    s->move(at + engine::Vec2{4, 0});
    s->release(at + engine::Vec2{4, 0});
    // Leaving the button switches off its interactable flag, and the release does not bring it
    // back.
    EXPECT_FALSE(btn->interactable);
    EXPECT_FALSE(anim->get_bool("bPointerIn"));
    EXPECT_TRUE(bc->bPointerUp);
    // The next press on the button turns it on again, and in time for the release on the same spot
    // to count as a click.
    s->press(at);
    EXPECT_TRUE(btn->interactable);
    s->release(at);
    EXPECT_TRUE(s->logged("tapped"));
}

}  // namespace
