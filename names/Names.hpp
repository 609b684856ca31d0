#pragma once
// Every name the game calls by name, written once: the messages one object
// sends another, the routines started or stopped by name, and the handlers
// that scenes bind to buttons and animation events. Scene files (made by
// tools/) spell them the same way, byte for byte, and --validate checks that
// each one a scene binds or the code sends names a method of a component on
// its target: use these, never a literal, so a rename cannot miss a caller.
//
// Each constant is spelt as its value, by construction; a component's message
// table binds it to its method of the same name
// (`.on(names::TaskCompleted, &RoomScene::TaskCompleted)`).

#include <string_view>

namespace tidy::names {

using Name = std::string_view;

#define TIDY_NAME(name) inline constexpr Name name = #name

// ---- Messages sent to another object (sender: what for; who takes it) ----

// An item, done: to the main camera (RoomScene, GameTimer, Tutorial), with its position.
TIDY_NAME(TaskCompleted);
// The timer at zero, to its own node (RoomScene).
TIDY_NAME(OutOfTime);
// The room controller, to its own node (GameTimer).
TIDY_NAME(StopTimer);
// A tool, to each item it cleans (Item).
TIDY_NAME(FadeOut_CleaningTool);
// To what is lifted, when it goes back (Item, CleaningTool).
TIDY_NAME(PutBack);
// The room loader, to the screen's main camera when the room does not load (HomeScene, MapScene).
TIDY_NAME(RoomLoadFailed);
// The back key, to the main camera: a screen's own entry (HomeScene, MapScene,
// RoomScene) and the room's more-apps menu (RoomScene).
TIDY_NAME(ExitGame);
TIDY_NAME(btnBackClick);
TIDY_NAME(btnPauseClick);
TIDY_NAME(btnCloseMoreAppsClick);
// The back key over a pop-up, to the Canvas (MenuManager), with the pop-up's name.
TIDY_NAME(ClosePopUpMenuEsc);

// ---- Taken by more than one screen or class ----

TIDY_NAME(MoveBack);  // Item, CleaningTool (a routine)
TIDY_NAME(ClickSound);
TIDY_NAME(btnSoundClick);
TIDY_NAME(btnMusicClick);
TIDY_NAME(btnPlayClick);
TIDY_NAME(btnMoreGamesClick);
TIDY_NAME(btnCloseMoreGamesClick);
TIDY_NAME(btnMoreGamesLinkClick);
TIDY_NAME(LoadScene);  // MenuManager, SplashScene

// ---- The room ----

// RoomScene
TIDY_NAME(WaitStart);
TIDY_NAME(End);
TIDY_NAME(ShowHint);
TIDY_NAME(FadeInHint);
TIDY_NAME(FadeOutHint);
TIDY_NAME(FadeOutHint2);
TIDY_NAME(GiveVideoReward);
TIDY_NAME(FinishWatchingVideo);
TIDY_NAME(FinishWatchingVideoError);
TIDY_NAME(btnResumeGameClick);
TIDY_NAME(btnMenuClick);
TIDY_NAME(btnMoreAppsClick);
TIDY_NAME(btnHomeClick);
TIDY_NAME(btnReplayClick);
TIDY_NAME(btnNextLevelClick);
TIDY_NAME(btnTimeNoThanksClick);
TIDY_NAME(btnWatchVideoTime);
TIDY_NAME(btnHintVideoPlayClick);
TIDY_NAME(btnHintVideoNoClick);
TIDY_NAME(btnClosePopUpVideoNotAvailable);
TIDY_NAME(restartScene);
TIDY_NAME(exitBtn);
TIDY_NAME(DelayPause);
TIDY_NAME(DelayErrorMessage);
TIDY_NAME(CloseHintError);
TIDY_NAME(ErrorWatchVideoUnblock);
TIDY_NAME(TimeNoThanks);
TIDY_NAME(AutoHideMoreOptionsMenu);
TIDY_NAME(CreateItems);
TIDY_NAME(CreateTools);
TIDY_NAME(SetBlockAll);
TIDY_NAME(UnblockAfterFailedSwitch);

// Item
TIDY_NAME(SnapToPosition);
TIDY_NAME(CiscenjeJeUToku);  // "cleaning in progress"
TIDY_NAME(Rotate);
TIDY_NAME(ChangeSprite);
TIDY_NAME(EraseSprite);
TIDY_NAME(SetGlow);
TIDY_NAME(ReleaseGlow);
TIDY_NAME(FadeOutSprite);
TIDY_NAME(RotateSprite);

// CleaningTool
TIDY_NAME(CleanAndMoveBack);
TIDY_NAME(StartMoveBack);

// TapSelect
TIDY_NAME(GlideAndDrop);
TIDY_NAME(GlideAndClean);

// cleaningControl, bottomObjectSwap
TIDY_NAME(StartRaycast);
TIDY_NAME(stopRaycast);
TIDY_NAME(left);
TIDY_NAME(right);

// GameTimer (a repeating call)
TIDY_NAME(TimerTick);

// Tutorial
TIDY_NAME(TutorialProgress);
TIDY_NAME(ToolWait);
TIDY_NAME(DestroyTut);

// ParticlesController
TIDY_NAME(MovePS1);
TIDY_NAME(MovePS2);
TIDY_NAME(MovePS3);

// ---- Pop-ups, the back key, the rate prompt, the grown-ups' gate ----

// Menu (its opening and closing clips call MenuOpened and MenuClosed)
TIDY_NAME(OpenMenu);
TIDY_NAME(CloseMenu);
TIDY_NAME(MenuOpened);
TIDY_NAME(MenuClosed);
TIDY_NAME(ResetObject);
TIDY_NAME(DisableObject);

// MenuManager
TIDY_NAME(ShowMessage);
TIDY_NAME(ShowPopUpMessageTitleText);
TIDY_NAME(ShowPopUpMessageCustomMessageText);
TIDY_NAME(ShowPopUpDialogTitleText);
TIDY_NAME(ShowPopUpDialogCustomMessageText);
TIDY_NAME(LoadSceneAsync);
TIDY_NAME(PlayButtonClicked);
TIDY_NAME(ReportFailedLoad);
TIDY_NAME(ReportFailedAsyncLoad);

// EscapeButtonManager
TIDY_NAME(DisableEsc);

// Rate
TIDY_NAME(ShowRateMenu);
TIDY_NAME(RateClicked);
TIDY_NAME(NoThanks);
TIDY_NAME(ActivateStars);

// ParentGate
TIDY_NAME(Pick);
TIDY_NAME(Close);

// ---- The screens ----

// HomeScene
TIDY_NAME(btnHelpClick);
TIDY_NAME(btnCloseHelpClick);
TIDY_NAME(btnShowMeClick);
TIDY_NAME(btnSettingsClick);
TIDY_NAME(QuitAppllication);
TIDY_NAME(LoadMap);

// MapScene
TIDY_NAME(btnBackYes);
TIDY_NAME(btnBackNo);
TIDY_NAME(Playscene);
TIDY_NAME(PlayRoom);
TIDY_NAME(OpenLoadingCanvas);
TIDY_NAME(Back);

// GrownUpsCorner
TIDY_NAME(Choose);
TIDY_NAME(Refresh);
TIDY_NAME(btnCloseSettingsClick);

// LevelLoader, IntroLoading
TIDY_NAME(LoadLevel);
TIDY_NAME(loadScreen);
TIDY_NAME(LoadYourAsyncScene);
TIDY_NAME(LoadSpashScreen);

// DailyRewards
TIDY_NAME(Collect);
TIDY_NAME(TakeReward);
TIDY_NAME(TakeSixthReward);
TIDY_NAME(HideAfterSixtDay);
TIDY_NAME(SetActiveDay);
TIDY_NAME(moneyCounter);

// ScrollRectSnapController, DynamicContentSize
TIDY_NAME(ForwardButtonPressed);
TIDY_NAME(BackwardButtonPressed);
TIDY_NAME(ButtonPressed);
TIDY_NAME(SetSizeAndChildern);
TIDY_NAME(WaitAndDoWork);

// ---- Sound, ads, the built-in players ----

// SoundManager, SoundSettings
TIDY_NAME(Play_ButtonClick);
TIDY_NAME(Play_PopUp);
TIDY_NAME(PlayClip);
TIDY_NAME(InitialiseSoundSettings);
TIDY_NAME(SoundOnOff);
TIDY_NAME(MusicOnOff);

// FBAds
TIDY_NAME(LoadBanner);
TIDY_NAME(Show_Banner_ADS);
TIDY_NAME(HideBanner_ADS);
TIDY_NAME(LoadInterstitial);
TIDY_NAME(ShowInterstitial);
TIDY_NAME(LoadRewardedVideo);
TIDY_NAME(ShowRewardedVideo);

// AutoPlayer, CampaignPlayer
TIDY_NAME(Play);

#undef TIDY_NAME

}  // namespace tidy::names
