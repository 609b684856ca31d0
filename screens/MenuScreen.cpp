/*
 * Holds the pop-up and gate steps as static functions that keep no state of their own and work on
 * the pointers each screen passes in. The address that SetUpMoreGames returns is kept by the
 * screen and comes back through MoreGamesLink.
 */
#include "screens/MenuScreen.hpp"

#include "ads/FBAds.hpp"
#include "audio/SoundManager.hpp"
#include "common/MenuManager.hpp"
#include "common/ParentGate.hpp"
#include "common/StoreLinks.hpp"

namespace tidy {
namespace {
void click() {
    if (auto* s = SoundManager::Instance()) s->Play_ButtonClick();
}
}  // namespace

void MenuScreen::TakeAdCards(ParentGate* gate) {
    if (gate) FBAds::clickGate = gate;
}

void MenuScreen::ReleaseAdCards(ParentGate* gate) {
    // Compares first, so a screen that goes after the next one has taken over does not drop the
    // new gate.
    if (FBAds::clickGate && FBAds::clickGate == static_cast<AdClickGate*>(gate)) FBAds::clickGate = nullptr;
}

std::string MenuScreen::SetUpMoreGames(engine::Node* popUp) {
    std::string url = StoreLinks::Load().moreGamesURL;
    if (popUp)
        if (engine::Node* link = engine::find_path_any(popUp, "BtnMoreGamesLink")) link->set_active(!url.empty());
    return url;
}

void MenuScreen::OpenMoreGames(MenuManager* menus, engine::Node* popUp) {
    click();
    if (menus) menus->ShowPopUpMenu(popUp);
}

void MenuScreen::CloseMoreGames(MenuManager* menus, engine::Node* popUp) {
    click();
    if (menus) menus->ClosePopUpMenu(popUp);
}

void MenuScreen::MoreGamesLink(MenuManager* menus, engine::Node* popUp, ParentGate* gate, const std::string& url) {
    click();
    // Stops before the pop-up is closed, so without an address it stays open.
    if (url.empty()) return;
    if (menus) menus->ClosePopUpMenu(popUp);
    if (gate) gate->Ask(url);
}

}  // namespace tidy
