/*
 * Drives the home screen: start readies the switches, pop-ups and ad cards, and the button
 * handlers, reached by name through messages, pass the work on to MenuManager, MenuScreen,
 * SoundSwitches and LevelLoader. Two ways lead out to play: btnPlayClick goes to the map after a
 * short wait, and btnShowMeClick loads room 1 directly. During that load loading_ and BlockAll go
 * together, and RoomLoadFailed releases both.
 */
#include "screens/HomeScene.hpp"

#include "ads/FBAds.hpp"
#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "common/ParentGate.hpp"
#include "common/RoomChoice.hpp"
#include "common/ScreenUtil.hpp"
#include "common/SoundSwitches.hpp"
#include "engine/Log.hpp"
#include "names/Names.hpp"
#include "screens/GrownUpsCorner.hpp"
#include "screens/LevelLoader.hpp"
#include "screens/MenuScreen.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<HomeScene>("HomeScene", [](engine::Fields<HomeScene>& f) {
    f.add("SoundOn", &HomeScene::SoundOn)
        .add("SoundOff", &HomeScene::SoundOff)
        .add("MusicOn", &HomeScene::MusicOn)
        .add("MusicOff", &HomeScene::MusicOff)
        .add("BtnSoundIcon1", &HomeScene::BtnSoundIcon1)
        .add("BtnMusicIcon1", &HomeScene::BtnMusicIcon1)
        .add("PopUpCrossPromotion", &HomeScene::PopUpCrossPromotion)
        .add("PopUpHelp", &HomeScene::PopUpHelp)
        .add("PopUpQuit", &HomeScene::PopUpQuit)
        .add("PopUpSettings", &HomeScene::PopUpSettings)
        .add("menuManager", &HomeScene::menuManager)
        .add("parentGate", &HomeScene::parentGate);
});

SoundManager* sound() { return SoundManager::Instance(); }
void click() {
    if (auto* s = sound()) s->Play_ButtonClick();
}
}  // namespace

// Pairs with TakeAdCards in start and hands over the same gate, which goes away with this scene.
void HomeScene::on_destroy() { MenuScreen::ReleaseAdCards(parentGate.get()); }

void HomeScene::start() {
    // An ad's card leads to this screen's gate, hidden as it is at the start.
    MenuScreen::TakeAdCards(parentGate.get());
    if (FBAds::instance) FBAds::instance->LoadBanner();
    // One touch at a time, so two fingers cannot press two buttons together.
    if (auto* e = try_engine()) e->input().multi_touch_enabled = false;
    ui::set_active(PopUpQuit, false);
    // BlockAll is not among the registered fields, so it is looked up by path. If the object is
    // absent the reference stays empty and later uses skip it.
    if (engine::Node* block = ui::find(*this, "Canvas/BlockAll")) BlockAll.node = engine::NodeRef(block);
    if (auto* b = BlockAll.get()) b->blocking = false;
    SoundSwitches::ShowSound(BtnSoundIcon1, SoundOn, SoundOff);
    SoundSwitches::ShowMusic(BtnMusicIcon1, MusicOn, MusicOff);
    GameData::Init(settings());
    // Kept for btnMoreGamesLinkClick, which passes it on together with the gate.
    moreGamesURL = MenuScreen::SetUpMoreGames(PopUpCrossPromotion.get());
}

void HomeScene::btnPlayClick() {
    click();
    if (auto* s = sound()) s->Say("play");
    start_routine(LoadMap(), names::LoadMap);
}

// Waits 0.3 seconds before the scene switch, which leaves a moment for the click and the spoken
// word.
engine::Routine HomeScene::LoadMap() {
    co_await engine::wait_seconds(0.3f);
    ui::switch_scene(*this, "Map");
}

void HomeScene::btnSoundClick() { SoundSwitches::FlipSound(BtnSoundIcon1, SoundOn, SoundOff); }

void HomeScene::btnMusicClick() { SoundSwitches::FlipMusic(BtnMusicIcon1, MusicOn, MusicOff); }

void HomeScene::btnMoreGamesClick() { MenuScreen::OpenMoreGames(menuManager.get(), PopUpCrossPromotion.get()); }

void HomeScene::btnCloseMoreGamesClick() { MenuScreen::CloseMoreGames(menuManager.get(), PopUpCrossPromotion.get()); }

void HomeScene::btnMoreGamesLinkClick() {
    MenuScreen::MoreGamesLink(menuManager.get(), PopUpCrossPromotion.get(), parentGate.get(), moreGamesURL);
}

void HomeScene::btnHelpClick() {
    click();
    if (auto* m = menuManager.get()) m->ShowPopUpMenu(PopUpHelp.get());
}

