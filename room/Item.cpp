#include "room/Item.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "common/RoomChoice.hpp"
#include "common/TutorialFlags.hpp"
#include "common/catalogue/ItemData.hpp"
#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"
#include "engine/Tween.hpp"
#include "names/Names.hpp"
#include "room/Glide.hpp"
#include "room/Glow.hpp"
#include "room/Lifted.hpp"
#include "room/TutorialSteps.hpp"

namespace tidy {
namespace {

constexpr float kTrashRadius = 0.5f;

const bool registered = engine::register_component<Item>("Item", [](engine::Fields<Item>& f) {
    f.add("bTaskCompleted", &Item::bTaskCompleted)
        .add("itemActionType", &Item::itemActionType)
        .add("startRotation", &Item::startRotation)
        .add("endRotation", &Item::endRotation)
        .add("endScaleFactor", &Item::endScaleFactor)
        .add("StartPosition", &Item::StartPosition)
        .add("EndPosition", &Item::EndPosition)
        .add("SnapItemOffset", &Item::SnapItemOffset)
        .add("sortingOrder", &Item::sortingOrder)
        .add("itemHolder", &Item::itemHolder)
        .add("destroyWithItemHolder", &Item::destroyWithItemHolder)
        .add("DepnedentItemsList", &Item::DepnedentItemsList)
        .add("ContainingItemsList", &Item::ContainingItemsList)
        .add("alternativeEndPositions", &Item::alternativeEndPositions)
        .add("alternativePrefabsName", &Item::alternativePrefabsName)
        .add("selectedAltPrefabName", &Item::selectedAltPrefabName);
});

bool tutorial_running() { return TutorialFlags::bTutorial && GameData::TutorialShown == 0; }

}  // namespace

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch =
    engine::launch_values(ItemFlags::bCleaning, ItemFlags::TopBorder, ItemFlags::LeftBorder, ItemFlags::RefusedCount);
}  // namespace

void Item::ResetForTests() { launch(); }

const engine::MessageTableBase* Item::messages() const {
    static const auto table = engine::MessageTable<Item>()
                                  .on(names::SnapToPosition, &Item::SnapToPosition)
                                  .on(names::MoveBack, &Item::MoveBack)
                                  .on(names::CiscenjeJeUToku, &Item::CiscenjeJeUToku)
                                  .on(names::FadeOut_CleaningTool, &Item::FadeOut_CleaningTool)
                                  .on(names::Rotate, &Item::Rotate)
                                  .on(names::ChangeSprite, &Item::ChangeSprite)
                                  .on(names::EraseSprite, &Item::EraseSprite)
                                  .on(names::SetGlow, &Item::SetGlow)
                                  .on(names::PutBack, &Item::PutBack)
                                  .on(names::ReleaseGlow, &Item::ReleaseGlow);
    return &table;
}

void Item::dump(nlohmann::json& out) const {
    out["action"] = std::string(to_string(itemActionType));
    out["bTaskCompleted"] = bTaskCompleted;
    out["bDrag"] = bDrag;
    out["bMovingBack"] = bMovingBack;
    if (bLifted) out["bLifted"] = true;
}

std::string Item::ReplacementName() const { return swap_a_for_b(node()->name); }

engine::Node* Item::FindLive(std::string_view name) const {
    auto* e = try_engine();
    if (!e || name.empty()) return nullptr;
    engine::Node* n = e->find(name);
    return n && !n->destroying() ? n : nullptr;
}

void Item::PlayClick() {
    if (auto* s = SoundManager::Instance()) s->Play_ToolClick();
}

void Item::Refuse() {
    ++RefusedCount;
    if (auto* s = SoundManager::Instance()) {
        s->Play_Error();
        s->Say("try_again");  // a kind word
    }
}

std::string Item::ResourcePath(const std::string& name) const {
    return "Items/Room" + std::to_string(RoomChoice::selectedRoom) + "/" + name;
}

bool Item::ResourceExists(const std::string& name) const {
    const engine::Resource* r = engine::Resources::load(ResourcePath(name));
    return r && r->kind == engine::Resource::Kind::Prefab;
}

void Item::start() {
    bCleaning = false;
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) sortingOrder = sr->order;
}

void Item::update() {
    if (GameData::bOutOfTime && bDrag) {
        start_routine(names::MoveBack);
        bDrag = false;
    }
    if (bLifted && (GameData::bOutOfTime || bTaskCompleted)) Lifted::PutBack();
}

// ---- touches ----

bool Item::TouchOpen() const {
    return !bTaskCompleted && !RoomSceneFlags::bPause && ToolFlags::activeToolNo <= 0 &&
           MenuManager::activeMenu.empty();
}

