#include "room/Item.hpp"

#include <nlohmann/json.hpp>

namespace tidy {
namespace {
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
}  // namespace
}  // namespace tidy
namespace tidy {
void Item::start() {}
void Item::update() {}
void Item::on_pointer_click(const engine::PointerEvent&) {}
void Item::on_begin_drag(const engine::PointerEvent&) {}
void Item::on_drag(const engine::PointerEvent&) {}
void Item::on_end_drag(const engine::PointerEvent&) {}
const engine::MessageTableBase* Item::messages() const { return nullptr; }
void Item::dump(nlohmann::json&) const {}
}  // namespace tidy
