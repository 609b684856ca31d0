#pragma once
// A small screen for the pop-up and back-button tests: the main camera with a
// handler recorder, "Canvas" with its MenuManager, "BlockAll" and two pop-ups,
// the message pop-up with its labels, and the back-button router.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/EscapeButtonManager.hpp"
#include "common/MenuManager.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"

namespace screentest {

// Writes each handler the back key reaches into calls, with its argument.
class Handlers : public engine::Component {
public:
    std::vector<std::string> calls;
    void note(const std::string& what) { calls.push_back(what); }
    void ExitGame() { note("ExitGame"); }
    void btnBackClick() { note("btnBackClick"); }
    void btnPauseClick() { note("btnPauseClick"); }
    void btnCloseMoreAppsClick() { note("btnCloseMoreAppsClick"); }
    void ClosePopUpMenuEsc(const std::string& arg) { note("ClosePopUpMenuEsc(" + arg + ")"); }
    const engine::MessageTableBase* messages() const override {
        static const auto table = engine::MessageTable<Handlers>()
                                      .on("ExitGame", &Handlers::ExitGame)
                                      .on("btnBackClick", &Handlers::btnBackClick)
                                      .on("btnPauseClick", &Handlers::btnPauseClick)
                                      .on("btnCloseMoreAppsClick", &Handlers::btnCloseMoreAppsClick)
                                      .on("ClosePopUpMenuEsc", &Handlers::ClosePopUpMenuEsc);
        return &table;
    }
};

inline nlohmann::json popup(const std::string& name, nlohmann::json children = nlohmann::json::array()) {
    return {{"name", name},
            {"active", false},
            {"components",
             {{{"type", "Image"}, {"size", {4, 3}}},
              {{"type", "Animator"}, {"controller", "anim/popup.json"}},
              {{"type", "Menu"}}}},
            {"children", children}};
}

inline nlohmann::json label(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "Text"}, {"text", "old " + name}}}}};
}

inline nlohmann::json screen_scene() {
    nlohmann::json message = popup(
        "PopUpMessage", {{{"name", "AnimationHolder"},
                          {"children",
                           {{{"name", "Body"},
                             {"children",
                              {{{"name", "HeaderHolder"}, {"children", {label("TextHeader")}}},
                               {{"name", "ContentHolder"},
                                {"children", {{{"name", "TextBG"}, {"children", {label("TextMessage")}}}}}}}}}}}}});
    nlohmann::json button = {
        {"name", "BtnUnder"},
        {"pos", {6, -3}},
        {"components",
         {{{"type", "Image"}, {"size", {1, 1}}, {"raycast_target", true}},
          {{"type", "Button"}, {"on_click", {{{"target", "Canvas"}, {"method", "ShowMessage"}, {"arg", "tapped"}}}}}}}};
    nlohmann::json canvas = {{"name", "Canvas"},
                             {"components", {{{"type", "Canvas"}}, {{"type", "MenuManager"}}}},
                             {"children",
                              {button,
                               {{"name", "PopUps"}, {"children", {popup("PopUpHelp"), popup("PopUpQuit"), message}}},
                               {{"name", "BlockAll"},
                                {"components",
                                 {{{"type", "Canvas"}, {"sorting_layer", "POPUP"}, {"order", 100}},
                                  {{"type", "InputBlocker"}, {"blocking", false}, {"alpha", 0}}}}}}}};
    return {{"nodes",
             {engine::Harness::camera_node(),
              canvas,
              {{"name", "EscapeButtonManager"}, {"components", {{{"type", "EscapeButtonManager"}}}}}}}};
}

// The screen loaded under a scene name, the first frame run.
struct Screen {
    std::unique_ptr<engine::Harness> h;
    Handlers* handlers = nullptr;
    explicit Screen(const std::string& scene_name) {
        tidy::reset_class_state();
        h = std::make_unique<engine::Harness>();
        loaded = h->load_scene_json(screen_scene(), scene_name);
        if (!loaded) return;
        handlers = h->find("Main Camera")->add_component<Handlers>();
        h->step();
    }
    ~Screen() {
        h.reset();
        tidy::reset_class_state();
    }
    bool loaded = false;
    engine::Harness* operator->() { return h.get(); }
    tidy::MenuManager* menus() { return h->get<tidy::MenuManager>("Canvas"); }
    engine::Node* popup_node(const std::string& name) {
        return engine::find_path_any(h->find("Canvas"), "PopUps/" + name);
    }
    bool blocking() { return h->get<engine::InputBlocker>("Canvas/BlockAll")->blocking; }
};

}  // namespace screentest
