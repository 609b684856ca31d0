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

// A first tap lifts a loose item or a tool that can be lifted.
template <class T>
bool lift(T* thing) {
    if (!thing || !thing->CanLift()) return false;
    thing->Lift();
    Lifted::Set(thing->node());
    return true;
}

// A second tap, with an item or a tool lifted: on the thing itself it goes back;
// where it does its work (works()) it glides there and does it (glide()). Both
// take the tap. Anywhere else it goes back and false says the caller decides
// what else the tap does.
template <class T, class Works, class Glide>
bool place(T* thing, T* hit, Works works, Glide glide) {
    if (hit == thing) {
        Lifted::PutBack();
        return true;
    }
    if (works()) {
        Lifted::Forget();
        glide();
        return true;
    }
    Lifted::PutBack();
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
        return lift(hitItem) || lift(hitTool);
    }
    // A button (pause, hint) keeps its tap; what was lifted goes back.
    if (owner<engine::Button>(hit) && !hitTool) {
        Lifted::PutBack();
        return false;
    }
    const engine::Vec3 p{e.world.x, e.world.y, 0};
    if (Item* it = lifted->get_component<Item>()) {
        if (place(
                it, hitItem, [&] { return it->TakenAt(p); },
                [&] { it->start_routine(it->GlideAndDrop(p), names::GlideAndDrop); }))
            return true;
        // Another loose thing: that one now.
        if (lift(hitItem)) return true;
        if (on_trash(hit)) {  // the trash, for a thing that does not go there
            Item::Refuse();
            return true;
        }
        return false;
    }
    if (CleaningTool* tool = lifted->get_component<CleaningTool>()) {
        if (place(
                tool, hitTool, [&] { return tool->CleansAt(p); },
                [&] { tool->start_routine(tool->GlideAndClean(p), names::GlideAndClean); }))
            return true;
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
