#pragma once
// Class-level state: static fields that outlive every scene. Each class that
// has some registers, from its own .cpp, how to put it back to its launch
// values and how to report it, so that tests, benchmarks and the state dump
// (--dump-state) need no list of classes:
//
//   const bool registered = engine::register_class_state(
//       "Door", &Door::ResetForTests, [] { return nlohmann::json{{"open", Door::open}}; });
//
// The launch values are written once, as the fields' initialisers in the class;
// the reset puts back copies of them taken before main:
//
//   const auto launch = engine::launch_values(Door::open, Door::knocks);
//   void Door::ResetForTests() { launch(); }
#include <functional>
#include <string>
#include <tuple>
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

// Puts the fields back to the values they hold now. Meant for static
// initialisation, when they hold what their initialisers gave them.
template <class... T>
std::function<void()> launch_values(T&... fields) {
    return [start = std::tuple<T...>(fields...), at = std::tuple<T*...>(&fields...)] {
        std::apply([&](T*... p) { std::apply([&](const T&... v) { ((*p = v), ...); }, start); }, at);
    };
}

// In registration order.
const std::vector<ClassState>& class_states();
void reset_class_states();

}  // namespace engine
