/*
 * Builds the map from the saved progress and handles its buttons. start opens or locks each
 * "Level" node, shows the map panels and fetches the more-games address. A room button records the
 * chosen room, sets its picture and hands over to LevelLoader behind the loading panel;
 * RoomLoadFailed undoes that state when the load fails. While loading_ is set, the back buttons do
 * nothing, so the pending load and a switch to "Home" cannot compete. The pop-up and gate handlers
 * pass this screen's fields on to MenuScreen.
 */
#include "screens/MapScene.hpp"

#include <algorithm>
#include <climits>

#include "ads/FBAds.hpp"
#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "common/ParentGate.hpp"
#include "common/RoomChoice.hpp"
#include "common/ScreenUtil.hpp"
#include "common/SoundSwitches.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "engine/ClassState.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "names/Names.hpp"
#include "screens/LevelLoader.hpp"
#include "screens/MenuScreen.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<MapScene>("MapScene", [](engine::Fields<MapScene>& f) {
    f.add("SoundOn", &MapScene::SoundOn)
        .add("SoundOff", &MapScene::SoundOff)
        .add("BtnSoundIcon", &MapScene::BtnSoundIcon)
        .add("PopUpCrossPromotion", &MapScene::PopUpCrossPromotion)
        .add("PopUpAreYouSure", &MapScene::PopUpAreYouSure)
        .add("menuManager", &MapScene::menuManager)
        .add("AllCanvas", &MapScene::AllCanvas)
        .add("parentGate", &MapScene::parentGate)
        .add("RoomPicture", &MapScene::RoomPicture);
});

// At least 1 even with no room data, so the range from 1 to rooms() that OpenRooms clamps to is
// never empty.
int rooms() { return std::max(1, ItemsData::RoomsWithData()); }

SoundManager* sound() { return SoundManager::Instance(); }
void click() {
    if (auto* s = sound()) s->Play_ButtonClick();
}

void set_image_color(engine::Node* n, engine::Color c) {
    if (!n) return;
    if (auto* img = n->get_component<engine::Image>()) img->color = c;
}
}  // namespace

int MapScene::OpenRooms(engine::SettingsStore& s) {
    // The upper bound follows the rooms that have data, so a saved level beyond the last one opens
    // no room that is not there.
    return s.get_clamped("LastLevel", 1, 1, rooms());
}

void MapScene::on_destroy() { MenuScreen::ReleaseAdCards(parentGate.get()); }

void MapScene::start() {
    // An ad's card leads to this screen's gate, hidden as it is at the start.
    MenuScreen::TakeAdCards(parentGate.get());
    // BlockAll is not among the registered fields, so it is looked up by path here. Without that
    // node it stays empty, and each use tests for null.
    if (engine::Node* block = ui::find(*this, "Canvas/BlockAll")) BlockAll.node = engine::NodeRef(block);
    if (auto* b = BlockAll.get()) b->blocking = false;
    SoundSwitches::ShowSound(BtnSoundIcon, SoundOn, SoundOff);

    int open = 1;
    for (int n = 1; n <= rooms(); ++n) {
        engine::Log::line("last level is" + std::to_string(GameData::LastLevel));
        // The stored setting decides what is open; GameData::LastLevel is only logged here.
        open = OpenRooms(settings());
        engine::Node* level = ui::find(*this, "Level" + std::to_string(n));
        // A scene may have fewer "Level" nodes than there are rooms; a number without a node is
        // passed over.
        if (!level) continue;
        const bool on = n <= open;
        if (auto* b = level->get_component<engine::Button>()) b->interactable = on;
        // Locked rooms look locked: dimmed, with a padlock; the next room is marked.
        set_image_color(level, on ? engine::Color{1, 1, 1, 1} : engine::Color{0.75f, 0.72f, 0.8f, 1});
        set_image_color(level->find_path("Thumb"),
                        on ? engine::Color{1, 1, 1, 1} : engine::Color{0.45f, 0.43f, 0.5f, 1});
        if (engine::Node* lock = engine::find_path_any(level, "Lock")) lock->set_active(!on);
        // The mark goes on the highest open room. With open at 3, rooms 1 to 3 can be pressed, 4
        // and up show the padlock, and room 3 has the mark.
        if (engine::Node* mark = engine::find_path_any(level, "NextMark")) mark->set_active(n == open);
        if (engine::Node* badge = level->find_path("Badge"))
            if (auto* img = badge->get_component<engine::Image>())
                img->set_sprite(
                    engine::load_sprite(on ? "art/screens/badge_open.svg" : "art/screens/badge_locked.svg"));
    }
    // Also hides the loading panel, whatever state the scene was saved in.
    show_panels(true);
    moreGamesURL = MenuScreen::SetUpMoreGames(PopUpCrossPromotion.get());
}

// Sets all panels to map except entry 2, which gets the opposite. With four entries and map true,
// 0, 1 and 3 are shown and 2 is hidden. With fewer than three entries there is no loading panel,
// and they all follow map.
void MapScene::show_panels(bool map) {
    for (std::size_t i = 0; i < AllCanvas.size(); ++i) {
        ui::set_active(AllCanvas[i], map);
        // Runs on each pass, so it also corrects entry 2 right after the line above has set it
        // like the others.
        if (AllCanvas.size() > 2) ui::set_active(AllCanvas[2], !map);
    }
}

