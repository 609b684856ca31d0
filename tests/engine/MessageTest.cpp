// Messages by name: who receives them, with which argument, and when they drop.
#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;
using enginetest::Probe;
using enginetest::Receiver;

namespace {

// Sends messages by name to nodes in an empty headless scene and checks the calls the receivers
// recorded, the boolean that comes back and what later frames add. A table of cases covers how the
// argument reaches a handler, and the other tests cover drops, destruction, routines and
// broadcasts. Each test has its own harness, so call lists never carry over from one test to the
// next.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.load_empty_scene()) << h.last_error(); }
    Harness h;
};

struct ArgCase {
    const char* name;
    const char* method;
    MsgArg arg;
    std::vector<std::string> expected;
};
void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class MessageArgTest : public MessageTest, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(MessageArgTest, ReachesEveryComponentWithTheMethod) {
    const auto& c = GetParam();
    Node* n = h.add_node("Target");
    auto* first = n->add_component<Receiver>();
    n->add_component<Probe>();  // has no methods
    // Added after the Probe, so a call recorded here proves that delivery goes on past a component
    // that has no method table.
    auto* second = n->add_component<Receiver>();
    // True means that a component has the method, not that it ran: in "wrong_kind_is_not_called"
    // the text can't become a vector, so nothing is recorded, yet the result is still true.
    EXPECT_TRUE(n->send_message(c.method, c.arg));
    EXPECT_EQ(first->calls, c.expected);
    EXPECT_EQ(second->calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Args, MessageArgTest,
    ::testing::Values(ArgCase{"none", "Ping", {}, {"Ping"}}, ArgCase{"int", "TakeInt", 7, {"int:7"}},
                      ArgCase{"float", "TakeFloat", 2.5f, {"float:2.500000"}},
                      ArgCase{"int_as_float", "TakeFloat", 3, {"float:3.000000"}},
                      ArgCase{"text", "TakeText", std::string("Room3"), {"text:Room3"}},
                      ArgCase{"vec3", "TakeVec", Vec3{1, -2, 0.5f}, {"vec:1.000000,-2.000000,0.500000"}},
                      ArgCase{"missing_arg_is_default", "TakeInt", {}, {"int:0"}},
                      ArgCase{"wrong_kind_is_not_called", "TakeVec", std::string("x"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageTest, UnknownMethodIsDroppedSilently) {
    Node* n = h.add_node("Target");
    auto* r = n->add_component<Receiver>();
    Node* plain = h.add_node("Plain");
    // Taken after the nodes are set up, so the comparison below sees only lines that the two
    // failed sends would add.
    std::size_t lines = h.log().size();
    EXPECT_FALSE(n->send_message("NoSuchMethod"));
    EXPECT_FALSE(plain->send_message("Ping"));
    EXPECT_TRUE(r->calls.empty());
    EXPECT_EQ(h.log().size(), lines);
}

TEST_F(MessageTest, NodeDestroyedThisFrameTakesNothing) {
    Node* n = h.add_node("Target");
    auto* r = n->add_component<Receiver>();
    NodeRef ref(n);
    n->destroy();
    // The pointer may still be used here, because the node is only marked until the step below
    // removes it.
    EXPECT_FALSE(n->send_message("Ping"));
    EXPECT_TRUE(r->calls.empty());
    h.step();
    EXPECT_FALSE(ref);
}

TEST_F(MessageTest, HandlerThatDestroysItsNodeStopsTheRest) {
    struct Destroyer : Component {
        void Ping() { node()->destroy(); }
        const MessageTableBase* messages() const override {
            // Static because messages() hands out its address, which must stay valid after the
            // call returns.
            static const auto t = MessageTable<Destroyer>().on("Ping", &Destroyer::Ping);
            return &t;
        }
    };
    Node* n = h.add_node("Target");
    n->add_component<Destroyer>();
    auto* r = n->add_component<Receiver>();
    // True because the Destroyer took the message, although the Receiver added after it gets
    // nothing.
    EXPECT_TRUE(n->send_message("Ping"));
    EXPECT_TRUE(r->calls.empty());
}

TEST_F(MessageTest, RoutineMethodStartsARoutine) {
    Node* n = h.add_node("Target");
    auto* r = n->add_component<Receiver>();
    n->send_message("Count");
    // The routine runs up to its first wait inside send_message, so the first entry is there
    // before any step.
    EXPECT_EQ(r->calls, std::vector<std::string>{"count:0"});
    h.step(2);
    // One entry from the send and one from each of the two steps make 3.
    EXPECT_EQ(r->calls.size(), 3u);
    r->stop_routine("Count");  // a routine started by message carries its name
    h.step(2);
    EXPECT_EQ(r->calls.size(), 3u);
}

TEST_F(MessageTest, BroadcastReachesActiveDescendants) {
    Node* root = h.add_node("Root");
    auto* a = h.add_node("A", root)->add_component<Receiver>();
    Node* hidden = h.add_node("Hidden", root);
    // This node is never switched off itself; its inactive parent is what keeps the broadcast
    // away.
    auto* b = h.add_node("B", hidden)->add_component<Receiver>();
    hidden->set_active(false);
    root->broadcast_message(intern("Ping"));
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_TRUE(b->calls.empty());
}

}  // namespace
