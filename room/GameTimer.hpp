#pragma once
// The room's countdown on the main camera's object: ticks once a second, shows
// the time left as M:SS, blinks and plays the countdown sound in the last ten
// seconds, and raises "OutOfTime" on its own node at zero. With the grown-ups'
// clock off it counts nothing down and never runs out: the clock face shows a
// sun (sunFace), and the seconds played are still counted for the win pop-up.
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace engine {
class Animator;
}

namespace tidy {

class GameTimer : public engine::Component {
public:
    engine::Ref<engine::Text> txtTimeLeft;
    // The node with the blink animator; when unset, txtTimeLeft's node or its parent.
    engine::NodeRef animTimer;
    engine::Animator* animTimeLeft = nullptr;
    bool bTestWatchVideo3Sec = false;
    engine::Ref<engine::Text> completedtext;
    engine::Sprite sunFace;  // the timer panel's picture while the clock is off
    int secondsPlayed = 0;   // ticks while play ran

    void start() override;
    void TimerTick();
    void StopTimer();

    // "4:45", "0:09": minutes without leading zeros, seconds in two digits.
    static std::string FormatTime(int seconds);
    // " 01:25": the completion text, minutes and seconds in two digits.
    static std::string FormatCompleted(int seconds);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "GameTimer"; }

private:
    void ShowTime();
    void SetBlink(bool on);
    void ShowSun();
};

}  // namespace tidy
