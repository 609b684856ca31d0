#pragma once
// The pop-up manager on each screen's "Canvas" object. Opens and closes pop-ups
// (a scene object carrying a Menu) with the pop-up sound, keeps the back-button
// stack paired with the open pop-ups on every screen but "Room", fills and opens
// the message pop-up "PopUps/PopUpMessage", and switches scenes for buttons.
//
// ShowPopUpMenu pairs with ClosePopUpMenu (both touch the back-button stack),
// ShowPopUpMenus with ClosePopUpMenus (neither does).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"

namespace tidy {

class Menu;

class MenuManager : public engine::Component {
public:
    // Name of the pop-up opened last; "" when it closed and at every screen start.
    static inline std::string activeMenu;
    static inline bool bStartInterstitalShown = false;  // kept name, misspelt: "interstitial"
    // The pop-up named activeMenu has finished opening.
    static bool active_menu_open(engine::Engine& e);

    engine::NodeRef currentPopUpMenu;  // the node of the Menu opened last
    std::vector<engine::NodeRef> disabledObjects;
    engine::NodeRef ratePopUp;
    engine::NodeRef crossPromotionInterstitial;

    void start() override;

    void ShowPopUpMenu(engine::Node* menu);
    void ShowPopUpMenus(engine::Node* menu);
    void ClosePopUpMenu(engine::Node* menu);
    void ClosePopUpMenus(engine::Node* menu);
    void ClosePopUpMenuEsc(const std::string& menuName);

    void ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText);
    void ShowPopUpMessageTitleText(const std::string& messageTitleText);
    void ShowPopUpMessageCustomMessageText(const std::string& messageText);
    void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText);
    void ShowPopUpDialogTitleText(const std::string& dialogTitleText);
    void ShowPopUpDialogCustomMessageText(const std::string& dialogMessageText);

    void ShowMessage(const std::string& message);
    void EnableObject(engine::Node* obj);
    void DisableObject(engine::Node* obj);
    // Scene switches; a failure is logged and the current scene stays.
    void LoadScene(const std::string& levelName);
    void LoadSceneAsync(const std::string& levelName);
    void PlayButtonClicked();

    // The message pop-up and its labels, below this object.
    engine::Node* message_popup() const;

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "MenuManager"; }
    static void ResetForTests();

private:
    // The Home screen's check at its first start in a run: the rate prompt.
    void HomeStartCheck();
    void open(engine::Node* menu, bool push);
    void close(engine::Node* menu, bool pop);
    void set_label(const char* path, const std::string& text);
    void set_title(const std::string& text);
    engine::Routine ReportFailedLoad(std::string levelName);
    engine::Routine ReportFailedAsyncLoad(std::string levelName);
};

}  // namespace tidy
