// Every class with class-level state registers it: a reset brings each flag
// back to its launch value and the state dump reports it.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "audio/SoundManager.hpp"
#include "common/EscapeButtonManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "common/Rate.hpp"
#include "devtools/StateReport.hpp"
#include "engine/headless/Harness.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"
#include "screens/DailyRewards.hpp"
#include "screens/GlobalVariables.hpp"

namespace {

using namespace tidy;

struct StateCase {
    const char* name;                 // the class, and its section of the dump ("" when it reports nothing)
    std::function<void()> spoil;      // moves the state away from launch
    std::function<bool()> at_launch;  // true once it is back
    const char* field;                // a reported field, or nullptr
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class ClassStateRegistered : public ::testing::TestWithParam<StateCase> {};

TEST_P(ClassStateRegistered, ResetsToItsLaunchValueAndIsReported) {
    const StateCase& c = GetParam();
    reset_class_state();
    c.spoil();
    EXPECT_FALSE(c.at_launch());
    if (c.field) {
        engine::Harness h;
        add_state_reporters(h.engine());
        nlohmann::json state = h.engine().dump_state()["state"];
        ASSERT_TRUE(state.contains(c.name)) << state.dump();
        EXPECT_TRUE(state[c.name].contains(c.field)) << state[c.name].dump();
    }
    reset_class_state();
    EXPECT_TRUE(c.at_launch());
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ClassStateRegistered,
    ::testing::Values(
        StateCase{"GameData", [] { GameData::TimeLeft = 5; }, [] { return GameData::TimeLeft == 285; }, "TimeLeft"},
        StateCase{"RoomScene", [] { RoomScene::bPause = false; }, [] { return RoomScene::bPause; }, "bPause"},
        StateCase{"Item", [] { Item::bCleaning = true; }, [] { return !Item::bCleaning; }, "bCleaning"},
        StateCase{"CleaningTool", [] { CleaningTool::activeToolNo = 2; },
                  [] { return CleaningTool::activeToolNo == 0; }, "activeToolNo"},
        StateCase{"Tutorial", [] { Tutorial::TutorialPhase = 7; }, [] { return Tutorial::TutorialPhase == 0; },
                  "TutorialPhase"},
        StateCase{"MenuManager", [] { MenuManager::activeMenu = "PopUpPause"; },
                  [] { return MenuManager::activeMenu.empty(); }, "activeMenu"},
        StateCase{"EscapeButtonManager",
                  [] { EscapeButtonManager::EscapeButonFunctionStack.push_back("btnPauseClick"); },
                  [] { return EscapeButtonManager::EscapeButonFunctionStack.empty(); }, "stack"},
        StateCase{"Rate", [] { Rate::appStartedNumber = 4; }, [] { return Rate::appStartedNumber == 0; },
                  "appStartedNumber"},
        StateCase{"DailyRewards", [] { DailyRewards::LevelReward = 3; }, [] { return DailyRewards::LevelReward == 0; },
                  "LevelReward"},
        StateCase{"SoundManager", [] { SoundManager::soundOn = 0; }, [] { return SoundManager::soundOn == 1; },
                  "soundOn"},
        StateCase{"GlobalVariables", [] { GlobalVariables::firstTimeMainScene = true; },
                  [] { return !GlobalVariables::firstTimeMainScene; }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
