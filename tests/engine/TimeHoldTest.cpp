// Holding game time: the app away or an ad over the game stops every timed thing,
// and nothing catches up when it comes back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;

namespace {

class Clockwork : public Component {
public:
    std::vector<double> ticks;  // game time of each repeating call
    int waits_done = 0;         // routine steps after a wait of seconds
    int frames_seen = 0;        // routine steps after a wait of one frame
    int unscaled_done = 0;      // routine steps after a wait of unscaled seconds
    float moved = 0;            // delta_time summed in update()
    std::vector<bool> notices;
    void Tick() { ticks.push_back(Time::time); }
    void update() override { moved += Time::delta_time; }
    void on_application_pause(bool paused) override { notices.push_back(paused); }
    const MessageTableBase* messages() const override {
        static const auto table = MessageTable<Clockwork>().on("Tick", &Clockwork::Tick);
        return &table;
    }
};

Routine every_half_second(Clockwork* c) {
    while (true) {
        co_await wait_seconds(0.5f);
        ++c->waits_done;
    }
}

Routine every_unscaled_half_second(Clockwork* c) {
    while (true) {
        co_await wait_unscaled_seconds(0.5f);
        ++c->unscaled_done;
    }
}

Routine every_frame(Clockwork* c) {
    while (true) {
        co_await next_frame();
        ++c->frames_seen;
    }
}

class TimeHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.load_empty_scene()) << h.last_error();
        c = h.add_node("Clock")->add_component<Clockwork>();
        c->invoke("Tick", 1, 1);  // as the countdown ticks
        c->start_routine(every_half_second(c));
        c->start_routine(every_frame(c));
        c->start_routine(every_unscaled_half_second(c));
        h.step_seconds(2.5f);
    }
    Harness h;
    Clockwork* c = nullptr;
};

struct HoldCase {
    const char* name;
    std::vector<TimeHold> hold;     // held in this order
    std::vector<TimeHold> release;  // then let go in this order
    bool held_after;                // something still holds
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class TimeHoldCaseTest : public TimeHoldTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(TimeHoldCaseTest, TimedThingsStandAndGoOnWithoutCatchingUp) {
    const HoldCase& hc = GetParam();
    const auto ticks = c->ticks.size();
    const int waits = c->waits_done, frames = c->frames_seen;
    h.step();  // the hold takes effect from the frame after it is asked
    for (TimeHold why : hc.hold) h.engine().hold_time(why, true);
    h.step();
    const double time = Time::time;
    const float moved = c->moved;
    const double unscaled = Time::unscaled_time;
    const int unscaled_waits = c->unscaled_done;
    h.step_seconds(30);  // the app away for half a minute, or a long ad
    EXPECT_EQ(Time::time, time);
    EXPECT_EQ(c->moved, moved);
    EXPECT_EQ(Time::delta_time, 0);
    EXPECT_EQ(c->ticks.size(), ticks);
    EXPECT_EQ(c->waits_done, waits);
    EXPECT_GT(c->frames_seen, frames + 1000);  // frames still come
    EXPECT_NEAR(Time::unscaled_time - unscaled, 30, 0.05);
    // Waits of unscaled seconds keep their beat: what acts under an ad is not held.
    EXPECT_NEAR(c->unscaled_done - unscaled_waits, 60, 1);

    for (TimeHold why : hc.release) h.engine().hold_time(why, false);
    EXPECT_EQ(h.engine().time_held(), hc.held_after);
    h.step();  // the frame whose dt spans the away time is held too
    EXPECT_EQ(Time::time, time);
    h.step_seconds(1.0f);
    if (hc.held_after) {
        EXPECT_EQ(Time::time, time);
        EXPECT_EQ(c->ticks.size(), ticks);
        return;
    }
    // One second on: one tick and two half-second steps, never a burst of what
    // the held half-minute would have brought.
    EXPECT_NEAR(Time::time - time, 1.0, 0.02);
    EXPECT_EQ(c->ticks.size(), ticks + 1);
    EXPECT_EQ(c->waits_done, waits + 2);
    // The countdown keeps its beat: a whole second apart from the tick before.
    ASSERT_GE(c->ticks.size(), 2u);
    EXPECT_NEAR(c->ticks.back() - c->ticks[c->ticks.size() - 2], 1.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, TimeHoldCaseTest,
    ::testing::Values(HoldCase{"app_away", {TimeHold::AppAway}, {TimeHold::AppAway}, false},
                      HoldCase{"ad", {TimeHold::AdCovers}, {TimeHold::AdCovers}, false},
                      HoldCase{"twice_for_one_reason", {TimeHold::AdCovers, TimeHold::AdCovers}, {TimeHold::AdCovers},
                               false},
                      HoldCase{"both_then_both", {TimeHold::AppAway, TimeHold::AdCovers},
                               {TimeHold::AdCovers, TimeHold::AppAway}, false},
                      HoldCase{"both_then_one", {TimeHold::AppAway, TimeHold::AdCovers}, {TimeHold::AppAway}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Away and back between two frames (a page hidden and shown again before its
// next animation frame): the frame after is held all the same.
TEST_F(TimeHoldTest, AHoldBetweenTwoFramesHoldsTheNext) {
    const double time = Time::time;
    h.engine().hold_time(TimeHold::AppAway, true);
    h.engine().hold_time(TimeHold::AppAway, false);
    h.dt = 0.1f;  // the longest frame a platform reports
    h.step();
    EXPECT_EQ(Time::time, time);
    h.step();
    EXPECT_NEAR(Time::time - time, 0.1, 1e-6);
}

TEST_F(TimeHoldTest, AppPauseHoldsTimePausesSoundAndTellsEachComponentOnce) {
    auto& audio = static_cast<SilentAudio&>(h.platform().audio());
    const auto ticks = c->ticks.size();
    h.engine().set_app_paused(true);
    h.engine().set_app_paused(true);
    EXPECT_TRUE(h.engine().app_paused());
    EXPECT_TRUE(h.engine().time_held(TimeHold::AppAway));
    EXPECT_TRUE(audio.paused);
    h.step_seconds(5);
    EXPECT_EQ(c->ticks.size(), ticks);
    h.engine().set_app_paused(false);
    h.engine().set_app_paused(false);
    EXPECT_FALSE(audio.paused);
    EXPECT_FALSE(h.engine().time_held());
    EXPECT_EQ(c->notices, (std::vector<bool>{true, false}));
}

// An ad over the game holds time without telling anyone the app went away.
TEST_F(TimeHoldTest, AnAdHoldIsNoAppPause) {
    auto& audio = static_cast<SilentAudio&>(h.platform().audio());
    h.engine().hold_time(TimeHold::AdCovers, true);
    EXPECT_FALSE(h.engine().app_paused());
    EXPECT_FALSE(audio.paused);
    EXPECT_TRUE(c->notices.empty());
    h.engine().hold_time(TimeHold::AdCovers, false);
}

}  // namespace
