// Routines, invokes and repeating calls: when each step runs, and when they end.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/Log.hpp"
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
    // The awaiter was passed by value and so lives in the coroutine's own frame; the caller's
    // temporary may be gone by the time this resumes.
    co_await std::move(wait);
    trace().push_back("resume@" + std::to_string(Time::frame_count));
}

// Never ends by itself. The count rises before the wait, so starting the routine already gives 1
// and each later frame adds 1: a start and two steps make 3. Many of the expected numbers below
// rest on this.
Routine count_frames(int* counter) {
    while (true) {
        ++*counter;
        co_await next_frame();
    }
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trace is shared between tests, so lines left by an earlier one would be taken for
        // this one's.
        trace().clear();
        ASSERT_TRUE(h.load_empty_scene()) << h.last_error();
        // One frame runs first, so tests begin in a scene that is already under way; times and
        // frame numbers are therefore compared as differences, not as absolute values.
        h.step();
    }
    Harness h;
};

TEST_F(RoutineTest, FirstStepRunsAtOnce) {
    auto* s = h.add_node("A")->add_component<Script>();
    int n = 0;
    // The body runs inside this call up to its first co_await, which is why the counter is 1
    // without a step.
    s->start_routine(count_frames(&n));
    EXPECT_EQ(n, 1);  // before any frame
    h.step();
    EXPECT_EQ(n, 2);
}

