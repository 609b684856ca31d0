/*
 * Checks the static state behind a room: the tutorial flag read at start-up, the time allowance
 * and hints dealt out for a level, and the unlocked level kept in the settings store. No scene is
 * loaded; the fixture holds a store and a bare room controller as plain members and points the
 * globals at them. For the level tests with_table fills the controller's table, the test picks
 * CurrentLevel, and set_new_level hands that table to GameData as a span. Results are read back
 * from the statics, the store and the log.
 */
#include "common/GameData.hpp"

#include <gtest/gtest.h>

#include <span>

#include "RoomTestSupport.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"

namespace {

using tidy::GameData;

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        roomtest::reset_class_state();
        engine::SettingsStore::install(&store);
        engine::Log::clear();
    }
    void TearDown() override {
        // The globals point at members of this fixture, so they are unhooked before those members
        // are destroyed.
        engine::SettingsStore::install(nullptr);
        tidy::RoomScene::_instance = nullptr;
        roomtest::reset_class_state();
    }
    // A controller with the given time table, as SetNewLevel reads it.
    void with_table(std::vector<int> table) {
        room.timeOfLevel = std::move(table);
        tidy::RoomScene::_instance = &room;
    }
    // SetNewLevel as the room start calls it: with the live controller's table.
    static void set_new_level() {
        // Without a controller an empty span is passed. Otherwise the span views the controller's
        // own vector, so the table must not change during the call.
        const tidy::RoomScene* r = tidy::RoomScene::_instance;
        GameData::SetNewLevel(r ? std::span<const int>(r->timeOfLevel) : std::span<const int>());
    }
    engine::SettingsStore store;  // in memory
    tidy::RoomScene room;
};

TEST_F(GameDataTest, InitOnAFreshStoreCountsTheTutorialAsShown) {
    // Both values are set away from their start values first, so the checks show that Init resets
    // them.
    GameData::bOutOfTime = true;
    tidy::Tutorial::TutorialPhase = 7;
    GameData::Init(store);
    EXPECT_EQ(GameData::TutorialShown, 1);
    EXPECT_FALSE(tidy::Tutorial::bTutorial);
    EXPECT_EQ(tidy::Tutorial::TutorialPhase, 0);
    EXPECT_FALSE(GameData::bOutOfTime);
    EXPECT_TRUE(engine::Log::contains("TutorialShow::1"));
    EXPECT_FALSE(store.has_key("TUTORIAL"));  // reading does not write
}

TEST_F(GameDataTest, InitWithAStoredZeroRunsTheTutorial) {
    store.set_int("TUTORIAL", 0);
    GameData::Init(store);
    EXPECT_EQ(GameData::TutorialShown, 0);
    EXPECT_TRUE(tidy::Tutorial::bTutorial);
}

TEST_F(GameDataTest, TutorialOverStoresDone) {
    GameData::TuturialOver(store);
    EXPECT_EQ(GameData::TutorialShown, 1);
    // The default of -1 tells a missing key from a stored 1.
    EXPECT_EQ(store.get_int("TUTORIAL", -1), 1);
}

