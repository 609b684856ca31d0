#include "room/Item.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/GameData.hpp"
#include "common/catalogue/ItemData.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"
#include "names/Names.hpp"
#include "room/Glide.hpp"

namespace tidy {
namespace {

// The single-precision number next below 0.1: ten steps from 0 land on 1.0 exactly.
constexpr float kGlideStep = 0.099999994f;
constexpr float kGlideWait = 0.02f;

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

void set_collider(engine::Node* n, bool on) {
    if (auto* c = n->get_component<engine::Collider2D>()) c->set_enabled(on);
}

}  // namespace

void Item::LastTaskCheck() {
    if (GameData::CompletedTasks + 1 == GameData::TotalTasks) {
        if (!RoomSceneFlags::bPause) pausedByLastTask_ = true;
        RoomSceneFlags::bPause = true;
    }
}

void Item::Notify() {
    static const engine::MessageId msg = engine::intern(names::TaskCompleted);
    engine::Camera* cam = engine::Camera::main();
    if (cam && cam->node()) cam->node()->send_message(msg, node()->world_position());
}

void Item::DisableTouches() {
    set_collider(node(), false);
    set_enabled(false);
}

engine::Node* Item::BuildReplacement(const std::string& resourceName) {
    engine::Node* rep = engine::Resources::instantiate(ResourcePath(resourceName));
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
    engine::Node* holder = FindLive(itemHolder);
    if (!holder) return;
    if (destroyWithItemHolder && placed) placed->set_parent(holder, true);
    if (auto* h = holder->get_component<Item>()) h->ContainingItemsList += swap_a_for_b(node()->name) + ";";
}

engine::Routine Item::SnapToPosition() {
    bCleaning = true;
    bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
    pausedByLastTask_ = false;
    LastTaskCheck();
    co_await engine::end_of_frame();
    co_await Glide::Move(node(), EndPosition, Glide::Pace::Steps(kGlideStep, kGlideWait));

    engine::Node* end = EndPosition.get();
    if (!end || end->destroying()) {
        engine::Log::line("Item " + node()->name + ": end anchor gone during the snap");
        bTaskCompleted = false;
        bCleaning = false;
        if (pausedByLastTask_) RoomSceneFlags::bPause = false;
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
            engine::Log::line("Item " + node()->name + ": replacement " + ResourcePath(name) + " failed");
            bTaskCompleted = false;
            bCleaning = false;
            if (pausedByLastTask_) RoomSceneFlags::bPause = false;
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
    co_await Glide::Move(node(), StartPosition, Glide::Pace::Steps(kGlideStep, kGlideWait));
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
                Item::Refuse();
                return;
            }
        }
    }
    std::string name = ReplacementName();
    if (!ResourceExists(name)) {
        engine::Log::line("Item " + node()->name + ": no replacement resource " + ResourcePath(name));
        Item::Refuse();
        return;
    }
    pausedByLastTask_ = false;
    LastTaskCheck();
    engine::Vec3 before = node()->local_scale;
    node()->local_scale = node()->local_scale * endScaleFactor;
    engine::Node* rep = BuildReplacement(name);
    if (!rep) {
        engine::Log::line("Item " + node()->name + ": replacement " + ResourcePath(name) + " failed");
        node()->local_scale = before;
        if (pausedByLastTask_) RoomSceneFlags::bPause = false;
        Item::Refuse();
        return;
    }
    rep->local_scale = node()->local_scale * endScaleFactor;
    bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
    Notify();
    Item::PlayClick();
    start_routine(names::CiscenjeJeUToku);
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
    start_routine(RotateSprite(0.05f, 0.2f), names::RotateSprite);
}

engine::Routine Item::RotateSprite(float waitTime, float rotateTime) {
    bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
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
                Item::Refuse();
                return;
            }
        }
    }
    Item::PlayClick();
    bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
    SetGlow();
    set_collider(node(), false);
    start_routine(FadeOutSprite(0, 1.0f), names::FadeOutSprite);
}

void Item::FadeOut_CleaningTool() {
    if (fading_) return;  // cleaned once, counted once
    set_collider(node(), false);
    start_routine(FadeOutSprite(0.3f, 1.0f), names::FadeOutSprite);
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
