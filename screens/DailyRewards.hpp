#pragma once
// The daily-reward panel "DailyReward": a six-day streak by calendar day, marked
// on "Day1".."Day6", with a coin count-up on collect. "LevelReward" keeps the
// streak day and "VremeQuit" the last moment seen, as ISO 8601 local time.
#include <array>
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Platform.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class DailyRewards : public engine::Component {
public:
    static inline std::array<int, 7> DailyRewardAmount{0, 100, 200, 300, 400, 500, 1000};
    static inline int LevelReward = 0;

    bool rewardCompleted = false;
    engine::Ref<engine::Text> moneyText;
    engine::LocalTime quitTime;
    std::string enterDay, enterMonth, enterYear, quitDay, quitMonth, quitYear;
    std::string lastPlayDate, timeQuitString;

    // The day check, once every animator of the panel is awake.
    void start() override;
    void Collect();
    void TakeReward();
    void TakeSixthReward();
    void HideAfterSixtDay();
    void SetActiveDay(int day);
    engine::Routine moneyCounter(int kolicina);
    void on_application_pause(bool paused) override;
    void on_application_quit() override;

    // What the day check makes of a stored and a current date.
    enum class Streak { Nothing, Continues, Restarts, RestartsAfterGap };
    struct Verdict {
        Streak streak = Streak::Nothing;
        bool after30DayMonth = false;
    };
    static Verdict Classify(const engine::LocalTime& current, const engine::LocalTime& stored);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "DailyRewards"; }
    static void ResetForTests();

private:
    void write_moment();
    void day_check();
};

}  // namespace tidy
