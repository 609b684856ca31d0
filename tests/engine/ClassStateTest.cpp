// The registry of class-level state: what a class registers is what reset and
// the reports see.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ClassState.hpp"

namespace {

using engine::ClassState;

const ClassState* find_state(const std::string& name) {
    const auto& all = engine::class_states();
    auto it = std::find_if(all.begin(), all.end(), [&](const ClassState& c) { return c.name == name; });
    return it == all.end() ? nullptr : &*it;
}

int g_shelf = 0;

TEST(ClassStateTest, ResetRunsEveryRegistrationAndALaterOneUnderTheSameNameReplacesIt) {
    int before = static_cast<int>(engine::class_states().size());
    engine::register_class_state("TestShelf", [] { g_shelf = 1; });
    engine::register_class_state(
        "TestShelf", [] { g_shelf = 2; },
        [] {
            return nlohmann::json{{"shelf", g_shelf}};
        });
    engine::register_class_state("TestNoReset", {});
    EXPECT_EQ(static_cast<int>(engine::class_states().size()), before + 2);

    g_shelf = 9;
    engine::reset_class_states();  // an entry without a reset is passed over
    EXPECT_EQ(g_shelf, 2);
    const ClassState* shelf = find_state("TestShelf");
    ASSERT_TRUE(shelf && shelf->report);
    EXPECT_EQ(shelf->report()["shelf"], 2);
    const ClassState* none = find_state("TestNoReset");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->report);
}

struct Door {
    static inline bool open = true;
    static inline std::string knocks = "two";
    static inline std::vector<int> log{1, 2};
};
// Copied during static initialisation, as the game's classes do.
const auto door_launch = engine::launch_values(Door::open, Door::knocks, Door::log);

TEST(ClassStateTest, LaunchValuesPutEveryFieldBackToItsInitialiser) {
    Door::open = false;
    Door::knocks = "many";
    Door::log.assign(40, 7);
    door_launch();
    EXPECT_TRUE(Door::open);
    EXPECT_EQ(Door::knocks, "two");
    EXPECT_EQ(Door::log, (std::vector<int>{1, 2}));
    Door::knocks.clear();
    door_launch();  // and again, from the same copy
    EXPECT_EQ(Door::knocks, "two");
}

}  // namespace