// The wait is stored as a function so that the awaiter is made when the routine starts, not when
// the table is built; a condition based on the current frame needs that. The frame counts follow
// scaled time: at double speed a frame advances 1/30 s, so 0.05 s takes 1.5 frames and resumes in
// the second.
struct WaitCase {
    const char* name;
    std::function<WaitAwaiter()> wait;
    float time_scale;
    int frames_later;  // resumption frame minus the starting frame; -1: never
    bool after_late;   // resumes after late update (end of frame)
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// RoutineTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheRightFrame) {
    const WaitCase& c = GetParam();
    Time::time_scale = c.time_scale;
    bool started = false;
    h.add_node("A")->add_component<Script>(Script::Hooks{
        .update =
            [&](Script& s) {
                // The hook runs in every frame, but a second start would add another pair of lines
                // to the trace.
                if (started) return;
                started = true;
                s.start_routine(wait_once(c.wait()));
            },
        .late_update = [](Script&) { trace().push_back("late@" + std::to_string(Time::frame_count)); },
    });
    // The longest finite wait in the table is 6 frames, so 40 leaves ample room for a paused wait
    // to resume wrongly and be noticed.
    h.step(40);
    ASSERT_FALSE(trace().empty());
    // The start is the first line because update comes before late update; "start@" is 6
    // characters long, and "resume@" below is 7.
    long start = std::stol(trace()[0].substr(6));
    auto resumed = std::find_if(trace().begin(), trace().end(), [](auto& l) { return l.rfind("resume@", 0) == 0; });
    if (c.frames_later < 0) {
        // The streamed value is evaluated only when the check fails, and then the iterator does
        // point at a line.
        EXPECT_EQ(resumed, trace().end()) << *resumed;
        return;
    }
    ASSERT_NE(resumed, trace().end());
    long frame = std::stol(resumed->substr(7));
    EXPECT_EQ(frame - start, c.frames_later);
    auto late = std::find(trace().begin(), trace().end(), "late@" + std::to_string(frame));
    ASSERT_NE(late, trace().end());
    // Both lines carry the same frame number, so their order in the trace is what tells a resume
    // during the frame from one at its end.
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
                                                        // Captured by value when the awaiter is made: a
                                                        // routine started in frame 10 waits for frame 12.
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
    // By now A has counted its start and two frames, 3 in all; B goes on for three more and
    // reaches 6.
    s->stop_routine("A");
    h.step(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
}

TEST_F(RoutineTest, RoutineStartedByNameStopsByThatName) {
    auto* r = h.add_node("A")->add_component<Receiver>();
    EXPECT_TRUE(r->start_routine("Count"));
    // An unknown name is reported by the return value and starts nothing.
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
    // Taken while both routines are alive, so the last check can ask for exactly two fewer, the
    // parent's and the child's.
    std::size_t before = h.engine().routine_count();
    parent->destroy();
    h.step();  // the node goes at the end of this frame
    // The snapshot waits for the frame in which the node goes, since a routine may still take a
    // step during that frame.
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
    // The parent is switched off, not the node that owns the routine, so inactivity inherited from
    // above must end it as well. Switching back on does not revive it: n stays at the start plus
    // one frame.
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
    // Off and on again with no frame between them: the routine has to end in the call itself, as a
    // check made once a frame would miss the change.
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
    // What the routine needs is passed as parameters, which are copied into its frame. Captures
    // would live in the temporary lambda object, which is gone before the routine resumes.
    s->start_routine([](Node* n, int* after) -> Routine {
        co_await next_frame();
        // The call returns and the routine runs on to its next wait; the node goes at the end of
        // the frame, so the line after that wait is never reached.
        n->destroy();
        co_await next_frame();
        ++*after;
    }(node, &after));
    h.step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(after, 0);
}

// --- awaited routines ----------------------------------------------------------------

// A routine as a tree: a leaf waits once, a branch is a routine awaited in place.
struct Step {
    std::function<WaitAwaiter()> wait;  // leaf when set
    std::vector<Step> sub;
};
// Takes the function that makes the wait, not the wait itself, because the nested and the flat run
// each need an awaiter of their own from the same step.
Step leaf(std::function<WaitAwaiter()> w) { return {std::move(w), {}}; }
// The wait stays empty, and an empty std::function tests false; that is how run_steps and flatten
// recognise a branch, even one without any steps.
Step branch(std::vector<Step> sub) { return {{}, std::move(sub)}; }

// Builds lines such as "Nwait@12". The label has to be a single character, since lines_of compares
// and strips just the first.
void mark(const std::string& label, const std::string& what) {
    trace().push_back(label + what + "@" + std::to_string(Time::frame_count));
}

// Awaits a fresh copy of itself for each branch. Only the outermost call writes "end", so a nested
// run and a flat one leave the same number of lines. The steps are held by pointer and must
// outlive the routine.
Routine run_steps(std::string label, const std::vector<Step>* steps, bool outer = true) {
    for (const Step& s : *steps) {
        if (s.wait) {
            mark(label, "wait");
            co_await s.wait();
        } else {
            co_await run_steps(label, &s.sub, false);
        }
    }
    if (outer) mark(label, "end");
}

// Collects the leaves depth first, in the order run_steps would reach them; an empty branch leaves
// nothing behind. A leaf, a branch of two leaves and another leaf become four steps.
void flatten(const std::vector<Step>& steps, std::vector<Step>& out) {
    for (const Step& s : steps)
        if (s.wait)
            out.push_back(s);
        else
            flatten(s.sub, out);
}

// The lines of one label, without it; unlabelled lines (late updates) go to both.
std::vector<std::string> lines_of(char label) {
    // Late lines keep their place among the steps, so comparing two labels also compares on which
    // side of the late update each step ran.
    std::vector<std::string> out;
    for (const auto& l : trace())
        if (l[0] == label)
            out.push_back(l.substr(1));
        else if (l.rfind("late@", 0) == 0)
            out.push_back(l);
    return out;
}

struct NestCase {
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const NestCase& c, std::ostream* os) { *os << c.name; }

class AwaitedRoutineTest : public RoutineTest, public ::testing::WithParamInterface<NestCase> {};

// Awaiting a routine takes exactly the frames its body would take written in place.
TEST_P(AwaitedRoutineTest, KeepsTheFramesOfItsBodyWrittenInPlace) {
    const NestCase& c = GetParam();
    std::vector<Step> flat;
    flatten(c.steps, flat);
    auto* s = h.add_node("A")->add_component<Script>(Script::Hooks{
        .late_update = [](Script&) { trace().push_back("late@" + std::to_string(Time::frame_count)); },
    });
    // Both routines start before the same frame, so equal waits must give equal frame numbers as
    // well as equal order.
    s->start_routine(run_steps("N", &c.steps));
    s->start_routine(run_steps("F", &flat));
    h.step(30);
    std::vector<std::string> nested = lines_of('N'), inplace = lines_of('F');
    EXPECT_EQ(nested, inplace);
    // Two routines stuck at the same wait would also compare equal, so the nested one must be seen
    // to finish.
    EXPECT_NE(std::find_if(nested.begin(), nested.end(), [](auto& l) { return l.rfind("end@", 0) == 0; }),
              nested.end());
}

// At 60 frames a second 0.05 s is 3/60 s, three frames; this gives a wait that spans several.
WaitAwaiter frames3() { return wait_seconds(0.05f); }

// The rows with empty branches check that awaiting a routine that never waits costs no frame. The
// end_of_frame row checks that a wait inside a child keeps its place after the late update.
INSTANTIATE_TEST_SUITE_P(
    Nestings, AwaitedRoutineTest,
    ::testing::Values(
        NestCase{"one_child", {leaf(next_frame), branch({leaf(frames3), leaf(next_frame)}), leaf(frames3)}},
        NestCase{"child_first_and_last", {branch({leaf(next_frame)}), branch({leaf(frames3)})}},
        NestCase{"child_without_waits", {leaf(next_frame), branch({}), leaf(next_frame)}},
        NestCase{"only_empty_children", {branch({}), branch({branch({})})}},
        NestCase{"three_deep", {branch({leaf(next_frame), branch({leaf(frames3), branch({leaf(next_frame)})})})}},
        NestCase{"end_of_frame_inside",
                 {leaf(next_frame), branch({leaf(end_of_frame), leaf(end_of_frame)}), leaf(next_frame)}},
        NestCase{"children_in_a_row", {branch({leaf(frames3)}), branch({leaf(frames3)}), branch({leaf(next_frame)})}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the frames of awaited routines that are still alive.
struct FrameGuard {
    int* alive;
    // Made as a local of a coroutine, the guard lives in its frame, so the count drops when the
    // frame is destroyed, even if the routine was suspended and never reached its end.
    explicit FrameGuard(int* a) : alive(a) { ++*alive; }
    ~FrameGuard() { --*alive; }
};

// Declared ahead because count_deeper and count_inside call each other.
Routine count_inside(int* alive, int* counter, int depth);
// Through a plain function: clang takes a coroutine that awaits itself for endless recursion.
Routine count_deeper(int* alive, int* counter, int depth) { return count_inside(alive, counter, depth - 1); }

Routine count_inside(int* alive, int* counter, int depth) {
    FrameGuard guard(alive);
    // The awaited routine never ends, so an outer level never gets past this line and only the
    // innermost one counts. Depth 2 gives three live frames but a single step of the counter per
    // frame.
    if (depth > 0) co_await count_deeper(alive, counter, depth);
    while (true) {
        ++*counter;
        co_await next_frame();
    }
}

struct StopCase {
    const char* name;
    std::function<void(Harness&, Node*, Script*)> stop;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class AwaitedRoutineStopTest : public ::testing::TestWithParam<StopCase> {};

// However the outer routine ends, the routines it awaits end and their frames go.
TEST_P(AwaitedRoutineStopTest, EndsTheAwaitedRoutinesWithTheOuterOne) {
    // Declared before the harness so that they outlive it: frames still held when it goes write
    // through the alive pointer as they are destroyed.
    int alive = 0, counter = 0;
    Harness h;
    ASSERT_TRUE(h.load_empty_scene()) << h.last_error();
    Node* node = h.add_node("A");
    auto* s = node->add_component<Script>();
    s->start_routine(count_inside(&alive, &counter, 2), "Outer");
    // Starting the outer routine runs straight down to the innermost wait, so all three frames
    // exist before any step.
    EXPECT_EQ(alive, 3);
    h.step(2);
    EXPECT_EQ(counter, 3);
    GetParam().stop(h, node, s);
    h.step();  // a destroyed node goes at the end of this frame
    int after_stop = counter;
    h.step(3);
    EXPECT_EQ(counter, after_stop);
    EXPECT_EQ(alive, 0);
    // The scheduler must have let go of the routine too; a frame count of zero alone would not
    // show that.
    EXPECT_EQ(h.engine().routine_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AwaitedRoutineStopTest,
    ::testing::Values(StopCase{"by_name", [](Harness&, Node*, Script* s) { s->stop_routine("Outer"); }},
                      StopCase{"all_of_owner", [](Harness&, Node*, Script* s) { s->stop_all_routines(); }},
                      StopCase{"node_destroyed", [](Harness&, Node* n, Script*) { n->destroy(); }},
                      StopCase{"node_deactivated", [](Harness&, Node* n, Script*) { n->set_active(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AwaitedRoutineFreeTest, FramesGoWhenStoppedAndWhenTheEngineGoes) {
    int alive = 0, counter = 0;
    {
        // The inner scope destroys the harness while "Running" is still suspended. Two routines of
        // depth 1 make four frames: stopping one leaves 2, and the end of the engine must free
        // those.
        Harness h;
        ASSERT_TRUE(h.load_empty_scene());
        auto* s = h.add_node("A")->add_component<Script>();
        s->start_routine(count_inside(&alive, &counter, 1), "Stopped");
        s->start_routine(count_inside(&alive, &counter, 1), "Running");
        h.step();
        s->stop_routine("Stopped");
        h.step();  // freed at the flush point of this pass
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, FailureInAnAwaitedRoutineEndsTheOuterOne) {
    auto* s = h.add_node("A")->add_component<Script>();
    int after = 0;
    s->start_routine([](int* after) -> Routine {
        // The exception leaves the inner routine at the point where the outer one awaits it. The
        // outer one does not catch it, so it ends there, its next line is skipped and the message
        // goes to the log.
        co_await []() -> Routine {
            co_await next_frame();
            throw std::runtime_error("drawer stuck");
        }();
        ++*after;
    }(&after));
    h.step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(h.engine().routine_count(), 0u);
    const auto& log = Log::lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "routine failed: drawer stuck"), log.end());
}

TEST_F(RoutineTest, AwaitedRoutineMayStopTheOuterOne) {
    auto* s = h.add_node("A")->add_component<Script>();
    int inner_rest = 0, outer_rest = 0;
    s->start_routine(
        [](Script* s, int* inner_rest, int* outer_rest) -> Routine {
            // The inner routine stops the one that is waiting for it. It finishes the step it is
            // in, so inner_rest reaches 1, but neither routine is resumed after that.
            co_await [](Script* s, int* inner_rest) -> Routine {
                co_await next_frame();
                s->stop_routine("Outer");
                ++*inner_rest;  // the rest of this step still runs
                co_await next_frame();
                ++*inner_rest;
            }(s, inner_rest);
            ++*outer_rest;
        }(s, &inner_rest, &outer_rest),
        "Outer");
    h.step(4);
    EXPECT_EQ(inner_rest, 1);
    EXPECT_EQ(outer_rest, 0);
    EXPECT_EQ(h.engine().routine_count(), 0u);
}

TEST_F(RoutineTest, AwaitingAStoredRoutineTwiceRunsItOnce) {
    auto* s = h.add_node("A")->add_component<Script>();
    int runs = 0, after = 0;
    s->start_routine([](int* runs, int* after) -> Routine {
        // Kept in a variable so that the same routine can be awaited twice. The second await finds
        // it finished and must neither run the body again nor hang, and the same goes for awaiting
        // an empty Routine.
        Routine once = [](int* runs) -> Routine {
            ++*runs;
            co_await next_frame();
        }(runs);
        co_await once;
        co_await once;
        co_await Routine{};
        ++*after;
    }(&runs, &after));
    h.step(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(after, 1);
}

// Each hand-over between awaiting and awaited routines returns to the scheduler
// first, so a loop of awaited routines that end at once does not pile frames on
// the stack (without tail calls it would, and overflow).
TEST_F(RoutineTest, AwaitedRoutinesEndingAtOnceKeepTheStackFlat) {
    auto* s = h.add_node("A")->add_component<Script>();
    long ran = 0;
    bool after = false;
    s->start_routine([](long* ran, bool* after) -> Routine {
        for (int i = 0; i < 300000; ++i) co_await [](long* ran) -> Routine {
                ++*ran;
                co_return;
            }(ran);
        co_await next_frame();
        *after = true;
    }(&ran, &after));
    // None of the awaited routines waits, so the whole loop completes inside start_routine, before
    // a frame is stepped.
    EXPECT_EQ(ran, 300000);
    h.step();
    EXPECT_TRUE(after);
}

// --- invoke and repeating calls ----------------------------------------------------

class Ticker : public Component {
public:
    std::vector<double> times;
    void Tick() { times.push_back(Time::time); }
    const MessageTableBase* messages() const override {
        // Maps the text "Tick" to the method, which lets invoke call it by name. The table is
        // static because its address is returned and has to stay valid after the call.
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

// With frames of 0.1 s and a rate of 0.25 s, calls fall due at 0.25, 0.5, 0.75 and 1.0 and are
// made at 0.3, 0.5, 0.8 and 1.0. Counting each interval from the previous call would drift to
// later frames.
TEST_P(InvokeTest, CallsInTheFirstFrameThatReachesEachTime) {
    const InvokeCase& c = GetParam();
    h.dt = c.dt;
    auto* t = h.add_node("A")->add_component<Ticker>();
    // The fixture has already stepped a frame, so the clock is not at zero and times are measured
    // from here.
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
    // Calls fall due at 0.1, 0.2 and 0.3 s, so three fit; stopping between two due times keeps
    // rounding from changing the count.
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
    // Without a name it drops every pending invoke of the component but leaves routines begun with
    // start_routine alone.
    t->cancel_invoke();
    h.step_seconds(0.5f);
    EXPECT_TRUE(t->times.empty());
    // Half a second is about 30 frames; the loose bound only has to show that the counter kept
    // running.
    EXPECT_GT(n, 10);
}

TEST_F(RoutineTest, InvokeEndsWithItsNode) {
    Node* node = h.add_node("A");
    auto* t = node->add_component<Ticker>();
    t->invoke("Tick", 0.1f, 0.1f);
    // Destroyed before the first call is due, so no tick may happen and the pending invoke must
    // not stay behind in the scheduler.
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
        // The routine ends itself along with the others, but only from its next wait on, so after
        // stops at 1. The other routine was started first and takes its step in this frame before
        // the stop, which makes its count 2.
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
