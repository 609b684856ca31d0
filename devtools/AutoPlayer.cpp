/*
 * Plays a room by sending pointer events, and reports how far it got. start launches Play, which
 * waits for a room, follows the tutorial if it is on, and then repeats one cycle: wait until
 * nothing is in motion, plan one gesture, count the attempt, perform it. The planning methods read
 * the scene and fill a Gesture; Perform alone sends input. As the scene can change at each
 * co_await, a plan is made just before its use and never kept for a later round. Finish turns the
 * outcome into a summary line and an exit code.
 */
#include "devtools/AutoPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "common/catalogue/ItemData.hpp"
#include "engine/ClassState.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"
#include "room/CleaningTool.hpp"
#include "room/GameTimer.hpp"
#include "room/Item.hpp"
#include "room/Lifted.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"

namespace tidy {
namespace {

constexpr int kMaxAttempts = 3;  // per item or tool target, before it is left alone

// Inactive roots are skipped, and components that are going away are dropped at the end, so
// callers can use node() without a test. Collect again after a co_await, since nodes may be
// destroyed in between.
template <class T>
std::vector<T*> all_live(const engine::Engine& e) {
    std::vector<T*> out;
    e.for_each_root([&](engine::Node& r) {
        if (r.active_self()) r.get_components_in_children(out);
    });
    std::erase_if(out, [](T* c) { return c->destroyed() || !c->node() || c->node()->destroying(); });
    return out;
}

// A hit on a descendant counts as a hit on the subject; a null hit gives false.
bool is_within(const engine::Node* hit, const engine::Node* subject) {
    for (const engine::Node* n = hit; n; n = n->parent())
        if (n == subject) return true;
    return false;
}

// A total of 0 means no task is known yet; without the first test, 0 of 0 would read as a finished
// room.
bool all_done() { return GameData::TotalTasks > 0 && GameData::CompletedTasks >= GameData::TotalTasks; }

// The list is read in two ways. For eraseSprite each named part must be found as a child of the
// item; for other actions it must be in ContainingItemsList. That search includes the ';', so
// "Cup" looks for "Cup;" and is not satisfied by "Cup2;".
bool deps_met(const Item& item) {
    if (item.DepnedentItemsList.empty()) return true;
    for (const auto& part : split_semicolons(item.DepnedentItemsList)) {
        if (item.itemActionType == ItemActionType::eraseSprite) {
            if (!part.empty() && !item.node()->find_child(part)) return false;
        } else if (item.ContainingItemsList.find(part + ";") == std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

void AutoPlayer::ResetForTests() {
    byTaps_ = false;
    finished_ = false;
    // Starts as failure, so a run that never reaches Finish doesn't count as a success.
    exit_code_ = 1;
    summary_.clear();
    tutorial_line_.clear();
}

engine::Node* AutoPlayer::attach(engine::Engine& e) {
    // The tap mode is chosen before attach, and the reset would clear it, so it is carried across.
    const bool taps = byTaps_;
    ResetForTests();
    byTaps_ = taps;
    // Play begins before a room exists and waits for one, so its node has to outlast scene loads.
    engine::Node* n = e.scenes().survivors().create_root("AutoPlayer");
    n->dont_destroy_on_load();
    n->add_component<AutoPlayer>();
    return n;
}

void AutoPlayer::start() { start_routine(Play(), names::Play); }

// Each condition means that an earlier gesture is still playing out or that something else, such
// as a menu or a pause, is in the way. The class-level flags are tested first, before the scene is
// searched.
bool AutoPlayer::Idle() const {
    if (RoomScene::bPause || Item::bCleaning || CleaningTool::bCleaning || CleaningTool::activeToolNo != 0 ||
        !MenuManager::activeMenu.empty() || Lifted::Get())
        return false;
    for (Item* it : all_live<Item>(engine()))
        if (it->bDrag || it->bMovingBack) return false;
    for (CleaningTool* t : all_live<CleaningTool>(engine()))
        if (t->bDrag || t->bMovingBack) return false;
    return true;
}

// A point on the subject that the touch routing gives to the subject itself,
// so that nothing drawn above it takes the press.
std::optional<engine::Vec2> AutoPlayer::PressPoint(engine::Node* subject) const {
    engine::Engine* e = &engine();
    engine::Camera* cam = e->main_camera();
    auto* col = subject->get_component<engine::Collider2D>();
    if (!cam || !col || !col->enabled()) return std::nullopt;
    const engine::Vec2 screen = e->platform().screen_size();
    const engine::Affine m = subject->world_matrix();
    constexpr int kGrid = 7;
    // Centre first, then outward over the collider's box.
    std::vector<engine::Vec2> local{col->offset};
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            // Cell centres of a 7 by 7 grid, from -0.5 to 0.5 of the box: i = 0 gives about -0.43,
            // i = 3 gives 0. The factor 0.9 below draws them in further, to about 0.39 of the size
            // at most, away from the edges.
            float u = (static_cast<float>(i) + 0.5f) / kGrid - 0.5f, v = (static_cast<float>(j) + 0.5f) / kGrid - 0.5f;
            local.push_back({col->offset.x + u * col->size.x * 0.9f, col->offset.y + v * col->size.y * 0.9f});
        }
    // The sort leaves the centre in front, and being stable it keeps grid order among equal
    // distances, so the same scene gives the same point.
    std::stable_sort(local.begin() + 1, local.end(), [&](engine::Vec2 a, engine::Vec2 b) {
        return (a - col->offset).length() < (b - col->offset).length();
    });
    for (engine::Vec2 l : local) {
        engine::Vec2 w = m.apply(l);
        // The grid knows just the offset and size, so contains has the last word on whether a
        // point belongs to the collider.
        if (!col->contains(w)) continue;
        engine::Vec2 s = cam->world_to_screen(w);
        if (s.x < 1 || s.y < 1 || s.x > screen.x - 1 || s.y > screen.y - 1) continue;
        if (is_within(e->input().hit_test(s), subject)) return s;
    }
    return std::nullopt;
}

// A drag that leaves the subject's position at target: the subject keeps the
// offset between itself and the touch at the moment the drag begins.
bool AutoPlayer::PlanDrag(engine::Node* subject, engine::Vec3 target, Gesture& g) const {
    engine::Engine* e = &engine();
    engine::Camera* cam = e->main_camera();
    auto p = PressPoint(subject);
    if (!cam || !p) return false;
    // In tap mode the drag becomes two taps: one on the subject to lift it, one at g.then to put
    // it down. The jump is cleared because the same Gesture may be planned into twice.
    if (byTaps_) {
        auto then = PlacePoint(subject, target);
        if (!then) return false;
        g.press = g.release = *p;
        g.jump.reset();
        g.then = then;
        g.subject = subject->id();
        return true;
    }
    // The jump has to pass the drag threshold, which grows with the screen height; the 6 extra
    // pixels put it beyond. At a height of 1440 the scale is 2, so a threshold of 10 gives a jump
    // of 26 pixels.
    const float scale = e->platform().screen_size().y / 720.0f;
    const float jump_px = e->input().drag_threshold_px * scale + 6;
    engine::Vec2 to = cam->world_to_screen(target.xy());
    engine::Vec2 d = to - *p;
    float len = d.length();
    // With the target right under the press there is no direction to take, so the jump goes right
    // instead of dividing by zero.
    d = len > 1e-3f ? d * (1.0f / len) : engine::Vec2{1, 0};
    engine::Vec2 jump = *p + d * jump_px;
    // Measured at the jump, not at the press, because the drag begins there with the subject still
    // in its old place. A subject at (2, 2) with the jump at (3, 2) has the offset (-1, 0); for a
    // target of (6, 4) the release is at (7, 4), which leaves the subject at (6, 4).
    engine::Vec2 offset = subject->world_position().xy() - cam->screen_to_world(jump);
    g.press = *p;
    g.jump = jump;
    g.release = cam->world_to_screen(target.xy() - offset);
    g.subject = subject->id();
    return true;
}

// Where the second tap goes: at target or near it, on a point where the lifted
// thing would be taken and that neither the thing itself nor a button covers.
std::optional<engine::Vec2> AutoPlayer::PlacePoint(engine::Node* subject, engine::Vec3 target) const {
    engine::Engine* e = &engine();
    engine::Camera* cam = e->main_camera();
    if (!cam) return std::nullopt;
    Item* item = subject->get_component<Item>();
    CleaningTool* tool = subject->get_component<CleaningTool>();
    const engine::Vec2 screen = e->platform().screen_size();
    const float reach = item ? std::min(item->SnapItemOffset, 0.5f) : 0.45f;
    // Ring 0 is the target itself; rings 1 to 4 hold 12 points each, 30 degrees apart, at quarters
    // of the reach. For a tool, with a reach of 0.45, ring 2 lies 0.225 away. Going outward
    // prefers the point nearest the target.
    for (int ring = 0; ring <= 4; ++ring) {
        const int around = ring == 0 ? 1 : 12;
        for (int k = 0; k < around; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(around);
            const float r = reach * static_cast<float>(ring) / 4.0f;
            const engine::Vec3 w{target.x + r * std::cos(a), target.y + r * std::sin(a), 0};
            const engine::Vec2 s = cam->world_to_screen(w.xy());
            if (s.x < 1 || s.y < 1 || s.x > screen.x - 1 || s.y > screen.y - 1) continue;
            engine::Node* hit = e->input().hit_test(s);
            if (is_within(hit, subject)) continue;
            // The button may be an ancestor of the node that was hit, so the whole chain upward is
            // searched.
            bool button = false;
            for (engine::Node* n = hit; n; n = n->parent())
                if (n->get_component<engine::Button>()) button = true;
            if (button) continue;
            // Worked back from the screen position, so that TakenAt and CleansAt are asked about
            // the point the tap itself stands for.
            const engine::Vec3 at{cam->screen_to_world(s).x, cam->screen_to_world(s).y, 0};
            if ((item && item->TakenAt(at)) || (tool && tool->CleansAt(at))) return s;
        }
    }
    return std::nullopt;
}

// Picks the gesture by the item's action. False means that nothing can be done with the item at
// present; g is written only on success, so the caller can try the next item with the same g.
bool AutoPlayer::PlanItem(Item& item, Gesture& g) {
    engine::Node* n = item.node();
    switch (item.itemActionType) {
        case ItemActionType::dispose: {
            engine::Node* trash = engine().find("Trash");
            if (!trash) return false;
            engine::Vec3 t = trash->world_position();
            // Aims at the collider's centre, which its offset may put away from the node's own
            // position.
            if (auto* c = trash->get_component<engine::Collider2D>()) {
                engine::Vec2 w = trash->world_matrix().apply(c->offset);
                t = {w.x, w.y, 0};
            }
            return PlanDrag(n, {t.x, t.y, 0}, g);
        }
        case ItemActionType::move:
        case ItemActionType::moveAndChangeSprite: {
            // The main end anchor comes first and the alternatives follow in their order. One that
            // already has a child counts as occupied, and the first free one within reach is used.
            std::vector<engine::Node*> anchors{item.EndPosition.get()};
            for (const auto& a : item.alternativeEndPositions) anchors.push_back(a.get());
            for (engine::Node* a : anchors) {
                if (!a || a->child_count() != 0) continue;
                engine::Vec3 t = a->world_position();
                if (!(t.x > Item::LeftBorder) || !(t.y < Item::TopBorder)) continue;  // out of reach
                return PlanDrag(n, {t.x, t.y, 0}, g);
            }
            return false;
        }
        case ItemActionType::rotate:
        case ItemActionType::changeSprite:
        case ItemActionType::eraseSprite: {
            // A tap made before the prerequisites are met would use up one of the item's attempts.
            if (!deps_met(item)) return false;
            auto p = PressPoint(n);
            if (!p) return false;
            // Press and release at one point with no jump is what Perform turns into a single tap.
            g.press = g.release = *p;
            g.jump.reset();
            g.subject = n->id();
            return true;
        }
        case ItemActionType::clean: {
            const std::string layer = engine::physics::layer_name(n->layer);
            for (CleaningTool* tool : all_live<CleaningTool>(engine())) {
                // A tool fits when the layer it interacts with is the layer of the dirty item.
                if (tool->bIskoriscen || tool->InteractLayer() != layer) continue;
                auto* col = n->get_component<engine::Collider2D>();
                engine::Vec2 c = col ? n->world_matrix().apply(col->offset) : n->world_position().xy();
                // The tool is what gets dragged, so PlanDrag names it as the subject. Plan looks
                // attempts up by item, and a count under the tool's id would never end the
                // retries; hence the change below.
                if (PlanDrag(tool->node(), {c.x, c.y, 0}, g)) {
                    g.subject = n->id();  // attempts are counted per dirty item
                    return true;
                }
            }
            return false;
        }
        // hide and none land here: no gesture is planned for them.
        default:
            return false;
    }
}

bool AutoPlayer::Plan(Gesture& g) {
    auto tries = [&](std::uint64_t id) {
        for (auto& [k, v] : attempts_)
            if (k == id) return v;
        return 0;
    };
    std::vector<Item*> open;
    for (Item* it : all_live<Item>(engine())) {
        if (!it->enabled() || it->bTaskCompleted) continue;
        auto* col = it->node()->get_component<engine::Collider2D>();
        if (!col || !col->enabled()) continue;
        // An item still open after three gestures is left out, so Play runs out of plans instead
        // of repeating a refused gesture without end.
        if (tries(it->node()->id()) >= kMaxAttempts) continue;
        open.push_back(it);
    }
    // Loose things first: they may lie over what is to be tapped or cleaned.
    auto rank = [](const Item* it) {
        switch (it->itemActionType) {
            case ItemActionType::dispose:
            case ItemActionType::move:
            case ItemActionType::moveAndChangeSprite:
                return 0;
            case ItemActionType::clean:
                return 2;
            default:
                return 1;
        }
    };
    // Things to move go first, taps next, cleaning last; within a rank the items keep the order in
    // which they were found.
    std::stable_sort(open.begin(), open.end(), [&](const Item* a, const Item* b) { return rank(a) < rank(b); });
    // One gesture per call: the items after it are planned afresh next time, against the scene as
    // it then is.
    for (Item* it : open)
        if (PlanItem(*it, g)) return true;
    return false;
}

// The gesture the tutorial waits for in its phase, if it can be made now.
bool AutoPlayer::PlanTutorial(Gesture& g) {
    Tutorial* tut = Tutorial::Instance();
    if (!tut) return false;
    // The item is looked for on the marker's first child; a missing marker, child or component
    // gives null.
    auto item_in = [](const engine::NodeRef& marker) -> Item* {
        engine::Node* m = marker.get();
        engine::Node* c = m ? m->child(0) : nullptr;
        return c ? c->get_component<Item>() : nullptr;
    };
    // Phases without a case expect no gesture from here: the result is false and FollowTutorial
    // lets a frame pass.
    switch (Tutorial::TutorialPhase) {
        case 2: {
            if (Item* dirt = item_in(tut->F1End); dirt && PlanItem(*dirt, g)) return true;
            // Any dirt of tool 1 does.
            CleaningTool* tool = tut->ct1();
            if (!tool) return false;
            for (Item* it : all_live<Item>(engine()))
                if (it->itemActionType == ItemActionType::clean && it->enabled() &&
                    engine::physics::layer_name(it->node()->layer) == tool->InteractLayer() && PlanItem(*it, g))
                    return true;
            return false;
        }
        case 4: {
            Item* it = item_in(tut->F2Start);
            return it && PlanItem(*it, g);
        }
        case 7: {
            Item* it = item_in(tut->F3Start);
            return it && PlanItem(*it, g);
        }
        case 9: {
            // The button is pressed at its node's position. PressPoint is not used, as it needs a
            // collider on the subject.
            engine::Button* b = tut->btnHints.get();
            engine::Camera* cam = engine().main_camera();
            if (!b || !b->interactable || !cam) return false;
            g.press = g.release = cam->world_to_screen(b->node()->world_position().xy());
            g.jump.reset();
            g.subject = b->node()->id();
            return true;
        }
        default:
            return false;
    }
}

engine::Routine AutoPlayer::FollowTutorial() {
    auto capped = [this] { return engine::Time::time - began_ > capSeconds; };
    int phase = Tutorial::TutorialPhase;
    double since = engine::Time::time;
    while (Tutorial::bTutorial && Tutorial::TutorialPhase != 100 && !capped()) {
        // The clock restarts with each phase, so tutorialStuckSeconds limits a single phase and
        // not the whole tutorial.
        if (Tutorial::TutorialPhase != phase) {
            phase = Tutorial::TutorialPhase;
            since = engine::Time::time;
        }
        if (engine::Time::time - since > tutorialStuckSeconds) {
            engine::Log::line("AutoPlayer: the tutorial stays at phase " + std::to_string(phase));
            // Ends the tutorial part only; Play carries on with the room.
            co_return;
        }
        Gesture g;
        if (!Idle() || !PlanTutorial(g)) {
            co_await engine::next_frame();
            continue;
        }
        co_await engine::wait_seconds(pauseSeconds);
        // The first plan merely showed that a gesture was possible. After the pause things may
        // have moved, so it is made again from the current positions.
        if (Tutorial::TutorialPhase != phase || !Idle() || !PlanTutorial(g)) continue;
        co_await Perform(g);
        ++gestures;
        // The step moves on at once; a refused gesture is made again.
        const double madeAt = engine::Time::time;
        co_await engine::wait_until(
            [&] { return Tutorial::TutorialPhase != phase || engine::Time::time - madeAt > 1.0 || capped(); });
    }
    // A tutorial that got stuck or ran into the time cap leaves tutorial_line_ empty.
    if (Tutorial::TutorialPhase == 100) {
        char line[80];
        std::snprintf(line, sizeof line, "tutorial: done in %.1f s", engine::Time::time - roomBegan_);
        tutorial_line_ = line;
        if (printSummary) {
            std::printf("%s\n", line);
            std::fflush(stdout);
        }
    }
}

// Presses, drags in even steps (a drag first jumps past the drag threshold) and
// releases, a frame for each event.
engine::Routine AutoPlayer::Perform(Gesture g) {
    // The coroutine holds its own copy of g, so the caller's Gesture may change or go while this
    // one is suspended.
    auto& input = engine().input();
    input.pointer_event(0, engine::PointerPhase::Down, g.press);
    co_await engine::next_frame();
    // The touch is fully released between the two taps, and gestureSeconds passes before the
    // second.
    if (g.then) {
        input.pointer_event(0, engine::PointerPhase::Up, g.press);
        co_await engine::wait_seconds(gestureSeconds);
        input.pointer_event(0, engine::PointerPhase::Down, *g.then);
        co_await engine::next_frame();
        input.pointer_event(0, engine::PointerPhase::Up, *g.then);
        co_await engine::next_frame();
        co_return;
    }
    if (g.jump) {
        input.pointer_event(0, engine::PointerPhase::Move, *g.jump);
        co_await engine::next_frame();
        const float dt = std::max(engine::Time::delta_time, 1e-3f);
        // Spreads the move over gestureSeconds at the current frame rate: 0.5 s at 60 frames a
        // second makes 30 steps. The floor on dt avoids a division by zero, and there are at least
        // two steps.
        const int steps = std::max(2, static_cast<int>(std::lround(gestureSeconds / dt)));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            // The last step has t = 1 and lands on the release point, so the Up event comes where
            // the touch already is.
            input.pointer_event(0, engine::PointerPhase::Move, *g.jump + (g.release - *g.jump) * t);
            co_await engine::next_frame();
        }
    }
    input.pointer_event(0, engine::PointerPhase::Up, g.release);
    co_await engine::next_frame();
}

engine::Routine AutoPlayer::Play() {
    began_ = engine::Time::time;
    // Part of the waits for the room, for the pause and for idleness, so that none of them can
    // hold the run past capSeconds.
    auto capped = [this] { return engine::Time::time - began_ > capSeconds; };
    co_await engine::wait_until([&] { return RoomScene::_instance != nullptr || capped(); });
    roomBegan_ = engine::Time::time;
    // The tutorial runs from the room start, before the start-up pause lifts.
    co_await engine::next_frame();
    if (Tutorial::bTutorial) co_await FollowTutorial();
    // The room builds its items at its start; play begins when the pause lifts.
    co_await engine::wait_until([&] { return !RoomScene::bPause || GameData::bOutOfTime || capped(); });
    // Taken after the tutorial, so the summary's refused count covers free play alone, while
    // gestures includes the tutorial's.
    refusedBase_ = Item::RefusedCount;
    // A negative value means that the last plan succeeded; otherwise it is the time since which
    // none could be found.
    double stuckSince = -1;

    while (!all_done() && !GameData::bOutOfTime && !capped()) {
        co_await engine::wait_until([&] { return Idle() || all_done() || GameData::bOutOfTime || capped(); });
        if (all_done() || GameData::bOutOfTime || capped()) break;
        co_await engine::wait_seconds(pauseSeconds);
        // Something may have started to move during the pause.
        if (!Idle()) continue;
        Gesture g;
        // Having no plan need not be final, since items can become workable later. It is tried
        // again each half second until stuckSeconds have passed.
        if (!Plan(g)) {
            if (stuckSince < 0) stuckSince = engine::Time::time;
            if (engine::Time::time - stuckSince > stuckSeconds) {
                engine::Log::line("AutoPlayer: no gesture left");
                break;
            }
            co_await engine::wait_seconds(0.5f);
            continue;
        }
        stuckSince = -1;
        bool counted = false;
        // Kept by node id and not by pointer, so an item destroyed by its gesture leaves nothing
        // dangling.
        for (auto& [k, v] : attempts_)
            if (k == g.subject) {
                ++v;
                counted = true;
            }
        if (!counted) attempts_.emplace_back(g.subject, 1);

        co_await Perform(g);
        ++gestures;
    }
    if (all_done()) {
        // The room's end: the pop-up opens a second after the last task; done
        // when it has finished opening.
        const double doneAt = engine::Time::time;
        co_await engine::wait_until(
            [&] { return MenuManager::active_menu_open(engine()) || engine::Time::time - doneAt > 3.0; });
    }
    // Reached by each way out of the loop: all done, out of time, capped or stuck.
    Finish();
}

void AutoPlayer::Finish() {
    const int d = GameData::CompletedTasks, t = GameData::TotalTasks;
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: room %d tasks %d/%d time-left %s gestures %d refused %d",
                  RoomScene::selectedRoom, d, t, GameTimer::FormatTime(GameData::TimeLeft).c_str(), gestures,
                  Item::RefusedCount - refusedBase_);
    summary_ = line;
    // Not logged as well: with the log on standard output the line would show twice.
    if (printSummary) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    // A room without tasks counts as a failure, even though 0 of 0 are equal.
    exit_code_ = (t > 0 && d == t) ? 0 : 1;
    // Set last, so that whoever sees it true finds the summary and the exit code already in place.
    finished_ = true;
}

namespace {
// The constant exists for the effect of its initialiser, which registers the reset during static
// start-up.
const bool class_state_registered = engine::register_class_state("AutoPlayer", &AutoPlayer::ResetForTests);
}  // namespace

}  // namespace tidy
