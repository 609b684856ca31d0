/*
 * Opens and closes pop-up nodes through two private methods, open and close, which the public
 * calls reach with a flag that says whether the back-key stack is touched. open activates the
 * node, starts its Menu, records its name in activeMenu and may push an entry; close undoes this,
 * and a back press comes in through ClosePopUpMenuEsc to the same close. The message calls fill
 * labels before opening their pop-up. Scene loads are followed by routines that log a failure.
 * activeMenu and bStartInterstitalShown are static and outlive a screen's manager.
 */
#include "common/MenuManager.hpp"

#include <nlohmann/json.hpp>

#include <memory>

#include "audio/SoundManager.hpp"
#include "common/EscapeButtonManager.hpp"
#include "common/Menu.hpp"
#include "common/RateCounters.hpp"
#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<MenuManager>(
    "MenuManager", [](engine::Fields<MenuManager>& f) { f.add("disabledObjects", &MenuManager::disabledObjects); });

constexpr const char* kMessage = "PopUps/PopUpMessage";
constexpr const char* kMessageTitle = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr const char* kMessageText = "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

// Empty without an engine: the "Home" tests then fail, while open and close, which only rule out
// "Room", still use the back-key stack.
std::string current_scene(const engine::Component& c) {
    auto* e = c.try_engine();
    return e ? e->scenes().current_name() : std::string();
}

void play_popup(float delay) {
    if (SoundManager* s = SoundManager::Instance()) s->Play_PopUp(delay);
}
}  // namespace

void MenuManager::start() {
    // Static, so a name set on the last screen would otherwise carry over into this one.
    activeMenu.clear();
    // A pop-up's first opening must not wait for its pictures.
    if (auto* e = try_engine())
        if (engine::Node* popups = node()->find_child("PopUps"))
            for (auto& p : popups->children())
                if (p->get_component<Menu>()) e->keep_ready(*p);
    if (current_scene(*this) == "Home") {
        crossPromotionInterstitial = node()->find_path("PopUps/PopUpInterstitial");
        ratePopUp = node()->find_path("PopUps/PopUpRate");
    }
    // Done before the Home check, which may open the rate prompt; in the other order a prompt
    // listed here would be hidden again.
    for (auto& ref : disabledObjects)
        if (engine::Node* n = ref.get()) n->set_active(false);
    if (current_scene(*this) == "Home" && !bStartInterstitalShown) {
        // Static, so coming back to Home in the same run does not repeat the check.
        bStartInterstitalShown = true;
        HomeStartCheck();
    }
}

// The rate prompt opens on the sixth start since the counter was last reset,
// until answered.
void MenuManager::HomeStartCheck() {
    engine::SettingsStore& s = settings();
    RateCounters::alreadyRated = s.get_clamped("alreadyRated", 0, 0, 1);
    if (RateCounters::alreadyRated != 0) return;
    RateCounters::appStartedNumber = s.get_clamped("appStartedNumber", 0, 0, engine::kStoredCountMax);
    engine::Log::line("appStartedNumber " + std::to_string(RateCounters::appStartedNumber));
    // A stored 5 does nothing; a stored 6 is set back to 0 and opens the prompt, and the count
    // must reach 6 again before the next one.
    if (RateCounters::appStartedNumber > 5) {
        RateCounters::appStartedNumber = 0;
        s.set_int("appStartedNumber", 0);
        // Saved before the prompt opens, so a game ended while it is showing does not ask again at
        // the next start.
        s.flush();
        if (engine::Node* prompt = ratePopUp.get()) ShowPopUpMenu(prompt);
    }
}

namespace {
// A pop-up says its title, for a child who cannot read it.
void say_title(const std::string& popup) {
    static const std::pair<const char*, const char*> lines[] = {{"PopUpPause", "paused"},
                                                                {"PopUpLevelCompleted", "room_clean"},
                                                                {"PopUpLevelFailed", "times_up"},
                                                                {"PopUpWIN", "all_clean"}};
    for (const auto& [name, line] : lines)
        if (popup == name)
            if (auto* s = SoundManager::Instance()) s->Say(line);
}
}  // namespace

