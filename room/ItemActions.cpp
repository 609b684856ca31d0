#include "room/ItemActions.hpp"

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
#include "room/Glide.hpp"
#include "room/Item.hpp"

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

ItemActions::ItemActions(Item& item) : item_(item) {}

void ItemActions::LastTaskCheck() {
    if (GameData::CompletedTasks + 1 == GameData::TotalTasks) {
        if (!RoomSceneFlags::bPause) pausedByLastTask_ = true;
        RoomSceneFlags::bPause = true;
    }
}

void ItemActions::Notify() {
    static const engine::MessageId msg = engine::intern("TaskCompleted");
    engine::Camera* cam = engine::Camera::main();
    if (cam && cam->node()) cam->node()->send_message(msg, item_.node()->world_position());
}

void ItemActions::DisableTouches() {
    set_collider(item_.node(), false);
    item_.set_enabled(false);
}

engine::Node* ItemActions::BuildReplacement(const std::string& resourceName) {
    engine::Node* rep = engine::Resources::instantiate(item_.ResourcePath(resourceName));
    if (!rep) return nullptr;
    engine::Node* end = item_.EndPosition.get();
    if (end) {
        end->local_scale = {1, 1, 1};
        rep->set_parent(end, true);
        rep->local_position = {};
    } else {
        // No anchor: the replacement takes the item's own place.
        engine::Log::line("Item " + item_.node()->name + ": no end anchor, replacement put in its place");
        rep->set_parent(item_.node()->parent(), true);
        rep->local_position = item_.node()->local_position;
    }
    rep->rotate(item_.endRotation);
    set_collider(rep, false);
    if (auto* it = rep->get_component<Item>()) it->set_enabled(false);
    return rep;
}

void ItemActions::HolderBookkeeping(engine::Node* placed) {
    if (item_.itemHolder.empty()) return;
    engine::Node* holder = Item::FindLive(item_.itemHolder);
    if (!holder) return;
    if (item_.destroyWithItemHolder && placed) placed->set_parent(holder, true);
    if (auto* h = holder->get_component<Item>()) h->ContainingItemsList += swap_a_for_b(item_.node()->name) + ";";
}

engine::Routine ItemActions::SnapToPosition() {
    Item::bCleaning = true;
    item_.bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
    pausedByLastTask_ = false;
    LastTaskCheck();
    co_await engine::end_of_frame();
    co_await Glide::Move(item_.node(), item_.EndPosition, Glide::Pace::Steps(kGlideStep, kGlideWait));

    engine::Node* end = item_.EndPosition.get();
    if (!end || end->destroying()) {
        engine::Log::line("Item " + item_.node()->name + ": end anchor gone during the snap");
        item_.bTaskCompleted = false;
        Item::bCleaning = false;
        if (pausedByLastTask_) RoomSceneFlags::bPause = false;
        item_.RefuseDrop();
        co_return;
    }
    item_.node()->set_world_position(end->world_position());

    if (item_.itemActionType == ItemActionType::moveAndChangeSprite) {
        std::string name = item_.selectedAltPrefabName.empty() ? item_.ReplacementName() : item_.selectedAltPrefabName;
        engine::Vec3 scale = item_.node()->local_scale * item_.endScaleFactor;
        engine::Node* rep = BuildReplacement(name);
        if (!rep) {
            // Checked at the drop; a broken resource still must not count the task.
            engine::Log::line("Item " + item_.node()->name + ": replacement " + item_.ResourcePath(name) + " failed");
            item_.bTaskCompleted = false;
            Item::bCleaning = false;
            if (pausedByLastTask_) RoomSceneFlags::bPause = false;
            item_.RefuseDrop();
            co_return;
        }
        rep->local_scale = scale;
        Notify();
        HolderBookkeeping(rep);
        if (auto* sr = item_.node()->get_component<engine::SpriteRenderer>()) sr->set_enabled(false);
        Item::bCleaning = false;
        item_.ReleaseGlow();
        item_.node()->destroy();
        co_return;
    }

    Notify();
    end->local_scale = {1, 1, 1};
    item_.node()->set_parent(end, true);
    item_.node()->local_position = {};
    if (auto* sr = item_.node()->get_component<engine::SpriteRenderer>()) {
        sr->order = item_.sortingOrder;
        sr->sorting_layer = "Default";
    }
    item_.node()->set_world_rotation(item_.endRotation);
    item_.node()->local_scale = item_.node()->local_scale * item_.endScaleFactor;
    DisableTouches();
    HolderBookkeeping(item_.node());
    item_.ReleaseGlow();
    co_await engine::wait_seconds(0.5f);
    Item::bCleaning = false;
}

engine::Routine ItemActions::MoveBack() {
    if (item_.bMovingBack) co_return;
    item_.bMovingBack = true;
    co_await engine::end_of_frame();
    item_.ReleaseGlow();
    co_await Glide::Move(item_.node(), item_.StartPosition, Glide::Pace::Steps(kGlideStep, kGlideWait));
    item_.node()->set_world_position(item_.StartPosition);
    if (auto* sr = item_.node()->get_component<engine::SpriteRenderer>()) {
        sr->order = item_.sortingOrder;
        sr->sorting_layer = "Default";
    }
    item_.bMovingBack = false;
}

