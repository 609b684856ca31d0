// The grown-ups' gate on the home screen: a sum to read and add, its digits
// shuffled at every try, a lock after two wrong answers, and the odds of a
// child who taps at random.
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/ParentGate.hpp"
#include "devtools/StateReport.hpp"
#include "engine/Engine.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"

namespace {

using tidy::ParentGate;

constexpr const char* kUrl = "https://games.example/tidy";

class ParentGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        tidy::reset_class_state();
        h = std::make_unique<engine::Harness>();
        ASSERT_TRUE(h->load_scene("Home")) << h->last_error();
        h->step();
        engine::Node* n = engine::find_path_any(h->find("Canvas"), "PopUps/PopUpGate");
        ASSERT_NE(n, nullptr);
        gate = n->get_component<ParentGate>();
        ASSERT_NE(gate, nullptr);
    }
    void TearDown() override {
        h.reset();
        tidy::reset_class_state();
    }
    void ask() {
        gate->Ask(kUrl);
        h->step_seconds(0.5f);  // open
    }
    std::string key(int button) { return "Canvas/PopUps/PopUpGate/Keypad/Key" + std::to_string(button); }
    void type(const std::string& digits) {
        for (char d : digits) ASSERT_TRUE(h->tap(key(gate->ButtonFor(d - '0'))));
    }
    engine::Node* part(const std::string& path) { return engine::find_path_any(gate->node(), path); }
    bool open() { return gate->node()->active_self(); }
    std::size_t opened() const { return h->platform().recording_device().opened_urls.size(); }
    std::string question() { return h->get<engine::Text>("Canvas/PopUps/PopUpGate/Question")->text; }
    std::unique_ptr<engine::Harness> h;
    ParentGate* gate = nullptr;
};

TEST(ParentGateWords, NumbersAreWrittenAsGrownUpsReadThem) {
    const std::map<int, std::string> cases = {{0, "zero"},       {7, "seven"},    {13, "thirteen"},    {20, "twenty"},
                                              {46, "forty-six"}, {70, "seventy"}, {99, "ninety-nine"}, {100, "100"}};
    for (const auto& [n, word] : cases) EXPECT_EQ(ParentGate::NumberWord(n), word) << n;
}

// The task needs reading (the numbers are words, no digit in sight) and adding.
TEST_F(ParentGateTest, AsksASumInWordsAndTakesOnlyItsAnswer) {
    for (int i = 0; i < 20; ++i) {
        ask();
        const std::string q = question();
        EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q;
        EXPECT_NE(q.find(" plus "), std::string::npos) << q;
        EXPECT_GE(gate->answer(), 101);
        EXPECT_LE(gate->answer(), 189);
        type(std::to_string(gate->answer()));
        EXPECT_FALSE(open() && gate->Locked());
        h->step_seconds(0.5f);
    }
    EXPECT_EQ(opened(), 20u);
    EXPECT_EQ(h->platform().recording_device().opened_urls.back(), kUrl);
}

// Where the answer's digits sit changes at every opening and every try, so a
// child cannot learn a place to tap; the sums change too.
TEST_F(ParentGateTest, TheDigitsChangePlacesAtEveryOpening) {
    std::set<std::string> layouts, sums;
    std::set<int> first_digit_places;
    for (int i = 0; i < 30; ++i) {
        ask();
        std::string layout;
        for (int k : gate->keys()) layout += static_cast<char>('0' + k);
        layouts.insert(layout);
        sums.insert(question());
        first_digit_places.insert(gate->ButtonFor(gate->answer() / 100));
        ASSERT_TRUE(h->tap("Canvas/PopUps/PopUpGate/BtnClose"));
        h->step_seconds(0.5f);
    }
    EXPECT_EQ(layouts.size(), 30u);
    EXPECT_GE(sums.size(), 25u);
    EXPECT_GE(first_digit_places.size(), 8u);
    EXPECT_EQ(opened(), 0u);
}

// Two launches of the game ask their first question differently: another
// seed, or the gate asked a moment later.
TEST_F(ParentGateTest, DifferentSeedsAskDifferently) {
    std::set<int> answers;
    for (std::uint64_t seed : {11u, 12u, 13u, 14u, 15u}) {
        h->engine().random().seed(seed);
        ask();
        answers.insert(gate->answer());
        gate->Close();
        h->step_seconds(0.5f);
    }
    EXPECT_GE(answers.size(), 4u);
}

TEST_F(ParentGateTest, TwoWrongAnswersLockItEvenAcrossOpenings) {
    ask();
    type(std::to_string(gate->answer() == 189 ? 188 : gate->answer() + 1));
    EXPECT_FALSE(gate->Locked());
    EXPECT_TRUE(open()) << "one wrong answer asks again";
    ASSERT_TRUE(h->tap("Canvas/PopUps/PopUpGate/BtnClose"));  // closing does not forget it
    h->step_seconds(0.5f);
    ask();
    type(std::to_string(gate->answer() == 189 ? 188 : gate->answer() + 1));
    EXPECT_TRUE(gate->Locked());
    EXPECT_FALSE(part("Keypad")->active_self());
    EXPECT_EQ(question(), "Please wait a little, then try again.");
    ASSERT_TRUE(h->tap("Canvas/PopUps/PopUpGate/BtnClose"));
    h->step_seconds(0.5f);
    ask();  // reopened while locked: still locked, the right answer does nothing
    EXPECT_TRUE(gate->Locked());
    for (int b = 1; b <= ParentGate::kKeys; ++b) gate->Pick(b);
    EXPECT_EQ(opened(), 0u);
    h->step_seconds(static_cast<float>(ParentGate::kLockSeconds) + 0.5f);
    EXPECT_FALSE(gate->Locked());
    EXPECT_TRUE(part("Keypad")->active_self()) << "a fresh sum once the lock ends";
    type(std::to_string(gate->answer()));
    EXPECT_EQ(opened(), 1u);
}

// A child who cannot read taps the gate's buttons at random (its ten keys and
// its close button alike) until it closes, locks or opens. Each attempt starts
// with no lock left from the one before: the worst case for the gate.
TEST_F(ParentGateTest, RandomTapsPassAtMostOnceInAHundredAttempts) {
    constexpr int kAttempts = 10000;
    h->engine().random().seed(2027);
    std::mt19937 child(20);
    std::vector<engine::Button*> buttons;
    for (int b = 1; b <= ParentGate::kKeys; ++b)
        buttons.push_back(part("Keypad/Key" + std::to_string(b))->get_component<engine::Button>());
    buttons.push_back(part("BtnClose")->get_component<engine::Button>());
    for (auto* b : buttons) ASSERT_NE(b, nullptr);
    int taps = 0;
    for (int a = 0; a < kAttempts; ++a) {
        ParentGate::LockedUntil = 0;
        ParentGate::WrongTries = 0;
        gate->Ask(kUrl);
        while (gate->Asking() && !gate->Locked()) {
            buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(child)]->click();
            ++taps;
        }
        h->step();
    }
    const double rate = static_cast<double>(opened()) / kAttempts;
    std::printf("grown-ups' gate, random taps: %zu passes in %d attempts (%.2f%%), %d taps\n", opened(), kAttempts,
                100.0 * rate, taps);
    EXPECT_LE(rate, 0.01);
}

}  // namespace
