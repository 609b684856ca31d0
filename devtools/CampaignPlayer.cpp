#include "devtools/CampaignPlayer.hpp"

#include <cstdio>
#include <functional>

#include "common/MenuManager.hpp"
#include "devtools/AutoPlayer.hpp"
#include "engine/ClassState.hpp"
#include "engine/Log.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"
#include "room/RoomScene.hpp"
#include "screens/MapScene.hpp"

namespace tidy {
namespace {

const bool class_state_registered = engine::register_class_state("CampaignPlayer", &CampaignPlayer::ResetForTests);

constexpr int kRooms = 8;

}  // namespace

std::string CampaignPlayer::scene() const {
    auto* e = try_engine();
    return e ? e->scenes().current_name() : std::string();
}

// The node when it is shown and its button can be pressed now.
engine::Node* CampaignPlayer::pressable(const std::string& path) const {
    auto* e = try_engine();
    engine::Node* n = e ? e->find(path) : nullptr;
    if (!n || !n->active_in_hierarchy()) return nullptr;
    if (auto* b = n->get_component<engine::Button>(); b && !b->interactable) return nullptr;
    return n;
}

// Nothing in the way: no pop-up opening or closing holds the screen's blocker.
bool CampaignPlayer::screen_free() const {
    auto* e = try_engine();
    engine::Node* block = e ? e->find("Canvas/BlockAll") : nullptr;
    auto* b = block ? block->get_component<engine::InputBlocker>() : nullptr;
    return !b || !b->blocking;
}

void CampaignPlayer::ResetForTests() {
    finished_ = false;
    exit_code_ = 1;
    summary_.clear();
}

engine::Node* CampaignPlayer::attach(engine::Engine& e) {
    ResetForTests();
    engine::Node* n = e.scenes().survivors().create_root("CampaignPlayer");
    n->dont_destroy_on_load();
    n->add_component<CampaignPlayer>();
    return n;
}

void CampaignPlayer::start() {
    if (auto* e = try_engine()) listener_ = e->scenes().add_load_listener([this](const std::string&) { ++loads_; });
    start_routine(Play(), names::Play);
}

void CampaignPlayer::on_destroy() {
    if (auto* e = try_engine(); e && listener_) e->scenes().remove_load_listener(listener_);
}

void CampaignPlayer::update() {
    // Whatever a step waits on, a stall ends the run with a line that says where.
    if (finished_ || maxFrames <= 0 || ++frames_ <= maxFrames) return;
    stop_routine(names::Play);
    Finish("stalled: no end after " + std::to_string(maxFrames) + " frames, waiting for " + step_);
}

// A child's waits run on the wall clock, not on game time: game time stands
// while an ad covers the game, and the child must still find its close button.
engine::Routine CampaignPlayer::Play() {
    std::string failure;
    // Waits (up to stepSeconds) until ready() holds; step_ names it meanwhile.
    auto until = [this](std::string what, std::function<bool()> ready, double seconds = 0) {
        step_ = std::move(what);
        const double give_up = engine::Time::unscaled_time + (seconds > 0 ? seconds : stepSeconds);
        return engine::wait_until([ready, give_up] { return ready() || engine::Time::unscaled_time >= give_up; });
    };
    auto pause = [this](std::string what, float seconds) {
        step_ = std::move(what);
        return engine::wait_unscaled_seconds(seconds);
    };
    // A tap on a node the way a finger makes it: down on one frame, up on the next.
    auto tap = [this](engine::Node* n) {
        auto* e = try_engine();
        engine::Camera* cam = engine::Camera::main();
        if (!e || !cam || !n) return;
        engine::Vec2 at = cam->world_to_screen(n->world_position().xy());
        e->input().pointer_event(0, engine::PointerPhase::Down, at);
        e->input().pointer_event(0, engine::PointerPhase::Up, at);
    };

    // Splash, then the home screen.
    {
        auto w = until("the home screen", [this] { return scene() == "Home"; });
        co_await w;
    }
    while (roomsWon < kRooms && failure.empty()) {
        if (engine::Time::unscaled_time > capSeconds) {
            failure = "out of time";
            break;
        }
        if (scene() == "Home") {
            co_await pause("a reward panel or a prompt on Home", 1.0f);
            if (engine::Node* collect = pressable("DailyReward/AnimationHolder/Body/BtnCollect")) {
                if (engine::Node* panel = try_engine()->find("DailyReward"); panel && panel->local_position.y < 5) {
                    tap(collect);
                    co_await pause("the daily reward to count up", 2.5f);
                }
            }
            if (engine::Node* no = pressable("Canvas/PopUps/PopUpRate/AnimationHolder/Body/BtnNoThanks")) {
                tap(no);
                co_await pause("the rate prompt to close", 0.8f);
            }
            {
                auto w = until("the play button on Home",
                               [this] { return screen_free() && pressable("Canvas/BtnPlay"); });
                co_await w;
            }
            tap(pressable("Canvas/BtnPlay"));
            {
                auto w = until("the map after play", [this] { return scene() == "Map"; });
                co_await w;
            }
            if (scene() != "Map") {
                failure = "the play button did not lead to the map";
                break;
            }
        }
        if (scene() == "Map") {
            co_await pause("the map to settle", 0.5f);
            const int next = MapScene::OpenRooms(settings());
            const std::string button = "Canvas/MapPanel/Level" + std::to_string(next);
            {
                auto w = until(button, [this, button] { return screen_free() && pressable(button); });
                co_await w;
            }
            tap(pressable(button));
        }
        // The room: wait for it, solve it, then the way on.
        {
            auto w = until("a room with no ad over it", [this] {
                return scene() == "Room" && RoomScene::_instance && !pressable("LocalAds/AdPanel");
            });
            co_await w;
        }
        if (scene() != "Room") {
            failure = "no room after the map";
            break;
        }
        const int room = RoomScene::selectedRoom;
        engine::NodeRef solver(AutoPlayer::attach(*try_engine()));
        {
            auto w = until(
                "the room player in room " + std::to_string(room), [] { return AutoPlayer::finished(); }, roomSeconds);
            co_await w;
        }
        const bool won = AutoPlayer::finished() && AutoPlayer::exit_code() == 0;
        if (engine::Node* s = solver.get()) s->destroy();
        if (!won) {
            failure = "room " + std::to_string(room) + " was not won";
            break;
        }
        ++roomsWon;
        if (room >= kRooms) break;
        const std::string next_button = "Canvas/PopUps/PopUpLevelCompleted/BtnNextLevel";
        {
            auto w = until(next_button, [this, next_button] { return screen_free() && pressable(next_button); });
            co_await w;
        }
        engine::Node* next = pressable(next_button);
        if (!next) {
            failure = "no next-room button after room " + std::to_string(room);
            break;
        }
        const int loads_before = loads_;
        tap(next);
        {
            auto w = until("room " + std::to_string(room + 1) + " to load", [this, loads_before] {
                return loads_ > loads_before && scene() == "Room" && RoomScene::_instance;
            });
            co_await w;
        }
        // An ad may come first; a child waits for its close button and taps it.
        co_await pause("an ad over room " + std::to_string(room + 1), 0.5f);
        if (pressable("LocalAds/AdPanel")) {
            {
                auto w = until("the ad's close button",
                               [this] { return pressable("LocalAds/AdPanel/BtnClose") != nullptr; });
                co_await w;
            }
            tap(pressable("LocalAds/AdPanel/BtnClose"));
            {
                auto w = until("the ad to close", [this] { return !pressable("LocalAds/AdPanel"); });
                co_await w;
            }
        }
    }
    Finish(failure);
}

void CampaignPlayer::Finish(const std::string& why) {
    if (!why.empty()) engine::Log::line("campaign: stopped: " + why);
    char line[96];
    std::snprintf(line, sizeof line, "campaign: rooms %d/%d time %.1f s", roomsWon, kRooms, engine::Time::time);
    summary_ = line;
    if (printSummary) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    engine::Log::line(line);
    exit_code_ = roomsWon == kRooms ? 0 : 1;
    finished_ = true;
}

}  // namespace tidy