// 285 is 4 * 60 + 45; 59 and 60 lie on either side of the first full minute, where a goes from 0
// to 1 and b falls back to 0.
TEST_F(GameDataTest, SetNewLevelSplitsTheAllowance) {
    struct Case {
        int allowance, a, b;
        const char* log_time;
        const char* log_ab;
    };
    const Case cases[] = {
        {285, 4, 45, "timeLeft285", "a is=4b is=45"},
        {59, 0, 59, "timeLeft59", "a is=0b is=59"},
        {60, 1, 0, "timeLeft60", "a is=1b is=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowance);
        engine::Log::clear();
        with_table({c.allowance, 1, 1, 1, 1, 1, 1, 1});
        GameData::CurrentLevel = 1;
        // Leftovers as if from an earlier room, which the call must clear.
        GameData::bOutOfTime = true;
        GameData::CompletedTasks = 5;
        set_new_level();
        EXPECT_EQ(GameData::TimeLeft, c.allowance);
        EXPECT_EQ(GameData::a, c.a);
        EXPECT_EQ(GameData::b, c.b);
        EXPECT_EQ(GameData::TimeLeft, 60 * GameData::a + GameData::b);
        EXPECT_FALSE(GameData::bOutOfTime);
        EXPECT_EQ(GameData::CompletedTasks, 0);
        EXPECT_EQ(GameData::VideoHints, 10);
        EXPECT_TRUE(engine::Log::contains(c.log_time));
        EXPECT_TRUE(engine::Log::contains(c.log_ab));
    }
}

TEST_F(GameDataTest, HintsByRoom) {
    with_table({300, 300, 300, 300, 300, 300, 300, 300});
    const int expected[] = {3, 3, 2, 2, 2, 2, 2, 2};
    for (int room = 1; room <= 8; ++room) {
        GameData::CurrentLevel = room;
        GameData::HintsLeft = 0;
        set_new_level();
        EXPECT_EQ(GameData::HintsLeft, expected[room - 1]) << "room " << room;
    }
}

TEST_F(GameDataTest, SetNewLevelReadsTheRoomsOwnEntry) {
    with_table({100, 200, 300, 400, 500, 600, 700, 800});
    // Rooms count from 1 and the table from 0, so room 6 reads index 5. All entries differ, so a
    // slip by one would show as 500 or 700.
    GameData::CurrentLevel = 6;
    set_new_level();
    EXPECT_EQ(GameData::TimeLeft, 600);
}

// A room without a usable allowance keeps the one read before, instead of
// reading past the table or starting with no time.
TEST_F(GameDataTest, SetNewLevelWithoutAnAllowanceKeepsThePreviousOne) {
    with_table({285, 465, 480});
    GameData::CurrentLevel = 2;
    set_new_level();
    ASSERT_EQ(GameData::TimeLeft, 465);
    // 17 is the time remaining and 465 the allowance; the first case must bring back 465, which a
    // and b hold as 7 * 60 + 45.
    GameData::TimeLeft = 17;  // the clock ran

    struct Case {
        const char* what;
        int room;
        std::vector<int> table;
        bool controller;
    };
    const Case cases[] = {
        {"table too short", 8, {285, 465, 480}, true},
        {"room 0", 0, {285, 465, 480}, true},
        {"zero entry", 3, {285, 465, 0}, true},
        {"no controller", 1, {285}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::clear();
        with_table(c.table);
        // Comes after with_table, which has just set the instance.
        if (!c.controller) tidy::RoomScene::_instance = nullptr;
        GameData::CurrentLevel = c.room;
        set_new_level();
        EXPECT_EQ(GameData::TimeLeft, 465);
        EXPECT_EQ(GameData::a, 7);
        EXPECT_EQ(GameData::b, 45);
        EXPECT_TRUE(engine::Log::contains("no time allowance for room " + std::to_string(c.room)));
    }
}

// Winning a room stores the higher of the stored level and room + 1, and LastLevel takes the same
// value: room 2 with 5 stored stays at 5, room 3 with 3 stored gives 4. Room 8 has no next room
// and leaves both alone.
TEST_F(GameDataTest, UnlockLevel) {
    struct Case {
        const char* what;
        int room, last_level, stored;    // stored -1: key absent
        int expect_last, expect_stored;  // expect_stored -1: still absent
    };
    const Case cases[] = {
        {"first win on a fresh install", 1, 1, -1, 2, 2},
        {"next room in the same run", 2, 2, 2, 3, 3},
        {"room 7 opens the last room", 7, 7, 7, 8, 8},
        // Reached from the map after a relaunch: LastLevel is back at 1.
        {"room 3 after a relaunch", 3, 1, 3, 4, 4},
        // An earlier room never lowers what is stored, and LastLevel follows it.
        {"room 2 with 5 stored", 2, 2, 5, 5, 5},
        {"room 4 after a relaunch with 6 stored", 4, 1, 6, 6, 6},
        {"room 8 unlocks nothing", 8, 8, 8, 8, 8},
        {"room 8 with nothing stored", 8, 3, -1, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.delete_all();
        if (c.stored >= 0) store.set_int("LastLevel", c.stored);
        GameData::CurrentLevel = c.room;
        GameData::LastLevel = c.last_level;
        GameData::UnlockLevel(store);
        EXPECT_EQ(GameData::LastLevel, c.expect_last);
        if (c.expect_stored < 0)
            EXPECT_FALSE(store.has_key("LastLevel"));
        else
            EXPECT_EQ(store.get_int("LastLevel", -1), c.expect_stored);
        // A room that opens the next is saved at once, not a second later.
        if (c.expect_stored > c.stored) {
            EXPECT_FALSE(store.dirty());
        }
    }
}

}  // namespace
