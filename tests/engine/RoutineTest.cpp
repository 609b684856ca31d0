// Routines, invokes and repeating calls: when each step runs, and when they end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;
using enginetest::Receiver;
using enginetest::Script;
using enginetest::trace;

namespace {

// Records "start@F" then "resume@F" in trace(), and marks late updates so a test
// can tell a resume in step 4 from one at the end of the frame.
Routine wait_once(WaitAwaiter wait) {
    trace().push_back("start@" + std::to_string(Time::frame_count));
    co_await std::move(wait);
    trace().push_back("resume@" + std::to_string(Time::frame_count));
}

Routine count_frames(int* counter) {
    while (true) {
        ++*counter;
        co_await next_frame();
    }
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace().clear();
        ASSERT_TRUE(h.load_empty_scene()) << h.last_error();
        h.step();
    }
    Harness h;
};

TEST_F(RoutineTest, FirstStepRunsAtOnce) {
    auto* s = h.add_node("A")->add_component<Script>();
    int n = 0;
    s->start_routine(count_frames(&n));
    EXPECT_EQ(n, 1);  // before any frame
    h.step();
    EXPECT_EQ(n, 2);
}

struct WaitCase {
    const char* name;
    std::function<WaitAwaiter()> wait;
    float time_scale;
    int frames_later;  // resumption frame minus the starting frame; -1: never
    bool after_late;   // resumes after late update (end of frame)
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheRightFrame) {
    const WaitCase& c = GetParam();
    Time::time_scale = c.time_scale;
    bool started = false;
    h.add_node("A")->add_component<Script>(Script::Hooks{
        .update =
            [&](Script& s) {
                if (started) return;
                started = true;
                s.start_routine(wait_once(c.wait()));
            },
        .late_update = [](Script&) { trace().push_back("late@" + std::to_string(Time::frame_count)); },
    });
    h.step(40);
    ASSERT_FALSE(trace().empty());
    long start = std::stol(trace()[0].substr(6));
    auto resumed = std::find_if(trace().begin(), trace().end(), [](auto& l) { return l.rfind("resume@", 0) == 0; });
    if (c.frames_later < 0) {
        EXPECT_EQ(resumed, trace().end()) << *resumed;
        return;
    }
    ASSERT_NE(resumed, trace().end());
    long frame = std::stol(resumed->substr(7));
    EXPECT_EQ(frame - start, c.frames_later);
    auto late = std::find(trace().begin(), trace().end(), "late@" + std::to_string(frame));
    ASSERT_NE(late, trace().end());
    EXPECT_EQ(c.after_late, late < resumed);
}

