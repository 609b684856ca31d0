// The daily-reward streak by calendar day, its stored moment and the count-up.
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "devtools/StateReport.hpp"
#include "engine/LocalClock.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"
#include "screens/DailyRewards.hpp"

namespace {

using engine::LocalClock;
using engine::LocalTime;
using tidy::DailyRewards;
using Streak = DailyRewards::Streak;

// Tests the local date and time, first as plain values that are read, written and added to, then
// through the daily-reward panel that relies on them. The panel tests open the Home scene with a
// set clock and, where wanted, a stored moment and a stored day. The scene compares the two
// moments as it starts, so all of this must be in place before it loads. What follows is read from
// the settings, the panel's height, the day tints and the coin text. An unreadable moment given to
// at() fails the test but yields a default time, so the test can run on.
LocalTime at(const char* iso) {
    auto t = LocalClock::parse(iso);
    EXPECT_TRUE(t) << iso;
    return t.value_or(LocalTime{});
}

TEST(LocalClockTest, ReadsAndWritesOneFixedForm) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Seconds may be left out, but the rest is strict: the T must be there, every place must hold
    // a digit, and the day must exist, so 29 February passes in 2024 and not in 2026.
    const Case cases[] = {{"2026-05-14T09:30", true},    {"2026-05-14T09:30:59", true},
                          {"2024-02-29T00:00", true},    {"2026-02-29T00:00", false},
                          {"2026-13-01T00:00", false},   {"2026-05-14T24:00", false},
                          {"14.5.2026. 9:30:00", false}, {"5/14/2026 9:30 AM", false},
                          {"2026-05-14 09:30", false},   {"", false},
                          {"2026-05-14T09:3x", false},   {"+026-05-14T09:30", false}};
    for (const Case& c : cases) EXPECT_EQ(LocalClock::parse(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(LocalClock::format(at("2026-05-14T09:30")), "2026-05-14T09:30:00");
    // Written, read and written again: the seconds must survive the round trip.
    EXPECT_EQ(LocalClock::format(*LocalClock::parse(LocalClock::format(at("1999-12-31T23:59:58")))),
              "1999-12-31T23:59:58");
}

TEST(LocalClockTest, RunsOnAcrossDaysMonthsAndYears) {
    EXPECT_EQ(LocalClock::format(LocalClock::add_seconds(at("2026-12-31T23:59:30"), 45)), "2027-01-01T00:00:15");
    EXPECT_EQ(LocalClock::format(LocalClock::add_seconds(at("2024-02-28T12:00"), 86400)), "2024-02-29T12:00:00");
    // A negative count goes back across the month's end, here to the 28th, as 2026 is no leap
    // year.
    EXPECT_EQ(LocalClock::format(LocalClock::add_seconds(at("2026-03-01T00:00"), -1)), "2026-02-28T23:59:59");
}

TEST(LocalClockTest, WhatItWritesItCanReadBackAtEitherEndOfTime) {
    struct Case {
        const char* from;
        long long seconds;
        const char* to;
    };
    // The year has four digits, so results are held at both ends. 23:59:00 plus 90 s would fall in
    // the year 10000 and becomes 23:59:59 instead. The extreme counts must not overflow on the
    // way, and the last case ends just inside the limit and is left as it is.
    const Case cases[] = {
        {"9999-12-31T23:59", 90, "9999-12-31T23:59:59"},
        {"9999-12-31T23:59", LLONG_MAX, "9999-12-31T23:59:59"},
        {"0001-01-01T00:00", -1, "0001-01-01T00:00:00"},
        {"0001-01-01T00:00", LLONG_MIN, "0001-01-01T00:00:00"},
        {"9999-12-31T23:58", 59, "9999-12-31T23:58:59"},
    };
    for (const Case& c : cases) {
        const std::string written = LocalClock::format(LocalClock::add_seconds(at(c.from), c.seconds));
        EXPECT_EQ(written, c.to) << c.from << " + " << c.seconds;
        EXPECT_TRUE(LocalClock::parse(written)) << written;
    }
}

TEST(DailyRewardsTest, ClassifiesThePairOfDatesAsTheRulesSay) {
    struct Case {
        const char* stored;
        const char* current;
        Streak streak;
    };
    // Within a month the next day continues, the same day does nothing and a longer gap restarts.
    // Across months the streak continues from a month's last day to a first of the month, so 31
    // January to 1 March continues with all of February between, while 29 April to 1 May restarts.
    const Case cases[] = {
        {"2026-05-14T10:00", "2026-05-15T08:00", Streak::Continues},
        {"2026-05-14T10:00", "2026-05-14T23:00", Streak::Nothing},
        {"2026-05-14T10:00", "2026-05-16T08:00", Streak::RestartsAfterGap},
        {"2026-01-31T10:00", "2026-02-01T08:00", Streak::Continues},
        {"2026-04-30T10:00", "2026-05-01T08:00", Streak::Continues},
        {"2026-02-28T10:00", "2026-03-01T08:00", Streak::Continues},
        {"2026-12-31T10:00", "2027-01-01T08:00", Streak::Continues},
        {"2026-01-31T10:00", "2026-03-01T08:00", Streak::Continues},  // adjacency plays no part
        {"2026-04-29T10:00", "2026-05-01T08:00", Streak::Restarts},
        {"2026-04-20T10:00", "2026-05-02T08:00", Streak::Restarts},
        {"2026-12-30T10:00", "2027-01-01T08:00", Streak::Restarts},
        {"2026-05-20T10:00", "2026-05-14T08:00", Streak::Nothing},  // the clock went back
    };
    // Classify takes the current moment first, the reverse of the table's columns.
    for (const Case& c : cases)
        EXPECT_EQ(DailyRewards::Classify(at(c.current), at(c.stored)).streak, c.streak) << c.stored << " " << c.current;
    // June has 30 days. The flag is apart from the streak, and the panel test for 1 July shows its
    // effect.
    EXPECT_TRUE(DailyRewards::Classify(at("2026-07-01T08:00"), at("2026-06-30T10:00")).after30DayMonth);
}

// The home screen with the clock set to a moment.
struct Home {
    std::unique_ptr<engine::Harness> h;
    // A null moment or a negative day leaves that setting unwritten, as on a first run. A harness
    // passed as keep is used in place of a new one, along with whatever settings it holds.
    explicit Home(const char* now, const char* stored_moment = nullptr, int stored_day = -1,
                  std::unique_ptr<engine::Harness> keep = nullptr) {
        tidy::reset_class_state();
        h = keep ? std::move(keep) : std::make_unique<engine::Harness>();
        if (stored_moment) h->settings().set_string("VremeQuit", stored_moment);
        if (stored_day >= 0) h->settings().set_int("LevelReward", stored_day);
        // Has to come before the scene loads, because the streak is worked out from this moment
        // during start-up.
        LocalClock::set_start(LocalClock::parse(now));
        EXPECT_TRUE(h->load_scene("Home")) << h->last_error();
        h->step();
    }
    ~Home() {
        LocalClock::set_start(std::nullopt);
        // The scene goes before the class state is reset, so no living node sees its statics
        // cleared.
        if (h) h.reset();
        tidy::reset_class_state();
    }
    engine::Harness* operator->() { return h.get(); }
    // About 0 when the panel is in view, above 6 when it waits out of sight.
    float panel_y() { return h->find("Canvas/DailyReward")->local_position.y; }
    bool tinted(int day) {
        auto* img =
            h->get<engine::Image>("Canvas/DailyReward/AnimationHolder/Body/Day" + std::to_string(day) + "/Image");
        // A day whose image is not found counts as not tinted.
        return img && img->color.a == 1 && img->color.r == 1;
    }
    // Read also while the panel is hidden away.
    std::string coins() {
        engine::Node* t = engine::find_path_any(h->find("Canvas"),
                                                "DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text");
        // A missing text gives a word that no count can equal, so the comparison fails readably.
        return t ? t->get_component<engine::Text>()->text : "(none)";
    }
};

TEST(DailyRewardsTest, FirstRunShowsNothingAndStartsTheStreakAtZero) {
    Home g("2026-05-14T09:00");
    g->step_seconds(1);
    // The default of -1 tells a stored 0 from a day that was never written.
    EXPECT_EQ(g->settings().get_int("LevelReward", -1), 0);
    EXPECT_GT(g.panel_y(), 6);  // still above the view
}

TEST(DailyRewardsTest, ConsecutiveDaysMarkDayOneThenDayTwo) {
    {
        Home g("2026-05-15T09:00", "2026-05-14T18:00:00", 0);
        g->step_seconds(1);
        EXPECT_EQ(g->settings().get_int("LevelReward"), 1);
        EXPECT_TRUE(g.tinted(1));
        EXPECT_FALSE(g.tinted(2));
        EXPECT_NEAR(g.panel_y(), 0, 0.01f);  // arrived
    }
    {
        Home g("2026-05-16T09:00", "2026-05-15T18:00:00", 1);
        // One step after loading is enough for the new day, 1 + 1 = 2, to be stored and tinted;
        // only the panel's arrival needs more time.
        EXPECT_EQ(g->settings().get_int("LevelReward"), 2);
        EXPECT_TRUE(g.tinted(2));
    }
    {
        Home g("2026-05-21T09:00", "2026-05-20T18:00:00", 6);  // after day 6, day 1 again
        EXPECT_EQ(g->settings().get_int("LevelReward"), 1);
        EXPECT_TRUE(g.tinted(1));
    }
    {
        Home g("2026-07-01T09:00", "2026-06-30T18:00:00", 6);  // the odd rule: no tint after a 30-day month
        // The day still wraps from 6 to 1 and is stored; only the tint is left out.
        EXPECT_EQ(g->settings().get_int("LevelReward"), 1);
        EXPECT_FALSE(g.tinted(1));
    }
}

TEST(DailyRewardsTest, TheSameDayWritesNothing) {
    Home g("2026-05-14T22:00", "2026-05-14T08:00:00", 3);
    g->step_seconds(1);
    EXPECT_EQ(g->settings().get_int("LevelReward"), 3);
    // Still the morning's moment, not 22:00: seeing the screen again the same day does not move
    // it.
    EXPECT_EQ(g->settings().get_string("VremeQuit"), "2026-05-14T08:00:00");
    EXPECT_GT(g.panel_y(), 6);
}

TEST(DailyRewardsTest, AnUnreadableMomentCountsAsAbsentAndIsLogged) {
    for (const char* bad : {"14.5.2026. 18:00:00", "5/14/2026 6:00:00 PM", "", "2026-02-30T10:00"}) {
        Home g("2026-05-15T09:00", bad, 4);
        // The stored day 4 is dropped as well, so the streak begins at 0 as on a first run.
        EXPECT_EQ(g->settings().get_int("LevelReward", -1), 0) << bad;
        EXPECT_TRUE(g->logged("is not a date and time")) << bad;
        EXPECT_GT(g.panel_y(), 6) << bad;
    }
}

TEST(DailyRewardsTest, CollectCountsTheCoinsUpWritesTheMomentAndLeaves) {
    Home g("2026-05-17T09:00", "2026-05-16T18:00:00", 2);
    // The stored day 2 becomes 3 on loading, before anything is collected.
    ASSERT_EQ(g->settings().get_int("LevelReward"), 3);
    g->step_seconds(1);
    ASSERT_TRUE(g->tap("Canvas/DailyReward/AnimationHolder/Body/BtnCollect"));
    EXPECT_EQ(g.coins(), "30");
    g->step_seconds(0.08f);
    // The count goes up in parts: 30 shows at the tap, 60 after 0.08 s, and 300 is reached within
    // the next second.
    EXPECT_EQ(g.coins(), "60");
    g->step_seconds(1.0f);
    EXPECT_EQ(g.coins(), "300");
    // Only the date and the T are compared, because the time of day has moved on with the steps;
    // the next check makes sure the whole text can be read.
    EXPECT_EQ(g->settings().get_string("VremeQuit").substr(0, 11), "2026-05-17T");
    ASSERT_TRUE(LocalClock::parse(g->settings().get_string("VremeQuit")));
    g->step_seconds(1.0f);
    EXPECT_GT(g.panel_y(), 6);  // departed
    // The button may be out of reach now that the panel has left, so either result of the tap is
    // accepted and the coin count decides.
    ASSERT_TRUE(g->tap("Canvas/DailyReward/AnimationHolder/Body/BtnCollect") || true);
    g->step_seconds(1.0f);
    EXPECT_EQ(g.coins(), "300");  // a second collect does nothing
}

TEST(DailyRewardsTest, DaySixCountsNoCoinsButThePanelStillLeaves) {
    Home g("2026-05-17T09:00", "2026-05-16T18:00:00", 5);
    ASSERT_EQ(g->settings().get_int("LevelReward"), 6);
    g->step_seconds(1);
    ASSERT_TRUE(g->tap("Canvas/DailyReward/AnimationHolder/Body/BtnCollect"));
    g->step_seconds(1.0f);
    // Collecting on day 6 leaves the text at 0, yet the panel must still go away.
    EXPECT_EQ(g.coins(), "0");
    EXPECT_GT(g.panel_y(), 6);
}

TEST(DailyRewardsTest, PauseAndQuitWriteTheMoment) {
    Home g("2026-05-14T09:00");
    g->engine().set_app_paused(true);
    EXPECT_EQ(g->settings().get_string("VremeQuit"), "2026-05-14T09:00:00");
    g->step_seconds(2);
    g->engine().notify_quit();
    // The pause is not lifted in between, yet the clock has run on by 2 s, and quitting writes
    // over the moment stored by the pause.
    EXPECT_EQ(g->settings().get_string("VremeQuit"), "2026-05-14T09:00:02");
}

}  // namespace
