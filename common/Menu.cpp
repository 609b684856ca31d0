/*
 * Runs a pop-up's opening and closing in two steps: OpenMenu or CloseMenu fires an animator
 * trigger and turns the input blocker on, and MenuOpened or MenuClosed turns it off again. Between
 * the two steps open_ is false, so is_open does not hold while a clip plays. Without an animator
 * the first step calls the second directly, since no clip will.
 */
#include "common/Menu.hpp"

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<Menu>("Menu");
}  // namespace

void Menu::awake() { _animtor = node()->get_component<engine::Animator>(); }

void Menu::start() { take_blocker("Canvas/BlockAll"); }

void Menu::take_blocker(const char* path) {
    auto* e = try_engine();
    engine::Node* n = e ? e->find(path) : nullptr;
    BlockAll = n ? n->get_component<engine::InputBlocker>() : nullptr;
    // Kept only together with the component: a node without an InputBlocker leaves both empty, and
    // the next blocker() call searches again.
    blocker_node_ = BlockAll ? n : nullptr;
}

// The blocker through its node, so one that went with its scene is not touched.
engine::InputBlocker* Menu::blocker() {
    if (BlockAll && !blocker_node_) BlockAll = nullptr;
    // start looks under Canvas; this later try uses the bare name.
    if (!BlockAll) take_blocker("BlockAll");
    if (!BlockAll) engine::Log::once("pop-up " + node()->name + ": no BlockAll to hold input");
    return BlockAll;
}

void Menu::OpenMenu() {
    if (!_animtor) _animtor = node()->get_component<engine::Animator>();
    if (!_animtor) {
        // Without its clip nothing would ever let input through again.
        engine::Log::once("pop-up " + node()->name + ": no animator; opens at once");
        MenuOpened();
        return;
    }
    open_ = false;
    _animtor->set_trigger("tOpen");
    // A close trigger left unused from an earlier call could otherwise play right after the
    // opening.
    _animtor->reset_trigger("tClose");
    if (auto* b = blocker()) b->blocking = true;
}

void Menu::CloseMenu() {
    if (!_animtor) _animtor = node()->get_component<engine::Animator>();
    if (!_animtor) {
        engine::Log::once("pop-up " + node()->name + ": no animator; closes at once");
        // MenuClosed also hides the pop-up, so it vanishes within this call.
        MenuClosed();
        return;
    }
    // Cleared at the start of the clip, so MenuManager::active_menu_open is already false while
    // the pop-up closes.
    open_ = false;
    _animtor->set_trigger("tClose");
    _animtor->reset_trigger("tOpen");
    if (auto* b = blocker()) b->blocking = true;
}

void Menu::MenuOpened() {
    engine::Log::line("Menu opened");
    open_ = true;
    if (auto* b = blocker()) b->blocking = false;
}

void Menu::MenuClosed() {
    engine::Log::line("Menu closed");
    open_ = false;
    if (auto* b = blocker()) b->blocking = false;
    node()->set_active(false);
}

void Menu::ResetObject() { node()->set_active(false); }

void Menu::DisableObject(const std::string& gameObjectName) {
    auto* e = try_engine();
    if (engine::Node* n = e ? e->find(gameObjectName) : nullptr; n && n->active_self()) n->set_active(false);
}

const engine::MessageTableBase* Menu::messages() const {
    static const auto table = engine::MessageTable<Menu>()
                                  .on(names::OpenMenu, &Menu::OpenMenu)
                                  .on(names::CloseMenu, &Menu::CloseMenu)
                                  .on(names::MenuOpened, &Menu::MenuOpened)
                                  .on(names::MenuClosed, &Menu::MenuClosed)
                                  .on(names::ResetObject, &Menu::ResetObject)
                                  .on(names::DisableObject, &Menu::DisableObject);
    return &table;
}

}  // namespace tidy