bool Item::Carried() const { return bDrag && !bTaskCompleted && !GameData::bOutOfTime; }

void Item::on_pointer_click(const engine::PointerEvent&) {
    EndTapCue();  // the picture swap copies the item's scale
    if (!TouchOpen()) return;
    if (tutorial_running()) {
        const TutorialSteps* tut = TutorialSteps::Live();
        if (!tut || TutorialFlags::TutorialPhase != 4 || itemActionType != ItemActionType::changeSprite) return;
        engine::Node* f2 = tut->F2Start.get();
        engine::Node* shown = f2 ? f2->child(0) : nullptr;
        if (!shown || shown->name != node()->name) return;
        TutorialFlags::TutorialPhase = 5;
        ChangeSprite();
        PlayClick();
        return;
    }
    if (GameData::bOutOfTime) return;
    switch (itemActionType) {
        case ItemActionType::rotate:
            Rotate();
            PlayClick();
            break;
        case ItemActionType::changeSprite:
            ChangeSprite();
            break;
        case ItemActionType::eraseSprite:
            EraseSprite();
            break;
        default:
            break;
    }
}

void Item::on_begin_drag(const engine::PointerEvent& e) {
    if (!TouchOpen() || bMovingBack || GameData::bOutOfTime) return;
    if (tutorial_running()) {
        const TutorialSteps* tut = TutorialSteps::Live();
        engine::Node* f3 = tut ? tut->F3Start.get() : nullptr;
        if (TutorialFlags::TutorialPhase != 7 || !f3 || f3->child_count() != 1 || f3->child(0)->name != node()->name)
            return;
    }
    bLifted = false;  // a lifted item is carried on
    Lifted::DragBegins(node());
    PlayClick();
    const bool tapItem = itemActionType == ItemActionType::rotate || itemActionType == ItemActionType::changeSprite ||
                         itemActionType == ItemActionType::eraseSprite;
    if (tapItem) TapCue();
    if (itemActionType != ItemActionType::move && itemActionType != ItemActionType::moveAndChangeSprite &&
        itemActionType != ItemActionType::dispose)
        return;
    bCleaning = false;
    bDrag = true;
    // The grip is where the finger went down: a fast first move must not leave
    // the item that far behind the finger.
    diffPos = node()->world_position() - engine::Vec3(e.press_world);
    diffPos.z = 0;
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) {
        sr->order = 10;
        sr->sorting_layer = "MOVE";
    }
    SetGlow();
}

void Item::on_drag(const engine::PointerEvent& e) {
    if (!Carried()) return;
    x = e.screen.x;
    y = e.screen.y;
    engine::Vec3 p = engine::Vec3(e.world) + diffPos;
    if (!(p.x > LeftBorder)) p.x = LeftBorder;
    if (!(p.y < TopBorder)) p.y = TopBorder;
    node()->set_world_position({p.x, p.y, 0});
}

void Item::on_end_drag(const engine::PointerEvent&) {
    if (!Carried()) return;
    Drop();
}

void Item::Drop() {
    bDrag = false;
    switch (itemActionType) {
        case ItemActionType::dispose: {
            auto hits = engine::physics::overlap_circle_all(node()->world_position().xy(), kTrashRadius,
                                                            engine::physics::layer_mask({"Trash"}));
            if (!hits.empty()) {
                bTaskCompleted = true;
                start_routine(FadeOutSprite(0, 0.2f), names::FadeOutSprite);
            } else {
                RefuseDrop();
            }
            break;
        }
        case ItemActionType::move:
        case ItemActionType::moveAndChangeSprite:
            DropOnAnchor();
            break;
        default:
            break;
    }
}

bool Item::AnchorTakes(const engine::Node* anchor) const { return AnchorTakesAt(anchor, node()->world_position()); }

bool Item::AnchorTakesAt(const engine::Node* anchor, engine::Vec3 p) const {
    if (!anchor || anchor->destroying() || anchor->child_count() != 0) return false;
    return engine::distance(p, anchor->world_position()) < SnapItemOffset;
}

// ---- tap, then tap ----

bool Item::Loose() const {
    return itemActionType == ItemActionType::move || itemActionType == ItemActionType::moveAndChangeSprite ||
           itemActionType == ItemActionType::dispose;
}

bool Item::CanLift() const {
    if (!Loose() || !enabled() || bDrag || bLifted || !TouchOpen() || bMovingBack || GameData::bOutOfTime)
        return false;
    if (!tutorial_running()) return true;
    const TutorialSteps* tut = TutorialSteps::Live();
    engine::Node* f3 = tut ? tut->F3Start.get() : nullptr;
    return TutorialFlags::TutorialPhase == 7 && f3 && f3->child_count() == 1 && f3->child(0)->name == node()->name;
}

