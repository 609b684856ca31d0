#include "room/Item.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "audio/SoundManager.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"
#include "room/CleaningTool.hpp"
#include "room/GameData.hpp"
#include "room/Glide.hpp"
#include "room/Glow.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"
#include "room/catalogue/ItemData.hpp"
#include "screens/MenuManager.hpp"

namespace tidy {
namespace {

// The single-precision number next below 0.1: ten steps from 0 land on 1.0 exactly.
constexpr float kGlideStep = 0.099999994f;
constexpr float kGlideWait = 0.02f;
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

void play_click() {
    if (auto* s = SoundManager::Instance()) s->Play_ToolClick();
}

bool tutorial_running() { return Tutorial::bTutorial && GameData::TutorialShown == 0; }

engine::Vec3 touch_world(const engine::PointerEvent& e) {
    if (auto* cam = engine::Camera::main()) return engine::Vec3(cam->screen_to_world(e.screen));
    return engine::Vec3(e.world);
}

// Rotation about the screen axis as a unit quaternion (w, z); normalised lerp
// along the shorter arc, back to degrees.
float nlerp_degrees(float from, float to, float t) {
    float h0 = from * engine::kDegToRad * 0.5f, h1 = to * engine::kDegToRad * 0.5f;
    float w0 = std::cos(h0), z0 = std::sin(h0);
    float w1 = std::cos(h1), z1 = std::sin(h1);
    if (w0 * w1 + z0 * z1 < 0) {
        w1 = -w1;
        z1 = -z1;
    }
    float w = w0 + (w1 - w0) * t, z = z0 + (z1 - z0) * t;
    return 2.0f * std::atan2(z, w) / engine::kDegToRad;
}

engine::Node* find_live(std::string_view name) {
    auto* e = engine::Engine::current();
    if (!e || name.empty()) return nullptr;
    engine::Node* n = e->find(name);
    return n && !n->destroying() ? n : nullptr;
}

std::string resource_path(const std::string& name) {
    return "Items/Room" + std::to_string(RoomScene::selectedRoom) + "/" + name;
}

bool prefab_exists(const std::string& name) {
    const engine::Resource* r = engine::Resources::load(resource_path(name));
    return r && r->kind == engine::Resource::Kind::Prefab;
}

void set_collider(engine::Node* n, bool on) {
    if (auto* c = n->get_component<engine::Collider2D>()) c->set_enabled(on);
}

}  // namespace

void Item::ResetForTests() {
    bCleaning = false;
    TopBorder = 1e9f;
    LeftBorder = -1e9f;
    RefusedCount = 0;
}

const engine::MessageTableBase* Item::messages() const {
    static const auto table = engine::MessageTable<Item>()
                                  .on("SnapToPosition", &Item::SnapToPosition)
                                  .on("MoveBack", &Item::MoveBack)
                                  .on("CiscenjeJeUToku", &Item::CiscenjeJeUToku)
                                  .on("FadeOut_CleaningTool", &Item::FadeOut_CleaningTool)
                                  .on("Rotate", &Item::Rotate)
                                  .on("ChangeSprite", &Item::ChangeSprite)
                                  .on("EraseSprite", &Item::EraseSprite)
                                  .on("SetGlow", &Item::SetGlow)
                                  .on("ReleaseGlow", &Item::ReleaseGlow);
    return &table;
}

void Item::dump(nlohmann::json& out) const {
    out["action"] = std::string(to_string(itemActionType));
    out["bTaskCompleted"] = bTaskCompleted;
    out["bDrag"] = bDrag;
    out["bMovingBack"] = bMovingBack;
}

std::string Item::ReplacementName() const { return swap_a_for_b(node()->name); }

void Item::start() {
    bCleaning = false;
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) sortingOrder = sr->order;
}

void Item::update() {
    if (GameData::bOutOfTime && bDrag) {
        start_routine("MoveBack");
        bDrag = false;
    }
}

// ---- touches ----

