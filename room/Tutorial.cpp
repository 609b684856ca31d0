#include "room/Tutorial.hpp"

#include "audio/SoundManager.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "common/GameData.hpp"
#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "names/Names.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"

namespace tidy {
namespace {

// The step's words, for a child who cannot read them.
void Say(std::string_view line) {
    if (auto* s = SoundManager::Instance()) s->Say(line);
}

const bool registered = engine::register_component<Tutorial>("Tutorial", [](engine::Fields<Tutorial>& f) {
    f.add("animPointer", &Tutorial::animPointer)
        .add("btnHints", &Tutorial::btnHints)
        .add("F1Start", &Tutorial::F1Start)
        .add("F1End", &Tutorial::F1End)
        .add("F2Start", &Tutorial::F2Start)
        .add("F3Start", &Tutorial::F3Start)
        .add("F3End", &Tutorial::F3End)
        .add("F4Start", &Tutorial::F4Start);
});

constexpr float kDemoSeconds = 1.1f;  // a demonstration drag, and the item's glide back at double speed

// A marker that this room keeps: room containers of other rooms go at the end
// of the room start's frame.
engine::Node* live(const engine::NodeRef& ref) {
    engine::Node* n = ref.get();
    for (engine::Node* p = n; p; p = p->parent())
        if (p->destroying()) return nullptr;
    return n;
}

// The first child that stays, skipping leftovers the room start removes.
engine::Node* first_child(const engine::Node* n) {
    if (!n) return nullptr;
    for (auto& c : n->children())
        if (!c->destroying()) return c.get();
    return nullptr;
}

std::size_t staying_children(const engine::Node* n) {
    std::size_t k = 0;
    if (n)
        for (auto& c : n->children()) k += c->destroying() ? 0 : 1;
    return k;
}

Item* item_of(const engine::Node* n) { return n ? n->get_component<Item>() : nullptr; }

engine::Vec3 flat(engine::Vec3 p) { return {p.x, p.y, 0}; }

engine::Vec3 clamped_lerp(engine::Vec3 a, engine::Vec3 b, float t) {
    return engine::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

Tutorial* Tutorial::Instance() { return static_cast<Tutorial*>(live_); }

void Tutorial::awake() { live_ = this; }

void Tutorial::on_destroy() {
    if (live_ == this) live_ = nullptr;
}

void Tutorial::start() {
    live_ = this;
    if (!(GameData::TutorialShown == 0 || GameData::TestTutorial)) return;
    const std::string missing = MissingMarkers();
    if (!missing.empty()) {
        engine::Log::line("Tutorial removed: this room lacks " + missing + "; it plays without the tutorial");
        DestroyTut();
        bTutorial = false;
        return;
    }
    if (engine::Node* p = Pointer()) p->set_active(true);
    if (GameData::TestTutorial) GameData::TutorialShown = 0;
    TutorialPhase = 1;
    start_routine(names::TutorialProgress);
    if (auto* b = btnHints.get()) b->interactable = false;
}

std::string Tutorial::MissingMarkers() const {
    std::vector<std::string> lacks;
    if (!Pointer()) lacks.push_back("the pointer");
    if (!btnHints.get()) lacks.push_back("the hint button");
    engine::Node* slot = live(F1Start) ? F1Start->find_child("Tool01Mask") : nullptr;
    if (!live(F1Start))
        lacks.push_back("F1Start");
    else if (!slot)
        lacks.push_back("Tool01Mask in F1Start");
    else if (!ct1())
        lacks.push_back("a tool in F1Start/Tool01Mask");
    if (!live(F1End)) lacks.push_back("F1End");
    const Item* tap = item_of(first_child(live(F2Start)));
    if (!live(F2Start))
        lacks.push_back("F2Start");
    else if (!tap || tap->itemActionType != ItemActionType::changeSprite)
        lacks.push_back("a changeSprite item in F2Start");
    const engine::Node* f3 = live(F3Start);
    const Item* drag = staying_children(f3) == 1 ? item_of(first_child(f3)) : nullptr;
    if (!f3)
        lacks.push_back("F3Start");
    else if (!drag ||
             (drag->itemActionType != ItemActionType::move &&
              drag->itemActionType != ItemActionType::moveAndChangeSprite) ||
             !drag->EndPosition)
        lacks.push_back("an item to drag to its place in F3Start");
    if (!live(F3End)) lacks.push_back("F3End");
    if (!live(F4Start)) lacks.push_back("F4Start");
    std::string out;
    for (const auto& s : lacks) out += (out.empty() ? "" : ", ") + s;
    return out;
}

void Tutorial::DestroyTut() {
    // The demonstration tool may be in the hand: it goes home, not with the overlay.
    if (CleaningTool* tool = ct1(); tool && tool->StartParent && Pointer() && tool->node()->parent() == Pointer()) {
        tool->node()->set_parent(tool->StartParent.get(), true);
        tool->node()->set_world_position(tool->StartPosition);
    }
    if (engine::Node* p = Pointer())
        if (engine::Node* overlay = p->parent()) overlay->destroy();
    stop_all_routines();
    set_enabled(false);
    // A removed tutorial answers no messages, as if it were gone from the node.
    removed_ = true;
}

const engine::MessageTableBase* Tutorial::messages() const {
    if (removed_) return nullptr;
    static const auto table = engine::MessageTable<Tutorial>()
                                  .on(names::DestroyTut, &Tutorial::DestroyTut)
                                  .on(names::TutorialProgress, &Tutorial::TutorialProgress);
    return &table;
}

void Tutorial::dump(nlohmann::json& out) const {
    out["removed"] = removed_;
    if (engine::Node* p = Pointer()) {
        engine::Vec3 w = p->world_position();
        out["pointer"] = {w.x, w.y};
    }
}

engine::Node* Tutorial::Pointer() const { return animPointer.node.get(); }

CleaningTool* Tutorial::ct1() const {
    if (engine::Node* n = ct1_.get())
        if (auto* t = n->get_component<CleaningTool>()) return t;
    engine::Node* slot = F1Start ? F1Start->find_child("Tool01Mask") : nullptr;
    if (!slot) return nullptr;
    // The slot's own pictures come first; the tool is the child that is a tool.
    for (auto& c : slot->children())
        if (auto* t = c->get_component<CleaningTool>(); t && !c->destroying()) return t;
    return nullptr;
}

void Tutorial::PlacePointer(const engine::NodeRef& marker, float scaleX) {
    engine::Node* p = Pointer();
    if (!p) return;
    if (engine::Node* m = marker.get()) p->set_world_position(flat(m->world_position()));
    p->local_scale = {scaleX, 1, 1};
}

void Tutorial::Trigger(std::string_view set, std::string_view reset) {
    auto* a = animPointer.get();
    if (!a) return;
    if (!reset.empty()) a->reset_trigger(reset);
    if (!set.empty()) a->set_trigger(set);
}

void Tutorial::NextRun() { start_routine(names::TutorialProgress); }

engine::Routine Tutorial::TutorialProgress() {
    const int phase = TutorialPhase;
    if (phase == 1 || phase == 2)
        co_await ToolStep();
    else if (phase == 3 || phase == 4)
        co_await TapStep();
    else if (phase >= 5 && phase <= 7)
        co_await DragStep();
    else if (phase == 8 || phase == 9)
        co_await HintStep();
}

engine::Routine Tutorial::ToolStep() {
    PlacePointer(F1Start, -1);
    co_await engine::wait_seconds(1);
    ct1_ = nullptr;
    CleaningTool* tool = ct1();
    ct1_ = tool ? tool->node() : nullptr;
    Trigger("tStart");
    co_await engine::wait_seconds(0.5f);
    Trigger("tDrag", "tStart");
    float p = 0;
    if (engine::Node* hand = Pointer()) {
        hand->local_scale = {1, 1, 1};
        if (engine::Node* t = ct1_.get()) {
            t->set_parent(hand, true);
            t->local_position = {0, 0, 0};
        }
    }
    while (p < kDemoSeconds) {
        p += engine::Time::delta_time;
        engine::Node* hand = Pointer();
        if (hand && F1Start && F1End)
            hand->set_world_position(clamped_lerp(flat(F1Start->world_position()), flat(F1End->world_position()), p));
        co_await engine::next_frame();
    }
    Trigger("tRelease", "tDrag");
    co_await engine::wait_seconds(0.5f);
    if (CleaningTool* t = ct1()) t->StartMoveBack();
    co_await ToolWait();
}

engine::Routine Tutorial::ToolWait() {
    TutorialPhase = 2;
    Say("tutorial_tool");
    co_await WaitForPlayer(3);
    co_await AfterWait(2, 3, 1);
}

void Tutorial::GiveToolToFinger() {
    CleaningTool* tool = ct1();
    if (!tool || TutorialPhase > 2) return;
    if (TutorialPhase == 1) {
        stop_routine(names::TutorialProgress);
        Trigger("tRelease", "tDrag");
        Trigger({}, "tStart");
        // Out of the hand, where it is now: the finger takes it from there.
        if (engine::Node* slot = tool->StartParent.get()) tool->node()->set_parent(slot, true);
        start_routine(ToolWait(), names::ToolWait);
    }
    tool->StopMoveBack();
}

engine::Routine Tutorial::TapStep() {
    PlacePointer(F2Start, Pointer() ? Pointer()->local_scale.x : 1);
    co_await engine::wait_seconds(2);
    Trigger("tStart");
    TutorialPhase = 4;
    Say("tutorial_tap");
    while (TutorialPhase == 4) co_await engine::next_frame();
    Trigger("tFadeOut", "tStart");
    co_await engine::wait_seconds(1);
    Trigger({}, "tFadeOut");
    // The next run starts at phase 5, which is the drag step as 6 is.
    NextRun();
    TutorialPhase = 6;
}

engine::Routine Tutorial::DragStep() {
    PlacePointer(F3Start, 1);
    co_await engine::wait_seconds(2);
    Trigger("tStart");
    engine::NodeRef item = first_child(F3Start.get());
    if (engine::Node* it = item.get())
        if (auto* sr = it->get_component<engine::SpriteRenderer>()) {
            sr->sorting_layer = "UI";
            sr->order = -1;
        }
    co_await engine::wait_seconds(2);
    Trigger("tDrag", "tStart");
    float t = 0;
    do {
        t += engine::Time::delta_time;
        engine::Node* hand = Pointer();
        if (hand && F3Start && F3End) {
            hand->set_world_position(clamped_lerp(flat(F3Start->world_position()), flat(F3End->world_position()), t));
            if (engine::Node* it = item.get()) it->set_world_position(hand->world_position());
        }
        co_await engine::next_frame();
    } while (t < kDemoSeconds);
    Trigger("tRelease", "tDrag");
    const engine::Vec3 m = item ? item->local_position : engine::Vec3{};
    t = 0;
    co_await engine::wait_seconds(0.5f);
    while (t < kDemoSeconds) {
        t += 2 * engine::Time::delta_time;
        if (engine::Node* it = item.get()) it->local_position = clamped_lerp(m, {0, 0, 0}, t);
        co_await engine::next_frame();
    }
    Trigger({}, "tRelease");
    co_await engine::wait_seconds(0.5f);
    TutorialPhase = 7;
    Say("tutorial_drag");
    co_await WaitForPlayer(8);
    co_await AfterWait(7, 8, 6);
}

engine::Routine Tutorial::HintStep() {
    PlacePointer(F4Start, -1);
    co_await engine::wait_seconds(2);
    Trigger("tStart");
    if (auto* b = btnHints.get()) b->interactable = true;
    TutorialPhase = 9;
    Say("tutorial_hint");
    while (TutorialPhase == 9) co_await engine::next_frame();
    Trigger("tFadeOut", "tStart");
    TutorialPhase = 10;
    co_await engine::wait_seconds(1);
    Trigger({}, "tFadeOut");
}

engine::Routine Tutorial::WaitForPlayer(int success) {
    float w = 0;
    for (;;) {
        if (w >= kIdleReplaySeconds) break;
        w += engine::Time::delta_time;
        co_await engine::next_frame();
        if (CleaningTool* tool = ct1(); tool && tool->bDrag) {
            w = 0;
            co_await engine::next_frame();
        }
        if (TutorialPhase == success) break;
    }
}

engine::Routine Tutorial::AfterWait(int waiting, int success, int replay) {
    if (TutorialPhase == success) {
        co_await engine::wait_seconds(1.5f);
    } else if (TutorialPhase == waiting) {
        TutorialPhase = replay;
    }
    NextRun();
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(TutorialFlags::bTutorial, TutorialFlags::TutorialPhase);
}  // namespace

void Tutorial::ResetForTests() { launch(); }

namespace {
const bool class_state_registered = engine::register_class_state("Tutorial", &Tutorial::ResetForTests, [] {
    return nlohmann::json{{"bTutorial", Tutorial::bTutorial}, {"TutorialPhase", Tutorial::TutorialPhase}};
});
}  // namespace

}  // namespace tidy
