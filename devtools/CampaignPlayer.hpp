#pragma once
// --autoplay without --room: plays the whole game from the splash with the taps
// a child would make. Play on the home screen, the next room on the map, the
// room solved by the built-in room player, the next-room button of the
// level-completed pop-up (and the close button of the ad that may follow), and
// so on to the win pop-up of room 8. A daily reward is collected and a rate
// prompt declined on the way. Prints each room's line, then
//   campaign: rooms W/8 time G s
// with G the game seconds since launch; exit_code() is 0 when all eight were won.
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"

namespace tidy {

class CampaignPlayer : public engine::Component {
public:
    static engine::Node* attach(engine::Engine& e);
    static bool finished() { return finished_; }
    static int exit_code() { return exit_code_; }
    static const std::string& summary() { return summary_; }
    static void ResetForTests();

    // Bounds in unscaled seconds (game time stands under an ad) and in frames,
    // so a run that stalls ends with a line naming the step it stalled at.
    double capSeconds = 3 * 3600;  // the whole campaign
    double stepSeconds = 60;       // one step (a screen to appear, a button to tap)
    double roomSeconds = 1300;     // the room player (its own cap is 1200 s of game time)
    long maxFrames = 120000;       // the whole run (it takes about 28,000); 0: no bound
    bool printSummary = true;
    int roomsWon = 0;

    void start() override;
    void update() override;
    void on_destroy() override;
    std::string_view type_name() const override { return "CampaignPlayer"; }

private:
    engine::Routine Play();
    std::string scene() const;
    // The node when it is shown and its button can be pressed now.
    engine::Node* pressable(const std::string& path) const;
    // Nothing in the way: no pop-up opening or closing holds the screen's blocker.
    bool screen_free() const;
    void Finish(const std::string& why);
    int loads_ = 0;  // scene loads seen, so a reloaded room is told from the last one
    int listener_ = 0;
    long frames_ = 0;
    std::string step_;  // what the run waits for now

    static inline bool finished_ = false;
    static inline int exit_code_ = 1;
    static inline std::string summary_;
};

}  // namespace tidy