void Item::on_pointer_click(const engine::PointerEvent&) {
    if (bTaskCompleted || RoomScene::bPause || CleaningTool::activeToolNo > 0 || !MenuManager::activeMenu.empty())
        return;
    if (tutorial_running()) {
        Tutorial* tut = Tutorial::Instance();
        if (!tut || Tutorial::TutorialPhase != 4 || itemActionType != ItemActionType::changeSprite) return;
        engine::Node* f2 = tut->F2Start.get();
        engine::Node* shown = f2 ? f2->child(0) : nullptr;
        if (!shown || shown->name != node()->name) return;
        Tutorial::TutorialPhase = 5;
        ChangeSprite();
        play_click();
        return;
    }
    if (GameData::bOutOfTime) return;
    switch (itemActionType) {
        case ItemActionType::rotate:
            Rotate();
            play_click();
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
    if (bTaskCompleted || bMovingBack || GameData::bOutOfTime || RoomScene::bPause || CleaningTool::activeToolNo > 0 ||
        !MenuManager::activeMenu.empty())
        return;
    if (tutorial_running()) {
        Tutorial* tut = Tutorial::Instance();
        engine::Node* f3 = tut ? tut->F3Start.get() : nullptr;
        if (Tutorial::TutorialPhase != 7 || !f3 || f3->child_count() != 1 || f3->child(0)->name != node()->name) return;
    }
    play_click();
    if (itemActionType != ItemActionType::move && itemActionType != ItemActionType::moveAndChangeSprite &&
        itemActionType != ItemActionType::dispose)
        return;
    bCleaning = false;
    bDrag = true;
    diffPos = node()->world_position() - touch_world(e);
    diffPos.z = 0;
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) {
        sr->order = 10;
        sr->sorting_layer = "MOVE";
    }
    SetGlow();
}

void Item::on_drag(const engine::PointerEvent& e) {
    if (bTaskCompleted || GameData::bOutOfTime || !bDrag) return;
    x = e.screen.x;
    y = e.screen.y;
    engine::Vec3 p = touch_world(e) + diffPos;
    if (!(p.x > LeftBorder)) p.x = LeftBorder;
    if (!(p.y < TopBorder)) p.y = TopBorder;
    node()->set_world_position({p.x, p.y, 0});
}