void ItemActions::ChangeSprite() {
    if (!item_.DepnedentItemsList.empty()) {
        for (const auto& part : split_semicolons(item_.DepnedentItemsList)) {
            if (item_.ContainingItemsList.find(part + ";") == std::string::npos) {
                Item::Refuse();
                return;
            }
        }
    }
    std::string name = item_.ReplacementName();
    if (!item_.ResourceExists(name)) {
        engine::Log::line("Item " + item_.node()->name + ": no replacement resource " + item_.ResourcePath(name));
        Item::Refuse();
        return;
    }
    pausedByLastTask_ = false;
    LastTaskCheck();
    engine::Vec3 before = item_.node()->local_scale;
    item_.node()->local_scale = item_.node()->local_scale * item_.endScaleFactor;
    engine::Node* rep = BuildReplacement(name);
    if (!rep) {
        engine::Log::line("Item " + item_.node()->name + ": replacement " + item_.ResourcePath(name) + " failed");
        item_.node()->local_scale = before;
        if (pausedByLastTask_) RoomSceneFlags::bPause = false;
        Item::Refuse();
        return;
    }
    rep->local_scale = item_.node()->local_scale * item_.endScaleFactor;
    item_.bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
    Notify();
    Item::PlayClick();
    item_.start_routine("CiscenjeJeUToku");
    if (auto* sr = item_.node()->get_component<engine::SpriteRenderer>()) sr->set_enabled(false);
}

engine::Routine ItemActions::CiscenjeJeUToku() {
    Item::bCleaning = true;
    co_await engine::wait_seconds(0.5f);
    Item::bCleaning = false;
    auto* sr = item_.node()->get_component<engine::SpriteRenderer>();
    if (sr && !sr->enabled()) item_.node()->destroy();
}

void ItemActions::Rotate() {
    if (item_.bRotated) return;
    item_.bRotated = true;
    item_.start_routine(RotateSprite(0.05f, 0.2f), "RotateSprite");
}

engine::Routine ItemActions::RotateSprite(float waitTime, float rotateTime) {
    item_.bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
    Item::bCleaning = true;
    item_.SetGlow();
    LastTaskCheck();
    co_await engine::wait_seconds(waitTime);
    const float from = item_.startRotation, to = item_.endRotation;
    float elapsed = 0;
    int i = 0;
    while (!(i > 999 || elapsed > 1.0f)) {
        ++i;
        elapsed += engine::Time::delta_time / rotateTime;
        co_await engine::end_of_frame();
        item_.node()->set_world_rotation(nlerp_degrees(from, to, std::clamp(elapsed, 0.0f, 1.0f)));
    }
    Notify();
    DisableTouches();
    item_.ReleaseGlow();
    co_await engine::wait_seconds(0.5f);
    Item::bCleaning = false;
}

void ItemActions::EraseSprite() {
    if (!item_.DepnedentItemsList.empty()) {
        for (const auto& part : split_semicolons(item_.DepnedentItemsList)) {
            if (part.empty()) continue;  // a trailing ';' names nothing
            if (!item_.node()->find_child(part)) {
                Item::Refuse();
                return;
            }
        }
    }
    Item::PlayClick();
    item_.bTaskCompleted = true;
    RoomSceneFlags::bTaskAnim = true;
    item_.SetGlow();
    set_collider(item_.node(), false);
    item_.start_routine(FadeOutSprite(0, 1.0f), "FadeOutSprite");
}

void ItemActions::FadeOut_CleaningTool() {
    if (fading_) return;  // cleaned once, counted once
    set_collider(item_.node(), false);
    item_.start_routine(FadeOutSprite(0.3f, 1.0f), "FadeOutSprite");
}

engine::Routine ItemActions::FadeOutSprite(float waitTime, float fadeTime) {
    fading_ = true;
    Item::bCleaning = true;
    LastTaskCheck();
    co_await engine::wait_seconds(waitTime);
    std::vector<engine::NodeRef> children;
    for (const auto& ch : item_.node()->children()) children.emplace_back(ch.get());
    const float step = 0.05f / fadeTime;
    auto* sr = item_.node()->get_component<engine::SpriteRenderer>();
    while (sr && sr->color.a > 0) {
        co_await engine::wait_seconds(0.05f);
        engine::Color c{1, 1, 1, sr->color.a - step};
        sr->color = c;
        for (const auto& ref : children)
            if (engine::Node* ch = ref.get())
                if (auto* csr = ch->get_component<engine::SpriteRenderer>()) csr->color = c;
    }
    Notify();
    item_.ReleaseGlow();
    co_await engine::wait_seconds(0.5f);
    Item::bCleaning = false;
    item_.node()->destroy();
}

}  // namespace tidy
