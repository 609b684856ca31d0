#pragma once
// The built-in player behind --autoplay. It solves the room only through the
// input routing, with the touches a child would make: each fitting tool dragged
// onto each dirty item, each loose item onto its end anchor, each piece of
// rubbish into the trash, a tap on each item that changes. It waits like a
// patient child: until play runs, no action or cleaning is busy and no tool is
// out, then a short pause before the next gesture.
//
// In a room that starts with the tutorial it follows the tutorial first: it
// waits for each demonstration, makes the gesture shown, presses the hint when
// the hand points at it and, once the tutorial is over, prints
//   tutorial: done in S s
// (S game seconds from the room start). Then it solves the room.
//
// With taps on (--autoplay taps) every drag is made as two taps instead: the
// thing, then its place (tap, then tap).
//
// At the end (all tasks done and the room's end reached, the time out, no
// gesture left or the safety cap of game time) it prints one line to standard
// output:
//   autoplay: room N tasks D/T time-left M:SS gestures G refused R
// and finished() turns true; exit_code() is 0 when every task was done, else 1.
//
//   tidy::AutoPlayer::attach(engine);   // after the first scene is loaded
//   ... step frames until tidy::AutoPlayer::finished() ...
//   return tidy::AutoPlayer::exit_code();
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"

namespace tidy {

class Item;

class AutoPlayer : public engine::Component {
public:
    // Adds the player on a new root node that survives scene switches.
    static engine::Node* attach(engine::Engine& e);
    static bool finished() { return finished_; }
    static int exit_code() { return exit_code_; }
    static const std::string& summary() { return summary_; }              // the printed line
    static const std::string& tutorial_line() { return tutorial_line_; }  // "" when no tutorial ended
    static void ResetForTests();
    // Every drag as two taps from the next attach on (kept across rooms).
    static void SetByTaps(bool on) { byTaps_ = on; }
    static bool ByTaps() { return byTaps_; }

    float gestureSeconds = 0.4f;       // a drag's duration
    float pauseSeconds = 0.3f;         // between gestures
    double capSeconds = 1200;          // game time before giving up
    double stuckSeconds = 15;          // no gesture possible for this long: give up
    double tutorialStuckSeconds = 40;  // the tutorial's step unchanged this long: leave it
    bool printSummary = true;

    int gestures = 0;

    void start() override;
    std::string_view type_name() const override { return "AutoPlayer"; }

private:
    struct Gesture {
        engine::Vec2 press;                // screen
        engine::Vec2 release;              // screen
        std::optional<engine::Vec2> jump;  // first move (drags only), screen
        std::optional<engine::Vec2> then;  // the second tap (tap, then tap), screen
        std::uint64_t subject = 0;         // node id of the item or tool
    };
    engine::Routine Play();
    engine::Routine FollowTutorial();
    engine::Routine Perform(Gesture g);
    bool PlanTutorial(Gesture& g);
    bool Idle() const;
    bool Plan(Gesture& g);
    bool PlanItem(Item& item, Gesture& g);
    bool PlanDrag(engine::Node* subject, engine::Vec3 target, Gesture& g) const;
    std::optional<engine::Vec2> PressPoint(engine::Node* subject) const;
    std::optional<engine::Vec2> PlacePoint(engine::Node* subject, engine::Vec3 target) const;
    void Finish();

    double began_ = 0;
    double roomBegan_ = 0;
    int refusedBase_ = 0;
    std::vector<std::pair<std::uint64_t, int>> attempts_;

    static inline bool finished_ = false;
    static inline int exit_code_ = 1;
    static inline std::string summary_;
    static inline std::string tutorial_line_;
    static inline bool byTaps_ = false;
};

}  // namespace tidy
