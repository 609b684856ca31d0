#include "engine/ClassState.hpp"

#include <algorithm>

namespace engine {
namespace {
// Built on first use: registrations run during other files' static start-up.
std::vector<ClassState>& states() {
    static std::vector<ClassState> s;
    return s;
}
}  // namespace

bool register_class_state(std::string name, std::function<void()> reset, std::function<nlohmann::json()> report) {
    auto& s = states();
    auto it = std::find_if(s.begin(), s.end(), [&](const ClassState& c) { return c.name == name; });
    ClassState entry{std::move(name), std::move(reset), std::move(report)};
    if (it != s.end())
        *it = std::move(entry);
    else
        s.push_back(std::move(entry));
    return true;
}

const std::vector<ClassState>& class_states() { return states(); }

void reset_class_states() {
    for (const ClassState& c : states())
        if (c.reset) c.reset();
}

}  // namespace engine
