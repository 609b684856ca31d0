/*
 * Turns Escape presses into messages for scene objects, taking handler names from one static stack
 * that MenuManager also pushes to. awake claims the single live instance and hooks scene loads,
 * SceneLoaded refills the stack, and update acts on its top entry while the key is not locked.
 * DisableEsc lifts the lock that update sets. Entries are matched as whole strings, so removing
 * one needs the same name and argument that added it.
 */
#include "common/EscapeButtonManager.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<EscapeButtonManager>("EscapeButtonManager");

// The first part exists even for an empty entry, so parts[0] is valid in update; "a*b" gives "a"
// and "b".
std::vector<std::string> split_stars(const std::string& entry) {
    std::vector<std::string> out(1);
    for (char ch : entry) {
        if (ch == '*')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

engine::Node* main_camera_node(engine::Engine* e) {
    engine::Node* n = e ? e->find_with_tag("MainCamera") : nullptr;
    if (!n) engine::Log::once("back key: no main camera to take it");
    return n;
}
}  // namespace

void EscapeButtonManager::AddEscapeButonFunction(std::string_view functionName, const std::string& functionParam) {
    std::string entry(functionName);
    // An empty argument adds no star, so such an entry equals the bare name and update sends it
    // without an argument.
    if (!functionParam.empty()) entry += "*" + functionParam;
    EscapeButonFunctionStack.push_back(std::move(entry));
}

void EscapeButtonManager::awake() {
    // Two routers would handle every press twice: the first one stays.
    if (instance_ && instance_ != this) {
        node()->destroy();
        return;
    }
    instance_ = this;
    node()->dont_destroy_on_load();
    if (auto* e = try_engine()) {
        listener_ = e->scenes().add_load_listener([this](const std::string& scene) { SceneLoaded(scene); });
        // The scene that brought the router is loaded already.
        SceneLoaded(e->scenes().current_name());
    }
}

void EscapeButtonManager::on_destroy() {
    // The duplicate that awake destroys also ends here; without this test it would clear the
    // pointer to the router that stays.
    if (instance_ != this) return;
    instance_ = nullptr;
    if (auto* e = try_engine(); e && listener_) e->scenes().remove_load_listener(listener_);
}

bool EscapeButtonManager::IsScreenEntry(const std::string& entry) {
    return entry == names::ExitGame || entry == names::btnBackClick || entry == names::btnPauseClick;
}

void EscapeButtonManager::RemoveEscapeButonFunction(std::string_view functionName, const std::string& functionParam) {
    std::string entry(functionName);
    if (!functionParam.empty()) entry += "*" + functionParam;
    auto& stack = EscapeButonFunctionStack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it == entry) {
            // base() of a reverse iterator points one element further on: for a match at index 1
            // of 3 it gives index 2, and next(it).base() gives index 1, the one to erase.
            stack.erase(std::next(it).base());
            return;
        }
}

void EscapeButtonManager::SceneLoaded(const std::string& scene) {
    EscapeButonFunctionStack.clear();
    bDisableEsc = false;
    // An unlock still pending from the last scene would otherwise end too early a lock set by a
    // press in the new one.
    stop_routine(names::DisableEsc);
    if (scene == "Home")
        EscapeButonFunctionStack.emplace_back(names::ExitGame);
    else if (scene == "Map")
        EscapeButonFunctionStack.emplace_back(names::btnBackClick);
    else if (scene == "Room")
        EscapeButonFunctionStack.emplace_back(names::btnPauseClick);
}

void EscapeButtonManager::update() {
    if (bDisableEsc) return;
    auto* e = try_engine();
    if (!e || !e->input().key_pressed(engine::Key::Escape)) return;
    auto& stack = EscapeButonFunctionStack;
    if (!stack.empty()) {
        engine::Log::line(std::to_string(stack.size()) + "    " + stack.back());
        bDisableEsc = true;
        // A copy, because pop_back and the handlers change the stack while the text is still
        // needed.
        const std::string top = stack.back();
        if (top.find('*') != std::string::npos) {
            const std::vector<std::string> parts = split_stars(top);
            engine::Log::line(parts[0]);
            const engine::MsgArg arg = parts.size() > 1 ? engine::MsgArg{parts[1]} : engine::MsgArg{std::string()};
            if (parts[0] == names::ClosePopUpMenuEsc) {
                // Stays on the stack: the pop-ups pop it when they close one.
                if (engine::Node* canvas = e->find("Canvas"))
                    canvas->send_message(parts[0], arg);
                else
                    engine::Log::once("back key: no Canvas to close a pop-up");
            } else {
                // Popped before sending, so that an entry pushed by the handler is not the one
                // removed.
                stack.pop_back();
                if (engine::Node* cam = main_camera_node(try_engine())) cam->send_message(parts[0], arg);
            }
        } else if (stack.size() == 1 && IsScreenEntry(top)) {
            // A screen's own entry stays: every press with nothing open asks again.
            if (engine::Node* cam = main_camera_node(try_engine())) cam->send_message(top);
        } else {
            // With a plain name above a screen's entry, the first press removes and sends that
            // name; the next finds size 1 and sends the screen's entry without removing it.
            stack.pop_back();
            if (engine::Node* cam = main_camera_node(try_engine())) cam->send_message(top);
        }
    }
    start_routine(names::DisableEsc);
}

engine::Routine EscapeButtonManager::DisableEsc() {
    co_await engine::wait_seconds(2.0f);
    bDisableEsc = false;
}

const engine::MessageTableBase* EscapeButtonManager::messages() const {
    static const auto table =
        engine::MessageTable<EscapeButtonManager>().on(names::DisableEsc, &EscapeButtonManager::DisableEsc);
    return &table;
}

// The launch values: the fields' initialisers, copied before main.
const std::function<void()> EscapeButtonManager::launch_ = engine::launch_values(EscapeButonFunctionStack, instance_);

void EscapeButtonManager::ResetForTests() { launch_(); }

namespace {
// The snapshot lists the stack alone, while the reset also puts instance_ back to its launch
// value.
const bool class_state_registered =
    engine::register_class_state("EscapeButtonManager", &EscapeButtonManager::ResetForTests, [] {
        return nlohmann::json{{"stack", EscapeButtonManager::EscapeButonFunctionStack}};
    });
}  // namespace

}  // namespace tidy