void MenuManager::open(engine::Node* menu, bool push) {
    if (!menu) {
        engine::Log::once("pop-up missing: nothing to open");
        return;
    }
    // MenuClosed leaves a pop-up inactive, so reopening has to activate it before its animator is
    // triggered.
    menu->set_active(true);
    currentPopUpMenu = menu;
    if (Menu* m = menu->get_component<Menu>())
        m->OpenMenu();
    else
        engine::Log::once("pop-up " + menu->name + " has no Menu");
    // Set as soon as opening begins; active_menu_open also asks the Menu, so it turns true only
    // after the clip ends.
    activeMenu = menu->name;
    play_popup(0.05f);
    say_title(menu->name);
    // On Home, opening PopUpRate puts its entry above ExitGame, making two; close takes it out and
    // leaves one. In Room nothing is pushed, so a press still goes to the btnPauseClick handler
    // with a pop-up open.
    if (push && current_scene(*this) != "Room")
        EscapeButtonManager::AddEscapeButonFunction(names::ClosePopUpMenuEsc, menu->name);
}

void MenuManager::close(engine::Node* menu, bool pop) {
    if (!menu) {
        engine::Log::once("pop-up missing: nothing to close");
        return;
    }
    // A Menu hides its node itself when the closing clip ends; hiding it here would cut the clip
    // short. Only a node without a Menu is hidden directly.
    if (Menu* m = menu->get_component<Menu>())
        m->CloseMenu();
    else
        menu->set_active(false);
    // With two pop-ups opened in turn, activeMenu names the second; closing the first leaves it
    // so, and closing the second clears it without going back to the first.
    if (activeMenu == menu->name) activeMenu.clear();
    play_popup(0.4f);
    // Its own entry only: a screen's entry below it must stay, and pop-ups may
    // close out of order.
    if (pop && current_scene(*this) != "Room")
        EscapeButtonManager::RemoveEscapeButonFunction(names::ClosePopUpMenuEsc, menu->name);
}

void MenuManager::ShowPopUpMenu(engine::Node* menu) { open(menu, true); }
void MenuManager::ShowPopUpMenus(engine::Node* menu) { open(menu, false); }
void MenuManager::ClosePopUpMenu(engine::Node* menu) { close(menu, true); }
void MenuManager::ClosePopUpMenus(engine::Node* menu) { close(menu, false); }

// Reached by message from EscapeButtonManager::update, which leaves the entry on the stack;
// ClosePopUpMenu calls close with pop set, and that removes it.
void MenuManager::ClosePopUpMenuEsc(const std::string& menuName) {
    auto* e = try_engine();
    if (engine::Node* n = e ? e->find(menuName) : nullptr) ClosePopUpMenu(n);
}

bool MenuManager::active_menu_open(engine::Engine& e) {
    engine::Node* n = !activeMenu.empty() ? e.find(activeMenu) : nullptr;
    Menu* m = n ? n->get_component<Menu>() : nullptr;
    return m && m->is_open();
}

engine::Node* MenuManager::message_popup() const { return engine::find_path_any(node(), kMessage); }

void MenuManager::set_label(const char* path, const std::string& text) {
    engine::Node* n = engine::find_path_any(node(), path);
    if (auto* t = n ? n->get_component<engine::Text>() : nullptr)
        t->text = text;
    else
        engine::Log::once(std::string("message pop-up: no label ") + path);
}

// An empty title hides the label's parent and the next non-empty one shows it again, so each call
// sets the header's state afresh.
void MenuManager::set_title(const std::string& text) {
    set_label(kMessageTitle, text);
    // The header holds the title's ribbon too: with no title, no empty ribbon.
    if (engine::Node* label = engine::find_path_any(node(), kMessageTitle))
        if (engine::Node* header = label->parent()) header->set_active(!text.empty());
}

void MenuManager::ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText) {
    set_title(messageTitleText);
    set_label(kMessageText, messageText);
    ShowPopUpMenu(message_popup());
}

// A message carries one argument, so a titled pop-up takes two: this one fills the title and opens
// nothing, then ShowPopUpMessageCustomMessageText sets the text and opens it. Sent alone, that
// second one shows the title last set.
void MenuManager::ShowPopUpMessageTitleText(const std::string& messageTitleText) { set_title(messageTitleText); }

void MenuManager::ShowPopUpMessageCustomMessageText(const std::string& messageText) {
    set_label(kMessageText, messageText);
    ShowPopUpMenu(message_popup());
}

