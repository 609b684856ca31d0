#include "room/CleaningTool.hpp"

#include <nlohmann/json.hpp>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/TutorialFlags.hpp"
#include "common/catalogue/RoomTools.hpp"
#include "engine/Animator.hpp"
#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"
#include "room/Glide.hpp"
#include "room/Item.hpp"
#include "room/Lifted.hpp"
#include "room/TutorialSteps.hpp"
#include "room/cleaningControl.hpp"

namespace tidy {
namespace {

constexpr float kApproachStep = 0.19999999f;  // next below 0.2
constexpr float kFlyBackStep = 0.099999994f;  // next below 0.1: ten steps
constexpr float kStepWait = 0.02f;
constexpr float kCleanRadius = 0.5f;
constexpr float kLiftRise = 0.35f;  // world units a tapped tool rises out of its cell
constexpr float kLiftScale = 1.15f;

const bool registered = engine::register_component<CleaningTool>("CleaningTool", [](engine::Fields<CleaningTool>& f) {
    f.add("toolType", &CleaningTool::toolType).add("ToolNo", &CleaningTool::ToolNo);
});

bool tutorial_running() { return TutorialFlags::bTutorial && GameData::TutorialShown == 0; }

engine::Animator* first_child_animator(engine::Node* n) {
    engine::Node* ch = n ? n->child(0) : nullptr;
    return ch ? ch->get_component<engine::Animator>() : nullptr;
}

}  // namespace

std::array<ToolType, 3> CleaningTool::ReturnRoomTools(int room) { return room_tool_table(room); }

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(ToolFlags::activeToolNo, ToolFlags::bCleaning);
}  // namespace

void CleaningTool::ResetForTests() { launch(); }

const engine::MessageTableBase* CleaningTool::messages() const {
    static const auto table = engine::MessageTable<CleaningTool>()
                                  .on(names::CleanAndMoveBack, &CleaningTool::CleanAndMoveBack)
                                  .on(names::MoveBack, &CleaningTool::MoveBack)
                                  .on(names::StartMoveBack, &CleaningTool::StartMoveBack)
                                  .on(names::PutBack, &CleaningTool::PutBack);
    return &table;
}

void CleaningTool::dump(nlohmann::json& out) const {
    out["toolType"] = std::string(to_string(toolType));
    out["ToolNo"] = ToolNo;
    out["bIskoriscen"] = bIskoriscen;
    out["bDrag"] = bDrag;
    out["bMovingBack"] = bMovingBack;
    if (bLifted) out["bLifted"] = true;
}

std::string CleaningTool::InteractLayer() const { return "Tool" + std::to_string(ToolNo) + "Interact"; }

void CleaningTool::start() {
    bCleaning = false;
    bDrag = false;
    activeToolNo = 0;
    switch (toolType) {
        case ToolType::duster:
        case ToolType::sponge:
        case ToolType::brush:
        case ToolType::fishman:
            node()->local_position = {0, 0, node()->local_position.z};
            break;
        case ToolType::broom:
            node()->local_position = {0.48f, 0.69f, node()->local_position.z};
            break;
        default:
            break;
    }
    StartPosition = node()->world_position();
    StartParent = node()->parent();
    ActiveToolParent = engine().find("ActiveTool");
}

void CleaningTool::update() {
    if (GameData::bOutOfTime && bDrag) {
        start_routine(names::MoveBack);
        bDrag = false;
    }
    if (bLifted && GameData::bOutOfTime) Lifted::PutBack();
}

engine::Vec3 CleaningTool::TouchToWorld(const engine::PointerEvent& e) {
    x = e.screen.x;
    y = e.screen.y;
    engine::Vec3 p = engine::Vec3(e.world) + diffPos;
    return {p.x, p.y, StartPosition.z};
}

void CleaningTool::on_pointer_down(const engine::PointerEvent&) {
    // The hand shows this tool: a finger on it stops the show at once, so the
    // tool stays where the finger found it.
    if (tutorial_running() && ToolNo == 1 && !GameData::bOutOfTime)
        if (TutorialSteps* tut = TutorialSteps::Live()) tut->GiveToolToFinger();
}

