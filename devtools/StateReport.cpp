#include "devtools/StateReport.hpp"

#include <nlohmann/json.hpp>

#include "ads/FBAds.hpp"
#include "audio/SoundManager.hpp"
#include "devtools/AutoPlayer.hpp"
#include "engine/Engine.hpp"
#include "room/CleaningTool.hpp"
#include "room/GameData.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/Tutorial.hpp"
#include "screens/DailyRewards.hpp"
#include "screens/EscapeButtonManager.hpp"
#include "screens/GlobalVariables.hpp"
#include "screens/MapScene.hpp"
#include "screens/MenuManager.hpp"
#include "screens/Rate.hpp"

namespace tidy {

void add_state_reporters(engine::Engine& engine) {
    engine.add_state_reporter("GameData", [] {
        return nlohmann::json{{"CurrentLevel", GameData::CurrentLevel},
                              {"LastLevel", GameData::LastLevel},
                              {"TimeLeft", GameData::TimeLeft},
                              {"bOutOfTime", GameData::bOutOfTime},
                              {"CompletedTasks", GameData::CompletedTasks},
                              {"TotalTasks", GameData::TotalTasks},
                              {"HintsLeft", GameData::HintsLeft},
                              {"VideoHints", GameData::VideoHints},
                              {"TutorialShown", GameData::TutorialShown}};
    });
    engine.add_state_reporter("RoomScene", [] {
        return nlohmann::json{{"selectedRoom", RoomScene::selectedRoom},
                              {"bPause", RoomScene::bPause},
                              {"bTaskAnim", RoomScene::bTaskAnim},
                              {"bMoreOptionsMenu", RoomScene::bMoreOptionsMenu},
                              {"ToolActionsLeft", RoomScene::ToolActionsLeft},
                              {"live", RoomScene::_instance != nullptr}};
    });
    engine.add_state_reporter("Item", [] { return nlohmann::json{{"bCleaning", Item::bCleaning}}; });
    engine.add_state_reporter("CleaningTool", [] {
        return nlohmann::json{{"activeToolNo", CleaningTool::activeToolNo}, {"bCleaning", CleaningTool::bCleaning}};
    });
    engine.add_state_reporter("Tutorial", [] {
        return nlohmann::json{{"bTutorial", Tutorial::bTutorial}, {"TutorialPhase", Tutorial::TutorialPhase}};
    });
    engine.add_state_reporter("MenuManager", [] { return nlohmann::json{{"activeMenu", MenuManager::activeMenu}}; });
    engine.add_state_reporter("EscapeButtonManager", [] {
        return nlohmann::json{{"stack", EscapeButtonManager::EscapeButonFunctionStack}};
    });
    engine.add_state_reporter("Rate", [] {
        return nlohmann::json{{"appStartedNumber", Rate::appStartedNumber}, {"alreadyRated", Rate::alreadyRated}};
    });
    engine.add_state_reporter("DailyRewards", [] {
        return nlohmann::json{{"LevelReward", DailyRewards::LevelReward}};
    });
    engine.add_state_reporter("SoundManager", [] {
        return nlohmann::json{{"soundOn", SoundManager::soundOn}, {"musicOn", SoundManager::musicOn}};
    });
}

void reset_class_state() {
    GameData::ResetForTests();
    RoomScene::ResetForTests();
    SoundManager::ResetForTests();
    Tutorial::ResetForTests();
    MenuManager::ResetForTests();
    EscapeButtonManager::ResetForTests();
    FBAds::ResetForTests();
    Item::ResetForTests();
    CleaningTool::ResetForTests();
    AutoPlayer::ResetForTests();
    GlobalVariables::ResetForTests();
    Rate::ResetForTests();
    DailyRewards::ResetForTests();
    MapScene::ResetForTests();
}

}  // namespace tidy