// At 60 frames a second; 0.05 s is three frames of scaled time.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"next_frame", [] { return next_frame(); }, 1, 1, false},
                                           WaitCase{"end_of_frame", [] { return end_of_frame(); }, 1, 0, true},
                                           WaitCase{"zero_seconds", [] { return wait_seconds(0); }, 1, 1, false},
                                           WaitCase{"three_frames", [] { return wait_seconds(0.05f); }, 1, 3, false},
                                           WaitCase{"half_speed", [] { return wait_seconds(0.05f); }, 0.5f, 6, false},
                                           WaitCase{"double_speed", [] { return wait_seconds(0.05f); }, 2, 2, false},
                                           WaitCase{"paused", [] { return wait_seconds(0.05f); }, 0, -1, false},
                                           WaitCase{"next_frame_while_paused", [] { return next_frame(); }, 0, 1,
                                                    false},
                                           WaitCase{"until_two_frames_later",
                                                    [] {
                                                        long f = Time::frame_count + 2;
                                                        return wait_until([f] { return Time::frame_count >= f; });
                                                    },
                                                    1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, StopByNameEndsOnlyThatRoutine) {
    auto* s = h.add_node("A")->add_component<Script>();
    int a = 0, b = 0;
    s->start_routine(count_frames(&a), "A");
    s->start_routine(count_frames(&b), "B");
    h.step(2);
    s->stop_routine("A");
    h.step(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
}

TEST_F(RoutineTest, RoutineStartedByNameStopsByThatName) {
    auto* r = h.add_node("A")->add_component<Receiver>();
    EXPECT_TRUE(r->start_routine("Count"));
    EXPECT_FALSE(r->start_routine("NoSuchRoutine"));
    h.step(2);
    r->stop_routine("Count");
    h.step(2);
    EXPECT_EQ(r->calls.size(), 3u);
}

TEST_F(RoutineTest, DestroyedNodeEndsItsRoutinesAndItsChildren) {
    Node* parent = h.add_node("Parent");
    auto* own = parent->add_component<Script>();
    auto* child = h.add_node("Child", parent)->add_component<Script>();
    int a = 0, b = 0;
    own->start_routine(count_frames(&a));
    child->start_routine(count_frames(&b));
    h.step();
    std::size_t before = h.engine().routine_count();
    parent->destroy();
    h.step();  // the node goes at the end of this frame
    int a_then = a, b_then = b;
    h.step(3);
    EXPECT_EQ(a, a_then);
    EXPECT_EQ(b, b_then);
    EXPECT_EQ(h.engine().routine_count(), before - 2);
}

TEST_F(RoutineTest, DeactivatedNodeEndsItsRoutinesForGood) {
    Node* parent = h.add_node("Parent");
    auto* s = h.add_node("Child", parent)->add_component<Script>();
    int n = 0;
    s->start_routine(count_frames(&n));
    h.step();
    parent->set_active(false);
    h.step(2);
    parent->set_active(true);
    h.step(2);
    EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, DisabledComponentKeepsRoutinesUntilTheNodeGoesInactive) {
    Node* node = h.add_node("A");
    auto* s = node->add_component<Script>();
    int n = 0;
    s->start_routine(count_frames(&n));
    s->set_enabled(false);
    h.step(2);
    EXPECT_EQ(n, 3);  // disabling a component does not stop its routines
    node->set_active(false);
    node->set_active(true);
    h.step(2);
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnNodeEndsCleanly) {
    Node* node = h.add_node("A");
    auto* s = node->add_component<Script>();
    NodeRef ref(node);
    int after = 0;
    s->start_routine([](Node* n, int* after) -> Routine {
        co_await next_frame();
        n->destroy();
        co_await next_frame();
        ++*after;
    }(node, &after));
    h.step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(after, 0);
}

// --- invoke and repeating calls ----------------------------------------------------

class Ticker : public Component {
public:
    std::vector<double> times;
    void Tick() { times.push_back(Time::time); }
    const MessageTableBase* messages() const override {
        static const auto table = MessageTable<Ticker>().on("Tick", &Ticker::Tick);
        return &table;
    }
};

struct InvokeCase {
    const char* name;
    float dt, delay, rate, run;
    std::vector<double> expected;  // times of the frames that call
};
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class InvokeTest : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTest, CallsInTheFirstFrameThatReachesEachTime) {
    const InvokeCase& c = GetParam();
    h.dt = c.dt;
    auto* t = h.add_node("A")->add_component<Ticker>();
    double t0 = Time::time;
    t->invoke("Tick", c.delay, c.rate);
    h.step_seconds(c.run);
    ASSERT_EQ(t->times.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(t->times[i] - t0, c.expected[i], 1e-4) << i;
}

// A repeating call keeps to its schedule: a late frame does not push back the
// calls after it.
INSTANTIATE_TEST_SUITE_P(Schedules, InvokeTest,
                         ::testing::Values(InvokeCase{"once", 1.0f / 60, 0.5f, 0, 2, {0.5}},
                                           InvokeCase{"repeating", 1.0f / 60, 0.5f, 1, 3.1f, {0.5, 1.5, 2.5}},
                                           InvokeCase{
                                               "coarse_frames", 0.1f, 0.25f, 0.25f, 1.05f, {0.3, 0.5, 0.8, 1.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, CancelInvokeStopsRepeatingCalls) {
    auto* t = h.add_node("A")->add_component<Ticker>();
    t->invoke("Tick", 0.1f, 0.1f);
    EXPECT_TRUE(t->is_invoking("Tick"));
    h.step_seconds(0.35f);
    EXPECT_EQ(t->times.size(), 3u);
    t->cancel_invoke("Tick");
    EXPECT_FALSE(t->is_invoking("Tick"));
    h.step_seconds(1);
    EXPECT_EQ(t->times.size(), 3u);
}

TEST_F(RoutineTest, CancelAllInvokesLeavesOtherRoutines) {
    auto* t = h.add_node("A")->add_component<Ticker>();
    int n = 0;
    t->start_routine(count_frames(&n), "Counter");
    t->invoke("Tick", 0.1f, 0.1f);
    t->cancel_invoke();
    h.step_seconds(0.5f);
    EXPECT_TRUE(t->times.empty());
    EXPECT_GT(n, 10);
}

TEST_F(RoutineTest, InvokeEndsWithItsNode) {
    Node* node = h.add_node("A");
    auto* t = node->add_component<Ticker>();
    t->invoke("Tick", 0.1f, 0.1f);
    node->destroy();
    h.step_seconds(0.5f);  // the ticker is gone: nothing may touch it
    EXPECT_EQ(h.engine().routine_count(), 0u);
}

}  // namespace

namespace {

TEST(RoutineSelfStopTest, RoutineMayStopItsOwnersRoutinesItselfIncluded) {
    Harness h;
    ASSERT_TRUE(h.load_empty_scene());
    auto* s = h.add_node("A")->add_component<Script>();
    int other = 0, after = 0;
    s->start_routine(count_frames(&other), "Other");
    s->start_routine([](Script* s, int* after) -> Routine {
        co_await next_frame();
        s->stop_all_routines();
        ++*after;  // the rest of this step still runs
        co_await next_frame();
        ++*after;
    }(s, &after));
    h.step(4);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(h.engine().routine_count(), 0u);
}

}  // namespace
