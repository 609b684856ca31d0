#pragma once
// The grown-ups' gate in front of anything that leaves the game (a store page,
// the more-games page, an ad's page). A sum written in words ("seventy plus
// forty-six") is answered by typing its three digits on a keypad whose digits
// change places at every try: a reader who adds passes at once; a child who
// cannot read yet, tapping at random, almost never does (a three-digit answer
// is one chance in a thousand a try). Two wrong tries lock the gate for a
// short while, across openings. Passing opens the address; closing, a wrong
// answer or the lock open nothing.
#include <array>
#include <cstdint>
#include <random>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/FBAds.hpp"
#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class MenuManager;

class ParentGate : public engine::Component, public AdClickGate {
public:
    static constexpr int kKeys = 10;
    static constexpr int kTries = 2;              // wrong answers before the lock
    static constexpr double kLockSeconds = 30.0;  // of the game's running time
    // When the lock ends, in unscaled seconds since start; 0: not locked.
    static inline double LockedUntil = 0;
    static inline int WrongTries = 0;  // since the last lock or pass, across openings

    engine::Ref<engine::Text> question;              // the sum in words, or the lock's word
    engine::Ref<engine::Text> entry;                 // the digits typed so far
    std::vector<engine::Ref<engine::Text>> choices;  // labels of the keypad's buttons
    engine::NodeRef keypad;                          // hidden while locked
    engine::Ref<MenuManager> menuManager;

    // Shows the gate in front of url.
    void Ask(const std::string& url);
    // Shows the gate in front of something of the game's own (the grown-ups'
    // settings): passing calls passed; note replaces the line under the keypad.
    void AskFor(std::function<void()> passed, const std::string& note);
    void Pick(int choice);  // 1-based keypad button
    void Close();
    void update() override;
    void start() override;  // the gate an ad's card leads to, while this screen lasts
    void on_destroy() override;
    // A touch on an ad's card: the gate, in front of the more-games page.
    void AskForAd() override;

    bool Locked() const;
    bool Asking() const { return asking_; }  // from Ask until it closes or passes
    int answer() const { return answer_; }
    const std::array<int, kKeys>& keys() const { return keys_; }
    const std::string& typed() const { return typed_; }
    int ButtonFor(int digit) const;        // 1-based button showing digit, 0 if none
    static std::string NumberWord(int n);  // 0 to 99, as written: "forty-six"
    // Each opening's numbers: from the engine's random numbers and the time of the
    // asking, so a replay asks alike and two launches do not.
    void Reseed();

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "ParentGate"; }
    static void ResetForTests();

private:
    void NewQuestion();
    void ShowLock();
    std::string url_;
    std::function<void()> passed_;
    std::string usualNote_;
    int answer_ = 0;
    bool showingLock_ = false;
    bool asking_ = false;
    std::string typed_;
    std::array<int, kKeys> keys_{};
};

}  // namespace tidy