void Item::Lift() {
    PlayClick();
    bLifted = true;
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) {
        sr->order = 10;
        sr->sorting_layer = "MOVE";
    }
    SetGlow();
}

void Item::PutBack() {
    if (!bLifted) return;
    bLifted = false;
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) {
        sr->order = sortingOrder;
        sr->sorting_layer = "Default";
    }
    ReleaseGlow();
}

engine::Vec3 Item::Bordered(engine::Vec3 p) const {
    if (!(p.x > LeftBorder)) p.x = LeftBorder;
    if (!(p.y < TopBorder)) p.y = TopBorder;
    return {p.x, p.y, 0};
}

bool Item::TakenAt(engine::Vec3 p) const {
    p = Bordered(p);
    switch (itemActionType) {
        case ItemActionType::dispose:
            return !engine::physics::overlap_circle_all(p.xy(), kTrashRadius, engine::physics::layer_mask({"Trash"}))
                        .empty();
        case ItemActionType::move:
        case ItemActionType::moveAndChangeSprite: {
            if (AnchorTakesAt(EndPosition.get(), p)) return itemHolder.empty() || FindLive(itemHolder);
            for (const auto& alt : alternativeEndPositions)
                if (AnchorTakesAt(alt.get(), p)) return true;
            return false;
        }
        default:
            return false;
    }
}

engine::Routine Item::GlideAndDrop(engine::Vec3 p) {
    p = Bordered(p);
    bLifted = false;
    bCleaning = false;  // as an accepted drag start does
    bDrag = true;       // carried: the time-out sends it back as it would a dragged item
    const engine::Vec3 from = node()->world_position();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        co_await engine::wait_seconds(0.03f);
        if (!Carried()) co_return;
        node()->set_world_position(engine::lerp(from, p, static_cast<float>(i) / kSteps));
    }
    Drop();
}

void Item::RefuseDrop() {
    Refuse();
    Glide::Wobble(node());
    start_routine(names::MoveBack);
}

void Item::DropOnAnchor() {
    const bool replaces = itemActionType == ItemActionType::moveAndChangeSprite;
    if (AnchorTakes(EndPosition.get())) {
        if (!itemHolder.empty() && !FindLive(itemHolder)) {
            RefuseDrop();
            return;
        }
        std::string name = selectedAltPrefabName.empty() ? ReplacementName() : selectedAltPrefabName;
        if (replaces && !ResourceExists(name)) {
            // A content fault: the item must not vanish nor count without its replacement.
            engine::Log::line("Item " + node()->name + ": no replacement resource " + ResourcePath(name));
            RefuseDrop();
            return;
        }
        start_routine(names::SnapToPosition);
        if (TutorialFlags::TutorialPhase == 7) TutorialFlags::TutorialPhase = 8;
        return;
    }
    for (std::size_t i = 0; i < alternativeEndPositions.size(); ++i) {
        engine::Node* alt = alternativeEndPositions[i].get();
        if (!AnchorTakes(alt)) continue;
        auto names = split_semicolons(alternativePrefabsName);
        if (i >= names.size() || alternativePrefabsName.empty()) {
            engine::Log::line("Item " + node()->name + ": no resource name for alternative anchor " + alt->name);
            RefuseDrop();
            return;
        }
        std::string name = names[i].empty() ? ReplacementName() : names[i];
        if (replaces && !ResourceExists(name)) {
            engine::Log::line("Item " + node()->name + ": no replacement resource " + ResourcePath(name));
            RefuseDrop();
            return;
        }
        EndPosition = alt;
        selectedAltPrefabName = names[i];
        start_routine(names::SnapToPosition);
        return;
    }
    RefuseDrop();
}

// ---- glow ----

void Item::TapCue() { engine::tween::swell(node(), 0.16f, kTapCueSeconds); }

void Item::EndTapCue() { engine::tween::finish(node()); }

void Item::SetGlow() {
    if (engine::Node* g = FindLive("GLOW"))
        if (auto* glow = g->get_component<Glow>()) glow->ActiveItem = node();
}

void Item::ReleaseGlow() {
    if (engine::Node* g = FindLive("GLOW"))
        if (auto* glow = g->get_component<Glow>()) glow->ActiveItem = {};
}

namespace {
const bool class_state_registered = engine::register_class_state("Item", &Item::ResetForTests, [] {
    return nlohmann::json{{"bCleaning", Item::bCleaning}};
});
}  // namespace

}  // namespace tidy
