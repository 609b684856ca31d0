#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Engine.hpp"

namespace engine {
namespace {
void dump_node(const Node& n, nlohmann::json& out) {
    nlohmann::json j;
    j["path"] = n.path();
    j["active"] = n.active_self();
    j["active_in_hierarchy"] = n.active_in_hierarchy();
    Vec3 p = n.world_position();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = n.world_rotation();
    j["scale"] = {n.local_scale.x, n.local_scale.y, n.local_scale.z};
    if (!n.tag.empty()) j["tag"] = n.tag;
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : n.components()) {
        nlohmann::json cj;
        cj["type"] = std::string(c->type_name());
        cj["enabled"] = c->enabled();
        c->dump(cj);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    out.push_back(std::move(j));
    for (auto& ch : n.children()) dump_node(*ch, out);
}
}  // namespace

nlohmann::json Engine::dump_state() const {
    nlohmann::json out;
    out["scene"] = scenes_.current_name();
    out["frame"] = Time::frame_count;
    out["time"] = Time::time;
    nlohmann::json nodes = nlohmann::json::array();
    for_each_root([&](Node& r) { dump_node(r, nodes); });
    out["nodes"] = std::move(nodes);
    nlohmann::json state = nlohmann::json::object();
    for (auto& [name, fn] : reporters_) state[name] = fn();
    out["state"] = std::move(state);
    // One number for the whole state, the random generator's included: two runs
    // that drew differently differ here even where nothing shows it yet.
    std::ostringstream generator;
    generator << random_;
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const std::string& part : {out.dump(), generator.str()})
        for (unsigned char ch : part) h = (h ^ ch) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    out["hash"] = hex;
    return out;
}

}  // namespace engine
