#pragma once
// The rate prompt on the Home screen's "PopUps/PopUpRate": five stars and a
// decline button. Any answer is recorded for good; four or five stars lead to
// the store page, through the grown-ups' gate.
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "common/RateCounters.hpp"
#include "engine/Registry.hpp"

namespace tidy {

class ParentGate;

// Its counters (appStartedNumber, alreadyRated): RateCounters.
class Rate : public engine::Component, public RateCounters {
public:
    std::string rateURL;
    // From the store listing's settings (StoreLinks) when the screen starts.
    std::string rateUrlAndroid;
    std::string rateUrlIOS;
    bool rateClicked = false;
    engine::Ref<ParentGate> parentGate;

    void start() override;
    void RateClicked(int number);
    void NoThanks();
    void HideRateMenu(engine::Node* menu);
    void ShowRateMenu();
    engine::Routine ActivateStars(int number);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "Rate"; }
    static void ResetForTests();

private:
    void record_answer();
    void light_star(int i);
};

}  // namespace tidy
