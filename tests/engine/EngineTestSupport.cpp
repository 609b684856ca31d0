#include "tests/engine/EngineTestSupport.hpp"

#include "engine/Registry.hpp"

namespace enginetest {
namespace {
const bool registered = [] {
    register_component<Probe>("TestProbe", [](Fields<Probe>& f) {
        f.add("label", &Probe::label)
            .add("count", &Probe::count)
            .add("speed", &Probe::speed)
            .add("offset", &Probe::offset)
            .add("target", &Probe::target)
            .add("targets", &Probe::targets);
    });
    register_component<Survivor>("TestSurvivor");
    // A reader that trusts its input, as a hurried custom field might.
    register_component<Probe>("TestCustomReader", [](Fields<Probe>& f) {
        f.custom("raw", [](Probe& p, const nlohmann::json& j, LoadContext&) { p.count = j.get<int>(); });
    });
    return true;
}();
}  // namespace
}  // namespace enginetest