void Item::on_end_drag(const engine::PointerEvent&) {
    if (bTaskCompleted || GameData::bOutOfTime || !bDrag) return;
    bDrag = false;
    switch (itemActionType) {
        case ItemActionType::dispose: {
            auto hits = engine::physics::overlap_circle_all(node()->world_position().xy(), kTrashRadius,
                                                            engine::physics::layer_mask({"Trash"}));
            if (!hits.empty()) {
                bTaskCompleted = true;
                start_routine(FadeOutSprite(0, 0.2f), "FadeOutSprite");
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

bool Item::AnchorTakes(const engine::Node* anchor) const {
    if (!anchor || anchor->destroying() || anchor->child_count() != 0) return false;
    return engine::distance(node()->world_position(), anchor->world_position()) < SnapItemOffset;
}

void Item::RefuseDrop() {
    ++RefusedCount;
    if (auto* s = SoundManager::Instance()) s->Play_Error();
    start_routine("MoveBack");
}

void Item::DropOnAnchor() {
    const bool replaces = itemActionType == ItemActionType::moveAndChangeSprite;
    if (AnchorTakes(EndPosition.get())) {
        if (!itemHolder.empty() && !find_live(itemHolder)) {
            RefuseDrop();
            return;
        }
        std::string name = selectedAltPrefabName.empty() ? ReplacementName() : selectedAltPrefabName;
        if (replaces && !prefab_exists(name)) {
            // A content fault: the item must not vanish nor count without its replacement.
            engine::Log::line("Item " + node()->name + ": no replacement resource " + resource_path(name));
            RefuseDrop();
            return;
        }
        start_routine("SnapToPosition");
        if (Tutorial::TutorialPhase == 7) Tutorial::TutorialPhase = 8;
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
        if (replaces && !prefab_exists(name)) {
            engine::Log::line("Item " + node()->name + ": no replacement resource " + resource_path(name));
            RefuseDrop();
            return;
        }
        EndPosition = alt;
        selectedAltPrefabName = names[i];
        start_routine("SnapToPosition");
        return;
    }
    RefuseDrop();
}

// ---- glow ----

void Item::SetGlow() {
    if (engine::Node* g = find_live("GLOW"))
        if (auto* glow = g->get_component<Glow>()) glow->ActiveItem = node();
}

void Item::ReleaseGlow() {
    if (engine::Node* g = find_live("GLOW"))
        if (auto* glow = g->get_component<Glow>()) glow->ActiveItem = {};
}

// ---- shared steps ----

void Item::LastTaskCheck() {
    if (GameData::CompletedTasks + 1 == GameData::TotalTasks) {
        if (!RoomScene::bPause) pausedByLastTask_ = true;
        RoomScene::bPause = true;
    }
}

void Item::Notify() {
    static const engine::MessageId msg = engine::intern("TaskCompleted");
    engine::Camera* cam = engine::Camera::main();
    if (cam && cam->node()) cam->node()->send_message(msg, node()->world_position());
}

void Item::DisableTouches() {
    set_collider(node(), false);
    set_enabled(false);
}

engine::Node* Item::BuildReplacement(const std::string& resourceName) {
    engine::Node* rep = engine::Resources::instantiate(resource_path(resourceName));
    if (!rep) return nullptr;
    engine::Node* end = EndPosition.get();
    if (end) {
        end->local_scale = {1, 1, 1};
        rep->set_parent(end, true);
        rep->local_position = {};
    } else {
        // No anchor: the replacement takes the item's own place.
        engine::Log::line("Item " + node()->name + ": no end anchor, replacement put in its place");
        rep->set_parent(node()->parent(), true);
        rep->local_position = node()->local_position;
    }
    rep->rotate(endRotation);
    set_collider(rep, false);
    if (auto* it = rep->get_component<Item>()) it->set_enabled(false);
    return rep;
}

void Item::HolderBookkeeping(engine::Node* placed) {
    if (itemHolder.empty()) return;
    engine::Node* holder = find_live(itemHolder);
    if (!holder) return;
    if (destroyWithItemHolder && placed) placed->set_parent(holder, true);
    if (auto* h = holder->get_component<Item>()) h->ContainingItemsList += swap_a_for_b(node()->name) + ";";
}

// ---- sequences ----

engine::Routine Item::SnapToPosition() {
    bCleaning = true;
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    pausedByLastTask_ = false;
    LastTaskCheck();
    co_await engine::end_of_frame();
    co_await Glide(node(), EndPosition, GlidePace::Steps(kGlideStep, kGlideWait));

    engine::Node* end = EndPosition.get();
    if (!end || end->destroying()) {
        engine::Log::line("Item " + node()->name + ": end anchor gone during the snap");
        bTaskCompleted = false;
        bCleaning = false;
        if (pausedByLastTask_) RoomScene::bPause = false;
        RefuseDrop();
        co_return;
    }
    node()->set_world_position(end->world_position());

    if (itemActionType == ItemActionType::moveAndChangeSprite) {
        std::string name = selectedAltPrefabName.empty() ? ReplacementName() : selectedAltPrefabName;
        engine::Vec3 scale = node()->local_scale * endScaleFactor;
        engine::Node* rep = BuildReplacement(name);
        if (!rep) {
            // Checked at the drop; a broken resource still must not count the task.
            engine::Log::line("Item " + node()->name + ": replacement " + resource_path(name) + " failed");
            bTaskCompleted = false;
            bCleaning = false;
            if (pausedByLastTask_) RoomScene::bPause = false;
            RefuseDrop();
            co_return;
        }
        rep->local_scale = scale;
        Notify();
        HolderBookkeeping(rep);
        if (auto* sr = node()->get_component<engine::SpriteRenderer>()) sr->set_enabled(false);
        bCleaning = false;
        ReleaseGlow();
        node()->destroy();
        co_return;
    }

    Notify();
    end->local_scale = {1, 1, 1};
    node()->set_parent(end, true);
    node()->local_position = {};
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) {
        sr->order = sortingOrder;
        sr->sorting_layer = "Default";
    }
    node()->set_world_rotation(endRotation);
    node()->local_scale = node()->local_scale * endScaleFactor;
    DisableTouches();
    HolderBookkeeping(node());
    ReleaseGlow();
    co_await engine::wait_seconds(0.5f);
    bCleaning = false;
}

engine::Routine Item::MoveBack() {
    if (bMovingBack) co_return;
    bMovingBack = true;
    co_await engine::end_of_frame();
    ReleaseGlow();
    co_await Glide(node(), StartPosition, GlidePace::Steps(kGlideStep, kGlideWait));
    node()->set_world_position(StartPosition);
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) {
        sr->order = sortingOrder;
        sr->sorting_layer = "Default";
    }
    bMovingBack = false;
}

void Item::ChangeSprite() {
    if (!DepnedentItemsList.empty()) {
        for (const auto& part : split_semicolons(DepnedentItemsList)) {
            if (ContainingItemsList.find(part + ";") == std::string::npos) {
                ++RefusedCount;
                if (auto* s = SoundManager::Instance()) s->Play_Error();
                return;
            }
        }
    }
    std::string name = ReplacementName();
    if (!prefab_exists(name)) {
        engine::Log::line("Item " + node()->name + ": no replacement resource " + resource_path(name));
        ++RefusedCount;
        if (auto* s = SoundManager::Instance()) s->Play_Error();
        return;
    }
    pausedByLastTask_ = false;
    LastTaskCheck();
    engine::Vec3 before = node()->local_scale;
    node()->local_scale = node()->local_scale * endScaleFactor;
    engine::Node* rep = BuildReplacement(name);
    if (!rep) {
        engine::Log::line("Item " + node()->name + ": replacement " + resource_path(name) + " failed");
        node()->local_scale = before;
        if (pausedByLastTask_) RoomScene::bPause = false;
        ++RefusedCount;
        if (auto* s = SoundManager::Instance()) s->Play_Error();
        return;
    }
    rep->local_scale = node()->local_scale * endScaleFactor;
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    Notify();
    play_click();
    start_routine("CiscenjeJeUToku");
    if (auto* sr = node()->get_component<engine::SpriteRenderer>()) sr->set_enabled(false);
}

engine::Routine Item::CiscenjeJeUToku() {
    bCleaning = true;
    co_await engine::wait_seconds(0.5f);
    bCleaning = false;
    auto* sr = node()->get_component<engine::SpriteRenderer>();
    if (sr && !sr->enabled()) node()->destroy();
}

void Item::Rotate() {
    if (bRotated) return;
    bRotated = true;
    start_routine(RotateSprite(0.05f, 0.2f), "RotateSprite");
}

engine::Routine Item::RotateSprite(float waitTime, float rotateTime) {
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    bCleaning = true;
    SetGlow();
    LastTaskCheck();
    co_await engine::wait_seconds(waitTime);
    const float from = startRotation, to = endRotation;
    float elapsed = 0;
    int i = 0;
    while (!(i > 999 || elapsed > 1.0f)) {
        ++i;
        elapsed += engine::Time::delta_time / rotateTime;
        co_await engine::end_of_frame();
        node()->set_world_rotation(nlerp_degrees(from, to, std::clamp(elapsed, 0.0f, 1.0f)));
    }
    Notify();
    DisableTouches();
    ReleaseGlow();
    co_await engine::wait_seconds(0.5f);
    bCleaning = false;
}

void Item::EraseSprite() {
    if (!DepnedentItemsList.empty()) {
        for (const auto& part : split_semicolons(DepnedentItemsList)) {
            if (part.empty()) continue;  // a trailing ';' names nothing
            if (!node()->find_child(part)) {
                ++RefusedCount;
                if (auto* s = SoundManager::Instance()) s->Play_Error();
                return;
            }
        }
    }
    play_click();
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    SetGlow();
    set_collider(node(), false);
    start_routine(FadeOutSprite(0, 1.0f), "FadeOutSprite");
}

void Item::FadeOut_CleaningTool() {
    if (fading_) return;  // cleaned once, counted once
    set_collider(node(), false);
    start_routine(FadeOutSprite(0.3f, 1.0f), "FadeOutSprite");
}

engine::Routine Item::FadeOutSprite(float waitTime, float fadeTime) {
    fading_ = true;
    bCleaning = true;
    LastTaskCheck();
    co_await engine::wait_seconds(waitTime);
    std::vector<engine::NodeRef> children;
    for (const auto& ch : node()->children()) children.emplace_back(ch.get());
    const float step = 0.05f / fadeTime;
    auto* sr = node()->get_component<engine::SpriteRenderer>();
    while (sr && sr->color.a > 0) {
        co_await engine::wait_seconds(0.05f);
        engine::Color c{1, 1, 1, sr->color.a - step};
        sr->color = c;
        for (const auto& ref : children)
            if (engine::Node* ch = ref.get())
                if (auto* csr = ch->get_component<engine::SpriteRenderer>()) csr->color = c;
    }
    Notify();
    ReleaseGlow();
    co_await engine::wait_seconds(0.5f);
    bCleaning = false;
    node()->destroy();
}

}  // namespace tidy
