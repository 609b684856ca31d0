#pragma once
// Class-level state: static fields that outlive every scene. Each class that
// has some registers, from its own .cpp, how to put it back to its launch
// values and how to report it, so that tests, benchmarks and the state dump
// (--dump-state) need no list of classes:
//
//   const bool registered = engine::register_class_state(
//       "Door", &Door::ResetForTests, [] { return nlohmann::json{{"open", Door::open}}; });
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct ClassState {
    std::string name;
    std::function<void()> reset;             // empty: nothing to reset
    std::function<nlohmann::json()> report;  // empty: nothing to report
};

// Meant for static initialisation; a second registration under a name replaces the first.
bool register_class_state(std::string name, std::function<void()> reset, std::function<nlohmann::json()> report = {});

// In registration order.
const std::vector<ClassState>& class_states();
void reset_class_states();

}  // namespace engine