void MapScene::btnPlayClick(int roomNo) {
    if (FBAds::instance) FBAds::instance->HideBanner_ADS();
    engine::Log::line("worked.....");
    click();
    // The room says its name, for a child who cannot read the map.
    if (auto* s = SoundManager::Instance(); s && roomNo >= 1 && roomNo <= 8) s->Say("room" + std::to_string(roomNo));
    engine::Log::line("worked.....");
    // Both numbers must be set before OpenLoadingCanvas starts the load, so that code reading them
    // from then on finds the new room.
    GameData::CurrentLevel = roomNo;
    RoomChoice::selectedRoom = roomNo;
    // Done while the loading panel is still hidden, so it opens with the right picture. If the
    // resource is missing, the old picture stays.
    if (auto* pic = RoomPicture.get())
        if (const engine::Resource* bg = engine::Resources::load("BGCompressed/Room" + std::to_string(roomNo)))
            pic->set_sprite(bg->sprite);
    OpenLoadingCanvas();
}

void MapScene::OpenLoadingCanvas() {
    // Set before the load is requested; from here btnBackClick and btnBackYes return at once until
    // RoomLoadFailed clears it.
    loading_ = true;
    show_panels(false);
    if (LevelLoader::_instance) LevelLoader::_instance->LoadLevel();
}

// The way back from OpenLoadingCanvas, reached by the message LevelLoader sends. It clears
// loading_ so that the back buttons work again, and lifts the input block.
void MapScene::RoomLoadFailed() {
    loading_ = false;
    show_panels(true);
    if (auto* b = BlockAll.get()) b->blocking = false;
}

// A second way into the room: PlayRoom waits 0.3 seconds and switches directly, without the
// loading panel, the bar or loading_.
void MapScene::Playscene() { start_routine(PlayRoom(), names::PlayRoom); }

engine::Routine MapScene::PlayRoom() {
    co_await engine::wait_seconds(0.3f);
    ui::switch_scene(*this, "Room");
}

void MapScene::btnSoundClick() { SoundSwitches::FlipSound(BtnSoundIcon, SoundOn, SoundOff); }

void MapScene::btnMoreGamesClick() { MenuScreen::OpenMoreGames(menuManager.get(), PopUpCrossPromotion.get()); }

void MapScene::btnCloseMoreGamesClick() { MenuScreen::CloseMoreGames(menuManager.get(), PopUpCrossPromotion.get()); }

void MapScene::btnMoreGamesLinkClick() {
    // moreGamesURL was filled in start; when it is empty, this only clicks.
    MenuScreen::MoreGamesLink(menuManager.get(), PopUpCrossPromotion.get(), parentGate.get(), moreGamesURL);
}

void MapScene::btnBackClick() {
    if (loading_) return;
    click();
    if (auto* m = menuManager.get()) m->ShowPopUpMenu(PopUpAreYouSure.get());
}

void MapScene::btnBackNo() {
    click();
    if (auto* m = menuManager.get()) m->ClosePopUpMenu(PopUpAreYouSure.get());
}

void MapScene::btnBackYes() {
    // Leaving while a room loads would let the finished load switch to the room
    // after the home screen had come.
    if (loading_) return;
    if (FBAds::instance) FBAds::instance->ShowInterstitial();
    click();
    GameData::LastLevel = 1;
    // Blocks input during the short wait in Back, so another tap cannot start a room or a second
    // switch before "Home" comes.
    if (auto* b = BlockAll.get()) b->blocking = true;
    start_routine(Back(), names::Back);
}

engine::Routine MapScene::Back() {
    co_await engine::wait_seconds(0.1f);
    ui::switch_scene(*this, "Home");
}

void MapScene::ClickSound() { click(); }

// Empty because the class has no static data of its own; the loading flag lives in each instance.
void MapScene::ResetForTests() {}

const engine::MessageTableBase* MapScene::messages() const {
    // Built once, on the first call, and shared by all instances. Being static, it outlives the
    // call, so the returned pointer stays valid.
    static const auto table = engine::MessageTable<MapScene>()
                                  .on(names::btnPlayClick, &MapScene::btnPlayClick)
                                  .on(names::btnSoundClick, &MapScene::btnSoundClick)
                                  .on(names::btnMoreGamesClick, &MapScene::btnMoreGamesClick)
                                  .on(names::btnCloseMoreGamesClick, &MapScene::btnCloseMoreGamesClick)
                                  .on(names::btnMoreGamesLinkClick, &MapScene::btnMoreGamesLinkClick)
                                  .on(names::btnBackClick, &MapScene::btnBackClick)
                                  .on(names::btnBackNo, &MapScene::btnBackNo)
                                  .on(names::btnBackYes, &MapScene::btnBackYes)
                                  .on(names::ClickSound, &MapScene::ClickSound)
                                  .on(names::Playscene, &MapScene::Playscene)
                                  .on(names::OpenLoadingCanvas, &MapScene::OpenLoadingCanvas)
                                  .on(names::RoomLoadFailed, &MapScene::RoomLoadFailed)
                                  .on(names::PlayRoom, &MapScene::PlayRoom)
                                  .on(names::Back, &MapScene::Back);
    return &table;
}

namespace {
const bool class_state_registered = engine::register_class_state("MapScene", &MapScene::ResetForTests);
}  // namespace

}  // namespace tidy