void CleaningTool::on_begin_drag(const engine::PointerEvent& e) {
    if (GameData::bOutOfTime) return;
    bCleaning = false;
    if (tutorial_running() && !(TutorialFlags::TutorialPhase == 2 && ToolNo == 1)) return;
    const bool lifted = bLifted && activeToolNo == ToolNo;  // a lifted tool is carried on
    if (bIskoriscen || bDrag || (activeToolNo != 0 && !lifted)) return;
    Lifted::DragBegins(node());
    if (lifted) {
        bLifted = false;
        node()->local_scale = {1, 1, 1};
    }
    if (auto* s = SoundManager::Instance()) s->Play_ToolClick();
    bDrag = true;
    diffPos = node()->world_position() - engine::Vec3(e.press_world);  // the grip where the finger went down
    diffPos.z = 0;
    // Out of the cell, so the cell's mask does not clip it while carried.
    node()->set_parent(ActiveToolParent.get(), true);
    activeToolNo = ToolNo;
}

void CleaningTool::on_drag(const engine::PointerEvent& e) {
    if (bIskoriscen || !bDrag || activeToolNo != ToolNo) return;
    node()->set_world_position(TouchToWorld(e));
}

void CleaningTool::on_end_drag(const engine::PointerEvent& e) {
    if (GameData::bOutOfTime) {
        start_routine(names::MoveBack);
        return;
    }
    if (bIskoriscen || !bDrag || activeToolNo != ToolNo) return;
    node()->set_world_position(TouchToWorld(e));
    DropHere();
}

void CleaningTool::DropHere() {
    node()->local_scale = {1, 1, 1};
    bDrag = false;
    auto hits = engine::physics::overlap_circle_all(node()->world_position().xy(), kCleanRadius,
                                                    engine::physics::layer_mask({InteractLayer()}));
    if (hits.empty()) {
        Item::Refuse();
        Glide::Wobble(node());
        start_routine(names::MoveBack);
        return;
    }
    static const engine::MessageId fade = engine::intern(names::FadeOut_CleaningTool);
    engine::NodeRef last;
    std::vector<engine::NodeRef> targets;
    for (auto* c : hits) targets.emplace_back(c->node());
    for (const auto& ref : targets) {
        engine::Node* n = ref.get();
        if (!n || n->destroying()) continue;  // gone this frame: nothing to clean, nothing spent
        n->send_message(fade);
        if (ToolNo >= 1 && ToolNo <= 3) {
            int& left = RoomSceneFlags::ToolActionsLeft[static_cast<std::size_t>(ToolNo - 1)];
            left -= 1;
            if (left <= 0) bIskoriscen = true;
        }
        last = ref;
    }
    if (auto* anim = first_child_animator(node())) {
        switch (toolType) {
            case ToolType::sponge:
                anim->set_trigger("tUpDownClean");
                break;
            case ToolType::brush:
            case ToolType::fishman:
                anim->set_trigger("tLeftRightClean");
                break;
            case ToolType::duster:
                anim->set_trigger("tDusterClean");
                break;
            default:
                break;
        }
    }
    engine::Vec3 target = last ? last->world_position() : node()->world_position();
    if (toolType == ToolType::brush || toolType == ToolType::fishman)
        target = target + engine::Vec3{0, 0.3f, 0};
    else if (toolType == ToolType::duster)
        target = target + engine::Vec3{-0.2f, 0, 0};
    target.z = node()->world_position().z;
    start_routine(names::CleanAndMoveBack, target);
    if (tutorial_running() && TutorialFlags::TutorialPhase == 2) TutorialFlags::TutorialPhase = 3;
}

// ---- tap, then tap ----

bool CleaningTool::CanLift() const {
    if (GameData::bOutOfTime || !enabled()) return false;
    if (tutorial_running() && !(TutorialFlags::TutorialPhase == 2 && ToolNo == 1)) return false;
    return !bIskoriscen && !bDrag && !bLifted && !bMovingBack && activeToolNo == 0;
}

void CleaningTool::Lift() {
    bCleaning = false;  // as a drag start does
    if (auto* s = SoundManager::Instance()) s->Play_ToolClick();
    bLifted = true;
    activeToolNo = ToolNo;  // in the hand: nothing else is picked up meanwhile
    // Up out of its cell, a little larger, drawn above the tray.
    node()->set_parent(ActiveToolParent.get(), true);
    node()->set_world_position(StartPosition + engine::Vec3{0, kLiftRise, 0});
    node()->local_scale = {kLiftScale, kLiftScale, 1};
}

