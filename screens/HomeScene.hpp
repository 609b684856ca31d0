#pragma once
// The controller of the "Home" scene: play, the sound and music switches, help,
// more games and the quit pop-up on the back key.
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class MenuManager;
class ParentGate;

class HomeScene : public engine::Component {
public:
    engine::Sprite SoundOn, SoundOff, MusicOn, MusicOff;
    engine::Ref<engine::Image> BtnSoundIcon1, BtnMusicIcon1;
    engine::NodeRef PopUpCrossPromotion, PopUpHelp, PopUpQuit, PopUpSettings;
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::InputBlocker> BlockAll;
    // The more-games page (StoreLinks); empty: the pop-up shows the game's own art only.
    std::string moreGamesURL;
    engine::Ref<ParentGate> parentGate;

    void start() override;
    void on_destroy() override;

    void btnPlayClick();
    void btnSoundClick();
    void btnMusicClick();
    void btnMoreGamesClick();
    void btnCloseMoreGamesClick();
    void btnMoreGamesLinkClick();
    void btnHelpClick();
    void btnSettingsClick();  // the grown-ups' settings, behind the gate
    void btnCloseHelpClick();
    // The help's last page: the tutorial again, in room 1.
    void btnShowMeClick();
    void RoomLoadFailed();  // the loader's word that the room did not load
    void QuitAppllication();
    void ClickSound();
    void ExitGame();
    engine::Routine LoadMap();

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "HomeScene"; }

private:
    bool loading_ = false;  // a room loads behind the loading panel
};

}  // namespace tidy