// Without a gate the press only clicks: the settings never open unasked.
void HomeScene::btnSettingsClick() {
    click();
    ParentGate* gate = parentGate.get();
    if (!gate) return;
    // The answer comes later, so the callback holds copies of the two references rather than this
    // controller, and looks each up again when it runs.
    engine::NodeRef popup = PopUpSettings;
    engine::Ref<MenuManager> menus = menuManager;
    gate->AskFor(
        [popup, menus] {
            engine::Node* p = popup.get();
            if (!p) return;
            if (auto* m = menus.get()) m->ShowPopUpMenu(p);
            // The corner's start sets the rings just once, so each further opening has to refresh
            // them.
            if (auto* corner = p->get_component<GrownUpsCorner>()) corner->Refresh();
        },
        "This opens the game's settings for grown-ups.");
}

void HomeScene::btnCloseHelpClick() {
    click();
    if (auto* m = menuManager.get()) m->ClosePopUpMenu(PopUpHelp.get());
}

// Everything the room reads is set before LoadLevel: the tutorial flag goes to 0 on disk, then
// level 1 and room 1 are chosen. A second press during the load is ignored.
void HomeScene::btnShowMeClick() {
    if (loading_) return;
    click();
    auto& s = settings();
    s.set_int("TUTORIAL", 0);
    s.flush();
    if (FBAds::instance) FBAds::instance->HideBanner_ADS();
    if (auto* m = menuManager.get()) m->ClosePopUpMenu(PopUpHelp.get());
    GameData::CurrentLevel = 1;
    RoomChoice::selectedRoom = 1;
    // Set before LoadLevel is called, so that a failure reported from within that call is not
    // overwritten afterwards.
    loading_ = true;
    if (auto* b = BlockAll.get()) b->blocking = true;
    if (LevelLoader::_instance) LevelLoader::_instance->LoadLevel();
}

// Gives the screen back after a failed load; otherwise the blocker would keep swallowing touches
// and the back key would stay dead.
void HomeScene::RoomLoadFailed() {
    loading_ = false;
    if (auto* b = BlockAll.get()) b->blocking = false;
}

// Also closes the quit pop-up, so it serves as the "stay" answer as well as the first step of
// quitting.
void HomeScene::ClickSound() {
    click();
    if (auto* m = menuManager.get()) m->ClosePopUpMenu(PopUpQuit.get());
}

void HomeScene::QuitAppllication() {
    ClickSound();
    if (auto* e = try_engine()) {
        e->platform().device().quit();
        e->quit();
    }
}

// The back key with nothing open: "Leave the game?", with the sound on so its
// answer is heard. With a pop-up open, the back key closes that one instead.
void HomeScene::ExitGame() {
    // Asking to leave makes no sense over the loading panel, so the back key is ignored until the
    // load ends.
    if (loading_) return;
    engine::Node* quit = PopUpQuit.get();
    // An open pop-up is not shown a second time, and the sound setting is then left alone.
    if (!quit || quit->active_self()) return;
    if (auto* s = sound()) s->SetSound(true);
    if (auto* m = menuManager.get()) m->ShowPopUpMenu(quit);
    engine::Log::line("open here");
}

const engine::MessageTableBase* HomeScene::messages() const {
    // The table is static: built on the first call and shared by all instances, so the returned
    // pointer stays valid.
    static const auto table = engine::MessageTable<HomeScene>()
                                  .on(names::btnPlayClick, &HomeScene::btnPlayClick)
                                  .on(names::btnSoundClick, &HomeScene::btnSoundClick)
                                  .on(names::btnMusicClick, &HomeScene::btnMusicClick)
                                  .on(names::btnMoreGamesClick, &HomeScene::btnMoreGamesClick)
                                  .on(names::btnCloseMoreGamesClick, &HomeScene::btnCloseMoreGamesClick)
                                  .on(names::btnMoreGamesLinkClick, &HomeScene::btnMoreGamesLinkClick)
                                  .on(names::btnHelpClick, &HomeScene::btnHelpClick)
                                  .on(names::btnSettingsClick, &HomeScene::btnSettingsClick)
                                  .on(names::btnCloseHelpClick, &HomeScene::btnCloseHelpClick)
                                  .on(names::btnShowMeClick, &HomeScene::btnShowMeClick)
                                  .on(names::RoomLoadFailed, &HomeScene::RoomLoadFailed)
                                  .on(names::QuitAppllication, &HomeScene::QuitAppllication)
                                  .on(names::ClickSound, &HomeScene::ClickSound)
                                  .on(names::ExitGame, &HomeScene::ExitGame)
                                  .on(names::LoadMap, &HomeScene::LoadMap);
    return &table;
}

}  // namespace tidy