void MenuManager::ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText) {
    ShowPopUpMessage(dialogTitleText, dialogMessageText);
}

void MenuManager::ShowPopUpDialogTitleText(const std::string& dialogTitleText) {
    ShowPopUpMessageTitleText(dialogTitleText);
}

void MenuManager::ShowPopUpDialogCustomMessageText(const std::string& dialogMessageText) {
    ShowPopUpMessageCustomMessageText(dialogMessageText);
}

void MenuManager::ShowMessage(const std::string& message) { engine::Log::line(message); }

void MenuManager::EnableObject(engine::Node* obj) {
    if (obj && !obj->active_self()) obj->set_active(true);
}

void MenuManager::DisableObject(engine::Node* obj) {
    if (obj && obj->active_self()) obj->set_active(false);
}

void MenuManager::LoadScene(const std::string& levelName) {
    if (levelName.empty()) {
        engine::Log::line("Can't load scene: Level name to set");
        return;
    }
    auto* e = try_engine();
    if (!e) return;
    e->scenes().load(levelName);
    // The routine takes the name by value, since the caller's string may be gone when it resumes.
    start_routine(ReportFailedLoad(levelName), names::ReportFailedLoad);
}

// A switch that worked takes this manager with its scene; one that failed
// leaves it here a frame later.
engine::Routine MenuManager::ReportFailedLoad(std::string levelName) {
    co_await engine::next_frame();
    auto* e = try_engine();
    const std::string err = e ? e->scenes().last_error() : std::string();
    engine::Log::line("Can't load scene: " + (err.empty() ? levelName : err));
}

void MenuManager::LoadSceneAsync(const std::string& levelName) {
    if (levelName.empty()) {
        engine::Log::line("Can't load scene: Level name to set");
        return;
    }
    auto* e = try_engine();
    if (!e) return;
    // The load itself begins inside the routine, which keeps the shared handle in a local until
    // done is set.
    start_routine(ReportFailedAsyncLoad(levelName), names::ReportFailedAsyncLoad);
}

engine::Routine MenuManager::ReportFailedAsyncLoad(std::string levelName) {
    auto* e = try_engine();
    std::shared_ptr<const engine::AsyncLoad> load = e->scenes().load_async(levelName);
    // A plain pointer in the wait: the local keeps the load alive, and a capture
    // with a destructor in a co_await temporary is not safe with every compiler.
    const engine::AsyncLoad* watched = load.get();
    co_await engine::wait_until([watched] { return watched->done; });
    if (load->failed) engine::Log::line("Can't load scene: " + e->scenes().last_error());
}

void MenuManager::PlayButtonClicked() {
    // Sets the start-up's global flag once the start-up screens hold it.
}

const engine::MessageTableBase* MenuManager::messages() const {
    // Only methods with no argument or one string are listed; those that take a node or two
    // strings cannot be reached through this table.
    static const auto table =
        engine::MessageTable<MenuManager>()
            .on(names::ClosePopUpMenuEsc, &MenuManager::ClosePopUpMenuEsc)
            .on(names::ShowMessage, &MenuManager::ShowMessage)
            .on(names::ShowPopUpMessageTitleText, &MenuManager::ShowPopUpMessageTitleText)
            .on(names::ShowPopUpMessageCustomMessageText, &MenuManager::ShowPopUpMessageCustomMessageText)
            .on(names::ShowPopUpDialogTitleText, &MenuManager::ShowPopUpDialogTitleText)
            .on(names::ShowPopUpDialogCustomMessageText, &MenuManager::ShowPopUpDialogCustomMessageText)
            .on(names::LoadScene, &MenuManager::LoadScene)
            .on(names::LoadSceneAsync, &MenuManager::LoadSceneAsync)
            .on(names::PlayButtonClicked, &MenuManager::PlayButtonClicked);
    return &table;
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(MenuManager::activeMenu, MenuManager::bStartInterstitalShown);
}  // namespace

void MenuManager::ResetForTests() { launch(); }

namespace {
// The snapshot reports activeMenu alone, though the reset also restores bStartInterstitalShown, so
// that the Home check can run again.
const bool class_state_registered = engine::register_class_state("MenuManager", &MenuManager::ResetForTests, [] {
    return nlohmann::json{{"activeMenu", MenuManager::activeMenu}};
});
}  // namespace

}  // namespace tidy
