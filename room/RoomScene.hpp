#pragma once
// The controller of the "Room" scene, on the main camera's object together with
// the level timer and the tutorial. It has RoomSetup build the room at start and
// is the room's progress from then on: tasks, hints, room end, buttons, pop-ups
// and time-out.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ads/FBAds.hpp"
#include "common/RoomChoice.hpp"
#include "common/catalogue/ToolType.hpp"
#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"
#include "room/RoomFlags.hpp"

namespace engine {
class Animator;
}

namespace tidy {

class MenuManager;
class ParticlesController;

class RoomScene : public engine::Component, public RoomChoice, public RoomSceneFlags, public VideoRewardTaker {
public:
    // Class-level state (and selectedRoom: RoomChoice).
    // bPause, bTaskAnim, bMoreOptionsMenu, ToolActionsLeft: RoomSceneFlags.
    static inline RoomScene* _instance = nullptr;

    // Designer fields (set in the scene).
    engine::NodeRef PopUpCrossPromotion, PopUpPause, PopUpLevelCompleted, PopUpLevelFailed, PopUpWatchVideoForTime,
        PopUpVideoNotAvailable, PopUpWIN;
    engine::Ref<MenuManager> menuManager;
    engine::Sprite SoundOn, SoundOff, MusicOn, MusicOff;
    engine::Ref<engine::Image> BtnSoundIcon, BtnMusicIcon, BtnMenuBG;
    engine::Ref<engine::Animator> animMoreOptionsMenu;
    engine::Ref<engine::InputBlocker> BlockAll;
    engine::Ref<engine::InputBlocker> HintBg;     // the hint layer
    engine::Ref<engine::SpriteRenderer> LevelBg;  // the room picture; its parent holds the anchor containers
    engine::Ref<engine::Animator> animTasks;
    engine::Ref<engine::Text> txtAllTasks, txtCompletedTasks, txtHintsLeft, txtTimeLeft;
    engine::Ref<engine::Image> imgHintsLeft;
    engine::Sprite imgHintsLeftOff;
    std::vector<engine::Sprite> hintsLeft;
    engine::Ref<engine::Button> btnHintsLeft;
    std::vector<int> timeOfLevel;
    engine::Ref<ParticlesController> psController;

    // Instance state.
    std::vector<engine::NodeRef> HintSprites;  // help pictures (their SpriteRenderer)
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    bool bHintActivated = false;
    int videoBonusHints = 0;
    std::string menuWatchVideoName;

    void awake() override;  // the creation step
    void start() override;  // the room start
    void on_destroy() override;

    // Parts of the room start (RoomSetup), reachable by name.
    void CreateTools();
    void CreateItems();
    engine::Routine WaitStart();

    // Progress, hints and room end.
    void TaskCompleted(engine::Vec3 itemPos);
    // The room is done: the counter bursts, then the end pop-up, its stars
    // popping in one by one with a chime and its confetti, then its buttons.
    engine::Routine End();
    static constexpr float kStarPopSeconds = 0.25f;
    static constexpr float kStarPopOvershoot = 1.3f;  // swells past its size, then settles
    static constexpr float kStarGapSeconds = 0.15f;
    void ShowHint();
    engine::Routine FadeInHint();
    engine::Routine FadeOutHint();
    void FadeOutHint2();  // the hint layer hidden at once, without the fade

    // Room menus, time-out and video rewards.
    int videoBonusTime = 0;  // time-video offers made in this room
    void OutOfTime();
    void GiveVideoReward() override;
    void FinishWatchingVideo();
    void FinishWatchingVideoError();
    void btnPauseClick();
    void btnResumeGameClick();
    void btnMenuClick();
    void btnSoundClick();
    void btnMusicClick();
    void btnMoreAppsClick();
    void btnCloseMoreAppsClick();
    void btnHomeClick();
    void btnReplayClick();
    void btnNextLevelClick();
    void btnTimeNoThanksClick();
    void btnWatchVideoTime();
    // The hint button at no hints asks first ("PopUps/PopUpWatchVideoForHint"):
    // play shows the video, no closes the question.
    void btnHintVideoPlayClick();
    void btnHintVideoNoClick();
    engine::NodeRef PopUpWatchVideoForHint() const;
    void btnClosePopUpVideoNotAvailable();
    void ClickSound();
    void restartScene();
    void exitBtn();
    engine::Routine SetBlockAll(float time, bool blockRays);
    engine::Routine DelayPause();
    engine::Routine AutoHideMoreOptionsMenu();
    engine::Routine TimeNoThanks();
    engine::Routine ErrorWatchVideoUnblock();
    engine::Routine CloseHintError();
    engine::Routine DelayErrorMessage();

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "RoomScene"; }
    static void ResetForTests();

    // Blocks or lets through every touch (the room's blocker; "ForegroundBlockAll"
    // when it is missing); with set_alpha its alpha follows.
    void block_input(bool on, bool set_alpha = false);

    // The anchor containers' parent ("ImageBG") and the hint layer's node.
    engine::Node* anchor_root() const;
    engine::Node* hint_layer() const;

private:
    MenuManager* menus();
    FBAds* ads();
    void show_popup(const engine::NodeRef& popup, const char* name);
    void close_popup(const engine::NodeRef& popup, const char* name);
    void switch_scene(const std::string& scene);
    engine::Routine UnblockAfterFailedSwitch();
    void MirrorTrayAndTrash();
    void set_hint_button(std::size_t look);
};

}  // namespace tidy
