/*
 * Handles answers to the rating prompt. RateClicked records the answer and starts ActivateStars,
 * which lights the stars, pauses, closes the pop-up and, for four or five stars, hands rateURL to
 * the parent gate. NoThanks records and closes without the routine. The answer lives both in the
 * static alreadyRated and in the settings store, and start must have filled rateURL before a high
 * rating can lead anywhere.
 */
#include "common/Rate.hpp"

#include <nlohmann/json.hpp>

#include "common/MenuManager.hpp"
#include "common/ParentGate.hpp"
#include "common/ScreenUtil.hpp"
#include "common/StoreLinks.hpp"
#include "engine/Animator.hpp"
#include "engine/ClassState.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered =
    engine::register_component<Rate>("Rate", [](engine::Fields<Rate>& f) { f.add("parentGate", &Rate::parentGate); });

// Looked up at each use; gives null when the pop-up is not active, which HideRateMenu accepts.
engine::Node* active_rate_popup(const engine::Component& c) { return ui::find(c, "PopUpRate"); }
}  // namespace

void Rate::start() {
    // StoreLinks has already dropped anything that is not a web address, so rateURL is either
    // empty or an http or https page.
    const StoreLinks links = StoreLinks::Load();
    rateUrlAndroid = links.rateUrlAndroid;
    rateUrlIOS = links.rateUrlIOS;
    rateURL = rateUrlAndroid;
}

void Rate::record_answer() {
    // The static serves readers in this run, and the flushed setting keeps the answer for later
    // runs.
    alreadyRated = 1;
    settings().set_int("alreadyRated", 1);
    settings().flush();
}

void Rate::RateClicked(int number) {
    // Further taps during the half-second pause are ignored, so one screen starts the routine, and
    // with it the gate, only once this way.
    if (rateClicked) return;
    // Recorded before the routine starts, so leaving the screen during the animation still counts
    // as an answer.
    record_answer();
    rateClicked = true;
    start_routine(names::ActivateStars, number);
}

void Rate::light_star(int i) {
    std::string n = std::to_string(i);
    // For star 3 the path ends in "StarBG3/Star3". The node is there already; lighting it means
    // enabling its image, and a missing star is skipped.
    engine::Node* star =
        ui::find(*this, "PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + n + "/Star" + n);
    if (!star) return;
    if (auto* img = star->get_component<engine::Image>()) img->set_enabled(true);
}

engine::Routine Rate::ActivateStars(int number) {
    if (number >= 1 && number <= 3) {
        for (int i = 1; i <= number; ++i) light_star(i);
        co_await engine::wait_seconds(0.5f);
        HideRateMenu(active_rate_popup(*this));
        co_await engine::next_frame();
    } else if (number == 4 || number == 5) {
        for (int i = 1; i <= number; ++i) light_star(i);
        co_await engine::wait_seconds(0.5f);
        HideRateMenu(active_rate_popup(*this));
        // The store page waits behind the gate, opened once the prompt has closed
        // so the two pop-ups do not overlap.
        if (rateURL.empty()) engine::Log::line("rate: no store page address set");
        // An empty rateURL still brings up the gate; passing it then opens nothing.
        if (auto* gate = parentGate.get()) gate->Ask(rateURL);
        co_await engine::wait_seconds(0.5f);
        co_await engine::next_frame();
    } else {
        co_await engine::next_frame();
    }
    // Repeats the record for a routine started through its own entry in messages(), without
    // RateClicked. Numbers outside 1 to 5 also end here, after one frame, with the pop-up left
    // open.
    record_answer();
}

void Rate::NoThanks() {
    record_answer();
    HideRateMenu(active_rate_popup(*this));
}

void Rate::HideRateMenu(engine::Node* menu) {
    if (!menu) return;
    engine::Node* canvas = ui::find(*this, "Canvas");
    auto* menus = canvas ? canvas->get_component<MenuManager>() : nullptr;
    // Closing goes through the Canvas node's MenuManager; if either is missing, the pop-up stays
    // as it is.
    if (menus) menus->ClosePopUpMenu(menu);
}

void Rate::ShowRateMenu() {
    if (auto* anim = node()->get_component<engine::Animator>()) anim->play("Open");
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(Rate::appStartedNumber, Rate::alreadyRated);
}  // namespace

// Resets the two counters in memory only; a stored "alreadyRated" remains.
void Rate::ResetForTests() { launch(); }

const engine::MessageTableBase* Rate::messages() const {
    static const auto table = engine::MessageTable<Rate>()
                                  .on(names::RateClicked, &Rate::RateClicked)
                                  .on(names::NoThanks, &Rate::NoThanks)
                                  .on(names::ShowRateMenu, &Rate::ShowRateMenu)
                                  .on(names::ActivateStars, &Rate::ActivateStars);
    return &table;
}

namespace {
// The extra function reports both counters as JSON, for example appStartedNumber 0 and
// alreadyRated 1 after an answer.
const bool class_state_registered = engine::register_class_state("Rate", &Rate::ResetForTests, [] {
    return nlohmann::json{{"appStartedNumber", Rate::appStartedNumber}, {"alreadyRated", Rate::alreadyRated}};
});
}  // namespace

}  // namespace tidy