void CleaningTool::PutBack() {
    if (!bLifted) return;
    bLifted = false;
    node()->local_scale = {1, 1, 1};
    start_routine(names::MoveBack);
}

bool CleaningTool::CleansAt(engine::Vec3 p) const {
    return !engine::physics::overlap_circle_all(p.xy(), kCleanRadius, engine::physics::layer_mask({InteractLayer()}))
                .empty();
}

engine::Routine CleaningTool::GlideAndClean(engine::Vec3 p) {
    bLifted = false;
    node()->local_scale = {1, 1, 1};
    bDrag = true;  // carried: the time-out sends it back as it would a dragged tool
    p.z = StartPosition.z;
    const engine::Vec3 from = node()->world_position();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        co_await engine::wait_seconds(0.03f);
        if (!bDrag || GameData::bOutOfTime || activeToolNo != ToolNo) co_return;
        node()->set_world_position(engine::lerp(from, p, static_cast<float>(i) / kSteps));
    }
    if (bIskoriscen) co_return;
    DropHere();
}

void CleaningTool::StartMoveBack() { start_routine(names::MoveBack); }

void CleaningTool::StopMoveBack() {
    if (!bMovingBack) return;
    stop_routine(names::MoveBack);
    bMovingBack = false;
}

void CleaningTool::SetCellClipping(bool on) {
    engine::Node* cell = StartParent.get();
    if (!cell) return;
    if (auto* m = cell->get_component<engine::Mask>()) m->set_enabled(on);
    if (auto* img = cell->get_component<engine::Image>()) img->set_enabled(on);
}

engine::Node* CleaningTool::InactiveOverlay() const {
    engine::Node* cell = StartParent.get();
    if (!cell) return nullptr;
    if (engine::Node* p = cell->parent())
        if (engine::Node* o = p->find_child("toolInactive")) return o;
    return cell->find_child("toolInactive");
}

engine::Routine CleaningTool::CleanAndMoveBack(engine::Vec3 poz2) {
    RoomSceneFlags::bTaskAnim = true;
    bCleaning = true;
    if (auto* cc = cleaningControl::instance()) cc->stopRaycast();
    co_await Glide::Move(node(), poz2, Glide::Pace::Steps(kApproachStep, kStepWait));
    co_await engine::wait_seconds(0.1f);
    co_await engine::end_of_frame();
    float scrub = 0;
    if (auto* anim = first_child_animator(node())) scrub = anim->current_state_length();
    co_await engine::wait_seconds(scrub);

    co_await FlyBack();
    if (bIskoriscen) {
        if (engine::Node* overlay = InactiveOverlay()) {
            overlay->set_active(true);
            if (auto* img = overlay->get_component<engine::Image>()) img->set_enabled(true);
        }
    }
    co_await engine::wait_seconds(0.5f);
    bCleaning = false;
}

// The flight home, shared by both ways back: under the slot again, unclipped
// while it flies, ten steps, then clipped in its cell again.
engine::Routine CleaningTool::FlyBack() {
    if (StartParent) node()->set_parent(StartParent.get(), true);
    SetCellClipping(false);
    co_await engine::end_of_frame();
    co_await Glide::Move(node(), StartPosition, Glide::Pace::Steps(kFlyBackStep, kStepWait));
    node()->set_world_position(StartPosition);
    SetCellClipping(true);
    activeToolNo = 0;
}

engine::Routine CleaningTool::MoveBack() {
    co_await engine::end_of_frame();
    if (auto* cc = cleaningControl::instance()) cc->StartRaycast();
    if (bMovingBack) co_return;
    bMovingBack = true;
    co_await FlyBack();
    bMovingBack = false;
}

namespace {
const bool class_state_registered = engine::register_class_state("CleaningTool", &CleaningTool::ResetForTests, [] {
    return nlohmann::json{{"activeToolNo", CleaningTool::activeToolNo}, {"bCleaning", CleaningTool::bCleaning}};
});
}  // namespace

}  // namespace tidy
