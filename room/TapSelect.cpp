#include "room/TapSelect.hpp"

#include "engine/ClassState.hpp"
#include "engine/Physics.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"
#include "room/Lifted.hpp"

namespace tidy {
namespace {

template <class T>
T* owner(engine::Node* n) {
    for (; n; n = n->parent())
        if (auto* c = n->get_component<T>(); c && !c->destroyed()) return c;
    return nullptr;
}

bool on_trash(engine::Node* hit) {
    const int trash = engine::physics::layer_index("Trash");
    for (engine::Node* n = hit; n && trash >= 0; n = n->parent())
        if (n->layer == trash) return true;
    return false;
}

}  // namespace

void TapSelect::Attach(engine::Engine& e) {
    Detach(e);
    taker_ = e.input().add_tap_taker(&TapSelect::OnTap);
}

void TapSelect::Detach(engine::Engine& e) {
    if (taker_) e.input().remove_tap_taker(taker_);
    taker_ = 0;
    Lifted::Forget();
}

bool TapSelect::OnTap(const engine::PointerEvent& e, engine::Node* hit) {
    Item* hitItem = owner<Item>(hit);
    CleaningTool* hitTool = owner<CleaningTool>(hit);
    engine::Node* lifted = Lifted::Get();
    if (!lifted) {
        Lifted::Forget();
        if (hitItem && hitItem->CanLift()) {
            hitItem->Lift();
            Lifted::Set(hitItem->node());
            return true;
        }
        if (hitTool && hitTool->CanLift()) {
            hitTool->Lift();
            Lifted::Set(hitTool->node());
            return true;
        }
        return false;
    }
    // A button (pause, hint) keeps its tap; what was lifted goes back.
    if (owner<engine::Button>(hit) && !hitTool) {
        Lifted::PutBack();
        return false;
    }
    const engine::Vec3 p{e.world.x, e.world.y, 0};
    if (Item* it = lifted->get_component<Item>()) {
        if (hitItem == it) {
            Lifted::PutBack();
            return true;
        }
        if (it->TakenAt(p)) {
            Lifted::Forget();
            it->start_routine(it->GlideAndDrop(p), names::GlideAndDrop);
            return true;
        }
        Lifted::PutBack();
        if (hitItem && hitItem->CanLift()) {  // another loose thing: that one now
            hitItem->Lift();
            Lifted::Set(hitItem->node());
            return true;
        }
        if (on_trash(hit)) {  // the trash, for a thing that does not go there
            Item::Refuse();
            return true;
        }
        return false;
    }
    if (CleaningTool* tool = lifted->get_component<CleaningTool>()) {
        if (hitTool == tool) {
            Lifted::PutBack();
            return true;
        }
        if (tool->CleansAt(p)) {
            Lifted::Forget();
            tool->start_routine(tool->GlideAndClean(p), names::GlideAndClean);
            return true;
        }
        Lifted::PutBack();
        if (hitItem && hitItem->itemActionType == ItemActionType::clean && hitItem->enabled()) {
            Item::Refuse();  // a dirt this tool does not clean
            return true;
        }
        return true;
    }
    Lifted::Forget();
    return false;
}

void TapSelect::ResetForTests() {
    Lifted::Forget();
    taker_ = 0;
}

namespace {
const bool class_state_registered = engine::register_class_state("TapSelect", &TapSelect::ResetForTests);
}  // namespace

}  // namespace tidy
