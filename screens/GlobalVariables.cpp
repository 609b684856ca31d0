/*
 * Keeps the object alive across scene switches and fills two static values that can be read
 * without a reference to it.
 */
#include "screens/GlobalVariables.hpp"

#include "common/StoreLinks.hpp"
#include "engine/ClassState.hpp"
#include "engine/Registry.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<GlobalVariables>("GlobalVariables");
}  // namespace

// Both values are static, so each awake, also that of a further instance, sets them again for
// everyone.
void GlobalVariables::awake() {
    firstTimeMainScene = false;
    node()->dont_destroy_on_load();
    applicationID = StoreLinks::Load().applicationID;
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(GlobalVariables::applicationID, GlobalVariables::firstTimeMainScene);
}  // namespace

void GlobalVariables::ResetForTests() { launch(); }

namespace {
const bool class_state_registered = engine::register_class_state("GlobalVariables", &GlobalVariables::ResetForTests);
}  // namespace

}  // namespace tidy
