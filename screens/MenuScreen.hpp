#pragma once
// What Home and the map share, in one place: the grown-ups' gate that an ad's
// card leads to while the screen is up, and the more-games pop-up, whose link
// opens the more-games page only through that gate. Each screen hands its own
// fields; its handlers of the same names call these.
#include <string>

#include "engine/Registry.hpp"

namespace tidy {

class MenuManager;
class ParentGate;

class MenuScreen {
public:
    // At the screen's start: an ad's card leads to this gate.
    static void TakeAdCards(ParentGate* gate);
    // As the screen goes: the ad wrapper forgets the gate if it is this one.
    static void ReleaseAdCards(ParentGate* gate);
    // The more-games page's address (StoreLinks); the pop-up shows its link only
    // with one.
    static std::string SetUpMoreGames(engine::Node* popUp);
    // A click, then the pop-up opens (closes).
    static void OpenMoreGames(MenuManager* menus, engine::Node* popUp);
    static void CloseMoreGames(MenuManager* menus, engine::Node* popUp);
    // A click; with an address, the pop-up closes and the gate asks before the page.
    static void MoreGamesLink(MenuManager* menus, engine::Node* popUp, ParentGate* gate, const std::string& url);
};

}  // namespace tidy
