#include "screens/DailyRewards.hpp"

#include <nlohmann/json.hpp>

#include <charconv>

#include "common/ScreenUtil.hpp"
#include "engine/Animator.hpp"
#include "engine/ClassState.hpp"
#include "engine/LocalClock.hpp"
#include "engine/Log.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<DailyRewards>("DailyRewards");

void play_on(const engine::Component& c, std::string_view object, std::string_view state) {
    engine::Node* n = ui::find(c, object);
    if (!n) return;
    if (auto* anim = n->get_component<engine::Animator>()) anim->play(state);
}

int shown_number(const engine::Text* t) {
    if (!t) return 0;
    int v = 0;
    auto r = std::from_chars(t->text.data(), t->text.data() + t->text.size(), v);
    return r.ec == std::errc() ? v : 0;
}
}  // namespace

DailyRewards::Verdict DailyRewards::Classify(const engine::LocalTime& cur, const engine::LocalTime& q) {
    Verdict v;
    auto continues_if = [&](bool c) { v.streak = c ? Streak::Continues : Streak::Restarts; };
    if (cur.year > q.year) {
        continues_if(q.day == 31 && cur.day == 1);
    } else if (cur.month == q.month) {
        int gap = cur.day - q.day;
        if (gap > 1)
            v.streak = Streak::RestartsAfterGap;
        else if (gap == 1)
            v.streak = Streak::Continues;
        else
            v.streak = Streak::Nothing;
    } else if (cur.day != 1) {
        v.streak = Streak::Restarts;
    } else {
        switch (q.month) {
            case 1:
            case 3:
            case 5:
            case 7:
            case 8:
            case 10:
            case 12:
                continues_if(q.day == 31);
                break;
            case 4:
            case 6:
            case 9:
            case 11:
                continues_if(q.day == 30);
                v.after30DayMonth = true;
                break;
            default:
                continues_if(q.day >= 28);
                break;
        }
    }
    return v;
}

void DailyRewards::start() { day_check(); }

void DailyRewards::day_check() {
    if (engine::Node* label = ui::find(*this, "DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text"))
        moneyText.node = engine::NodeRef(label);
    if (auto* t = moneyText.get()) t->text = std::to_string(0);
    const engine::LocalTime now = engine::LocalClock::now();
    enterDay = std::to_string(now.day);
    enterMonth = std::to_string(now.month);
    enterYear = std::to_string(now.year);

    auto& s = settings();
    LevelReward = s.get_clamped("LevelReward", 0, 0, 6);
    std::optional<engine::LocalTime> stored;
    if (s.has_key("VremeQuit")) {
        lastPlayDate = s.get_string("VremeQuit");
        stored = engine::LocalClock::parse(lastPlayDate);
        if (!stored)
            engine::Log::line("VremeQuit " + engine::quote(lastPlayDate) + " is not a date and time; the streak starts again");
    }
    if (!stored) {
        LevelReward = 0;
        s.set_int("LevelReward", 0);
        s.flush();
        return;
    }
    quitTime = *stored;
    quitDay = std::to_string(quitTime.day);
    quitMonth = std::to_string(quitTime.month);
    quitYear = std::to_string(quitTime.year);

    const Verdict v = Classify(now, quitTime);
    bool on_day_one = false;
    switch (v.streak) {
        case Streak::Nothing:
            return;
        case Streak::Continues:
            if (LevelReward <= 5) {
                play_on(*this, "DailyReward", "DailyRewardArrival");
                LevelReward += 1;
                SetActiveDay(LevelReward);
            } else {
                LevelReward = 1;
                play_on(*this, "DailyReward", "DailyRewardArrival");
                if (!v.after30DayMonth) SetActiveDay(1);
            }
            break;
        case Streak::Restarts:
        case Streak::RestartsAfterGap:
            LevelReward = 1;
            play_on(*this, "DailyReward", "DailyRewardArrival");
            SetActiveDay(1);
            on_day_one = v.streak == Streak::RestartsAfterGap;
            break;
    }
    std::string marker = "DayOne";
    if (!on_day_one) marker = "Day" + std::to_string(LevelReward);
    play_on(*this, marker, "DailyRewardDay");
    s.set_int("LevelReward", LevelReward);
    s.flush();
}

void DailyRewards::SetActiveDay(int day) {
    engine::Node* n = ui::find(*this, "Day" + std::to_string(day) + "/Image");
    if (!n) return;
    if (auto* img = n->get_component<engine::Image>()) img->color = {1, 1, 1, 1};
}

void DailyRewards::Collect() {
    if (LevelReward < 6) {
        TakeReward();
    } else {
        TakeSixthReward();
        // Day 6 counts no coins, so no count-up sends the panel away: it leaves
        // here, or it would cover the home screen for good.
        HideAfterSixtDay();
    }
}

void DailyRewards::TakeReward() {
    if (rewardCompleted) return;
    if (LevelReward != 6 && LevelReward >= 0 && LevelReward < static_cast<int>(DailyRewardAmount.size()))
        start_routine(names::moneyCounter, DailyRewardAmount[static_cast<std::size_t>(LevelReward)]);
    rewardCompleted = true;
}

void DailyRewards::TakeSixthReward() {
    if (!rewardCompleted) rewardCompleted = true;
}

void DailyRewards::HideAfterSixtDay() { play_on(*this, "DailyReward", "DailyRewardDeparting"); }

engine::Routine DailyRewards::moneyCounter(int kolicina) {
    int value = shown_number(moneyText.get());
    const int target = value + kolicina;
    const int step = kolicina / 10;
    while (value != target) {
        // An amount below ten would never arrive in steps of a tenth.
        value = step == 0 ? target : value + step;
        if (auto* t = moneyText.get()) t->text = std::to_string(value);
        co_await engine::wait_seconds(0.07f);
    }
    write_moment();
    co_await engine::wait_seconds(0.2f);
    play_on(*this, "DailyReward", "DailyRewardDeparting");
}

void DailyRewards::write_moment() {
    timeQuitString = engine::LocalClock::format(engine::LocalClock::now());
    settings().set_string("VremeQuit", timeQuitString);
    settings().flush();
}

void DailyRewards::on_application_pause(bool paused) {
    if (paused) write_moment();
}

void DailyRewards::on_application_quit() { write_moment(); }

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(DailyRewards::LevelReward);
}  // namespace

void DailyRewards::ResetForTests() { launch(); }

const engine::MessageTableBase* DailyRewards::messages() const {
    static const auto table = engine::MessageTable<DailyRewards>()
                                  .on(names::Collect, &DailyRewards::Collect)
                                  .on(names::TakeReward, &DailyRewards::TakeReward)
                                  .on(names::TakeSixthReward, &DailyRewards::TakeSixthReward)
                                  .on(names::HideAfterSixtDay, &DailyRewards::HideAfterSixtDay)
                                  .on(names::SetActiveDay, &DailyRewards::SetActiveDay)
                                  .on(names::moneyCounter, &DailyRewards::moneyCounter);
    return &table;
}

namespace {
const bool class_state_registered = engine::register_class_state("DailyRewards", &DailyRewards::ResetForTests, [] {
    return nlohmann::json{{"LevelReward", DailyRewards::LevelReward}};
});
}  // namespace

}  // namespace tidy
