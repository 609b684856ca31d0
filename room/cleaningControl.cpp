#include "room/cleaningControl.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<cleaningControl>(
    "cleaningControl", [](engine::Fields<cleaningControl>& f) {
        f.add("cleaningtool1", &cleaningControl::cleaningtool1)
            .add("cleaningtool2", &cleaningControl::cleaningtool2)
            .add("cleaningtool3", &cleaningControl::cleaningtool3);
    });
}  // namespace
}  // namespace tidy
namespace tidy {
void cleaningControl::awake() {}
void cleaningControl::on_destroy() {}
const engine::MessageTableBase* cleaningControl::messages() const { return nullptr; }
}  // namespace tidy
