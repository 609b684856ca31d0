#pragma once
// The controller of the "Map" scene: eight room buttons open up to the saved
// progress, the sound switch, more games, and the way back home.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class MenuManager;
class ParentGate;

class MapScene : public engine::Component {
public:
    engine::Sprite SoundOn, SoundOff;
    engine::Ref<engine::Image> BtnSoundIcon;
    engine::NodeRef PopUpCrossPromotion, PopUpAreYouSure;
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::InputBlocker> BlockAll;
    std::vector<engine::NodeRef> AllCanvas;  // index 2: the loading panel
    std::string moreGamesURL;
    engine::Ref<ParentGate> parentGate;
    engine::Ref<engine::Image> RoomPicture;  // the loading panel's picture of the room

    void start() override;
    void on_destroy() override;

    void btnPlayClick(int roomNo);
    void btnSoundClick();
    void btnMoreGamesClick();
    void btnCloseMoreGamesClick();
    void btnMoreGamesLinkClick();
    void btnBackClick();
    void btnBackNo();
    void btnBackYes();
    void ClickSound();
    void Playscene();
    void OpenLoadingCanvas();
    void RoomLoadFailed();
    engine::Routine PlayRoom();
    engine::Routine Back();

    // The rooms the map opens for a stored "LastLevel": 1 to the last room. Text, a missing
    // value and anything unreadable count as 1.
    static int OpenRooms(engine::SettingsStore& store);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "MapScene"; }
    static void ResetForTests();

private:
    void show_panels(bool map);
    bool loading_ = false;  // a room loads behind the loading panel
};

}  // namespace tidy
