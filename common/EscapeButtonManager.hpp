#pragma once
// The back button's router, one object for the whole run, and the only thing
// that answers the back key: one press, one action. A stack of entries, each a
// handler name, or a name, "*" and one text argument. A press of the back key
// (on key down) hands the top entry to the screen's controller on the main
// camera's object, or to the pop-ups on "Canvas", so a pop-up on top is closed
// and nothing else happens; a handled press locks the key for 2 seconds of game
// time. Every scene load resets the stack to that screen's entry before the new
// scene's start-up code runs; that entry stays when it alone is left.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"

namespace tidy {

class EscapeButtonManager : public engine::Component {
public:
    // Last pushed at the back.
    static inline std::vector<std::string> EscapeButonFunctionStack;  // kept name, misspelt: "button"

    bool bDisableEsc = false;

    static void AddEscapeButonFunction(std::string_view functionName, const std::string& functionParam = "");
    // Takes out the newest entry equal to this one, wherever it is; no other.
    static void RemoveEscapeButonFunction(std::string_view functionName, const std::string& functionParam = "");
    // "ExitGame", "btnBackClick", "btnPauseClick": what a screen's back press asks.
    static bool IsScreenEntry(const std::string& entry);
    // The live router, or nullptr.
    static EscapeButtonManager* instance() { return instance_; }

    void awake() override;
    void update() override;  // the per-frame check
    void on_destroy() override;

    // The per-scene reset.
    void SceneLoaded(const std::string& scene);
    engine::Routine DisableEsc();

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "EscapeButtonManager"; }
    static void ResetForTests();

private:
    static inline EscapeButtonManager* instance_ = nullptr;
    static const std::function<void()> launch_;  // the launch values, copied before main
    int listener_ = 0;
};

}  // namespace tidy
