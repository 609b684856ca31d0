#include "room/CleaningTool.hpp"
#include <nlohmann/json.hpp>

namespace tidy {
namespace {
const bool registered = engine::register_component<CleaningTool>(
    "CleaningTool", [](engine::Fields<CleaningTool>& f) {
        f.add("toolType", &CleaningTool::toolType).add("ToolNo", &CleaningTool::ToolNo);
    });
}  // namespace
}  // namespace tidy
namespace tidy {
void CleaningTool::start() {}
void CleaningTool::update() {}
void CleaningTool::on_begin_drag(const engine::PointerEvent&) {}
void CleaningTool::on_drag(const engine::PointerEvent&) {}
void CleaningTool::on_end_drag(const engine::PointerEvent&) {}
const engine::MessageTableBase* CleaningTool::messages() const { return nullptr; }
void CleaningTool::dump(nlohmann::json&) const {}
}  // namespace tidy
