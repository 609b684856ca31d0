#include "room/Tutorial.hpp"

#include <nlohmann/json.hpp>

#include "engine/ClassState.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<Tutorial>("Tutorial", [](engine::Fields<Tutorial>& f) {
    f.add("F2Start", &Tutorial::F2Start).add("F3Start", &Tutorial::F3Start);
});
}  // namespace

Tutorial* Tutorial::Instance() { return instance_; }

void Tutorial::awake() { instance_ = this; }

void Tutorial::on_destroy() {
    if (instance_ == this) instance_ = nullptr;
}

void Tutorial::DestroyTut() {
    stop_all_routines();
    set_enabled(false);
    // A removed tutorial answers no messages, as if it were gone from the node.
    removed_ = true;
}

const engine::MessageTableBase* Tutorial::messages() const {
    if (removed_) return nullptr;
    static const auto table = engine::MessageTable<Tutorial>().on("DestroyTut", &Tutorial::DestroyTut);
    return &table;
}

void Tutorial::ResetForTests() {
    bTutorial = false;
    TutorialPhase = 0;
}

namespace {
const bool class_state_registered = engine::register_class_state("Tutorial", &Tutorial::ResetForTests, [] {
    return nlohmann::json{{"bTutorial", Tutorial::bTutorial}, {"TutorialPhase", Tutorial::TutorialPhase}};
});
}  // namespace

}  // namespace tidy
