#include "room/cleaningControl.hpp"

#include "engine/UI.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered =
    engine::register_component<cleaningControl>("cleaningControl", [](engine::Fields<cleaningControl>& f) {
        f.add("cleaningtool1", &cleaningControl::cleaningtool1)
            .add("cleaningtool2", &cleaningControl::cleaningtool2)
            .add("cleaningtool3", &cleaningControl::cleaningtool3);
    });
}  // namespace

cleaningControl* cleaningControl::instance() { return instance_; }

void cleaningControl::awake() { instance_ = this; }

void cleaningControl::on_destroy() {
    if (instance_ == this) instance_ = nullptr;
}

const engine::MessageTableBase* cleaningControl::messages() const {
    static const auto table = engine::MessageTable<cleaningControl>()
                                  .on(names::stopRaycast, &cleaningControl::stopRaycast)
                                  .on(names::StartRaycast, &cleaningControl::StartRaycast);
    return &table;
}

void cleaningControl::SetRaycast(bool on) {
    for (const auto* ref : {&cleaningtool1, &cleaningtool2, &cleaningtool3})
        if (engine::Node* n = ref->get())
            if (auto* img = n->get_component<engine::Image>()) img->raycast_target = on;
}

void cleaningControl::stopRaycast() { SetRaycast(false); }
void cleaningControl::StartRaycast() { SetRaycast(true); }

}  // namespace tidy
