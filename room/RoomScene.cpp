#include "room/RoomScene.hpp"

#include <nlohmann/json.hpp>

#include <string>

#include "ads/FBAds.hpp"
#include "audio/SoundManager.hpp"
#include "common/EscapeButtonManager.hpp"
#include "common/GameData.hpp"
#include "common/MenuManager.hpp"
#include "common/PlaySettings.hpp"
#include "common/ScreenUtil.hpp"
#include "common/SoundSwitches.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "engine/Animator.hpp"
#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Particles.hpp"
#include "engine/Tween.hpp"
#include "names/Names.hpp"
#include "room/ParticlesController.hpp"
#include "room/TapSelect.hpp"
#include "room/Tutorial.hpp"

namespace tidy {
namespace {

const bool registered = engine::register_component<RoomScene>("RoomScene", [](engine::Fields<RoomScene>& f) {
    f.add("PopUpCrossPromotion", &RoomScene::PopUpCrossPromotion)
        .add("PopUpPause", &RoomScene::PopUpPause)
        .add("PopUpLevelCompleted", &RoomScene::PopUpLevelCompleted)
        .add("PopUpLevelFailed", &RoomScene::PopUpLevelFailed)
        .add("PopUpWatchVideoForTime", &RoomScene::PopUpWatchVideoForTime)
        .add("PopUpVideoNotAvailable", &RoomScene::PopUpVideoNotAvailable)
        .add("PopUpWIN", &RoomScene::PopUpWIN)
        .add("menuManager", &RoomScene::menuManager)
        .add("SoundOn", &RoomScene::SoundOn)
        .add("SoundOff", &RoomScene::SoundOff)
        .add("BtnSoundIcon", &RoomScene::BtnSoundIcon)
        .add("BtnMusicIcon", &RoomScene::BtnMusicIcon)
        .add("MusicOn", &RoomScene::MusicOn)
        .add("MusicOff", &RoomScene::MusicOff)
        .add("BtnMenuBG", &RoomScene::BtnMenuBG)
        .add("animMoreOptionsMenu", &RoomScene::animMoreOptionsMenu)
        .add("BlockAll", &RoomScene::BlockAll)
        .add("HintBg", &RoomScene::HintBg)
        .add("LevelBg", &RoomScene::LevelBg)
        .add("animTasks", &RoomScene::animTasks)
        .add("txtAllTasks", &RoomScene::txtAllTasks)
        .add("txtCompletedTasks", &RoomScene::txtCompletedTasks)
        .add("txtHintsLeft", &RoomScene::txtHintsLeft)
        .add("txtTimeLeft", &RoomScene::txtTimeLeft)
        .add("imgHintsLeft", &RoomScene::imgHintsLeft)
        .add("imgHintsLeftOff", &RoomScene::imgHintsLeftOff)
        .add("hintsLeft", &RoomScene::hintsLeft)
        .add("btnHintsLeft", &RoomScene::btnHintsLeft)
        .add("timeOfLevel", &RoomScene::timeOfLevel)
        .add("psController", &RoomScene::psController);
});

void set_help_alpha(std::vector<engine::NodeRef>& sprites, float alpha) {
    for (auto& ref : sprites)
        if (engine::Node* n = ref.get())
            if (auto* sr = n->get_component<engine::SpriteRenderer>()) sr->color = {1, 1, 1, alpha};
}

SoundManager* sound() { return SoundManager::Instance(); }

}  // namespace

engine::Node* RoomScene::anchor_root() const {
    engine::SpriteRenderer* bg = LevelBg.get();
    return bg ? bg->node()->parent() : nullptr;
}

engine::Node* RoomScene::hint_layer() const { return HintBg.node.get(); }

void RoomScene::awake() {
    _instance = this;
    FBAds::rewardTaker = this;
    bTaskAnim = false;
    float k = 1;
    if (auto* e = try_engine()) {
        engine::Vec2 screen = e->platform().screen_size();
        if (screen.y > 0) k = (1.7777778f - screen.x / screen.y) * (-0.07f) + 1;
    }
    if (engine::Node* root = anchor_root()) root->local_scale = {k, k, k};
    if (engine::Node* hint = hint_layer()) hint->local_scale = {k, k, k};
    if (PlaySettings::TrayRight()) MirrorTrayAndTrash();
}

// The grown-ups' other hand: the tool tray to the right corner, the trash to the
// left one, each the mirror image of where it was designed.
void RoomScene::MirrorTrayAndTrash() {
    static constexpr engine::Vec2 kMirroredTrashNudge{-0.3f, -0.3f};
    auto* e = try_engine();
    if (!e) return;
    for (const char* path : {"Canvas/ToolTray", "Trash"}) {
        engine::Node* n = e->find(path);
        auto* a = n ? n->get_component<engine::UIAnchor>() : nullptr;
        if (!a) continue;
        a->anchor.x = 1 - a->anchor.x;
        a->offset.x = -a->offset.x;
        // The trash is taller than a tool slot: on the tray's old side it sits
        // deeper in the corner, clear of what the room put beside the tray.
        if (n->name == "Trash") a->offset = a->offset + kMirroredTrashNudge;
        for (auto& child : n->children())
            if (!child->get_component<engine::UIAnchor>()) child->local_position.x = -child->local_position.x;
        a->apply();
    }
}

void RoomScene::on_destroy() {
    if (_instance == this) _instance = nullptr;
    if (FBAds::rewardTaker == this) FBAds::rewardTaker = nullptr;
    if (auto* e = try_engine()) TapSelect::Detach(*e);
}

engine::Routine RoomScene::WaitStart() {
    co_await engine::wait_seconds(2);
    bPause = false;
}

// --- Progress, hints and room end ------------------------------------------

void RoomScene::TaskCompleted(engine::Vec3 itemPos) {
    if (auto* s = sound()) s->Play_TaskCompleted();
    engine::Animator* counter = animTasks.get();
    if (auto* ps = psController.get(); ps && counter) ps->ShootPS(itemPos, counter->node()->world_position());
    GameData::CompletedTasks += 1;
    if (GameData::CompletedTasks < GameData::TotalTasks) {
        if (counter) counter->set_trigger("tTaskCompleted");
    } else {
        GameData::CompletedTasks = GameData::TotalTasks;
        bPause = true;
        if (counter) counter->set_trigger("tAllTasksCompleted");
        start_routine(End(), names::End);
    }
    ui::set_text(txtCompletedTasks, std::to_string(GameData::CompletedTasks));
}

engine::Routine RoomScene::End() {
    node()->send_message(names::StopTimer);
    co_await engine::wait_seconds(1);  // the counter's burst
    engine::NodeRef shown = GameData::CurrentLevel <= 7 ? PopUpLevelCompleted : PopUpWIN;
    std::vector<engine::NodeRef> stars, buttons;
    if (engine::Node* p = shown.get())
        for (auto& c : p->children()) {
            if (c->name.starts_with("Star")) stars.emplace_back(c.get());
            if (c->get_component<engine::Button>()) buttons.emplace_back(c.get());
        }
    // The stars pop in one by one and the confetti flies before any button offers
    // to leave.
    for (auto& n : stars)
        if (n) n->set_active(false);
    for (auto& n : buttons)
        if (n) n->set_active(false);
    if (GameData::CurrentLevel <= 7) {
        show_popup(PopUpLevelCompleted, "PopUpLevelCompleted");
        GameData::UnlockLevel(settings());
    } else {
        // The timer writes the time on the level-completed pop-up; the win shows it too.
        engine::Node* from = engine::find_path_any(PopUpLevelCompleted.get(), "TimePill/CompletedText");
        engine::Node* to = engine::find_path_any(PopUpWIN.get(), "TimePill/CompletedText");
        auto* src = from ? from->get_component<engine::Text>() : nullptr;
        if (auto* dst = to ? to->get_component<engine::Text>() : nullptr; src && dst) dst->text = src->text;
        show_popup(PopUpWIN, "PopUpWIN");
    }
    co_await engine::wait_seconds(GameData::AnimationInactiveTime);  // the pop-up has grown in
    if (engine::Node* p = shown.get())
        for (auto& c : p->children())
            if (auto* ps = c->get_component<engine::ParticleSystem>()) ps->play();
    for (auto& ref : stars) {
        engine::Node* star = ref.get();
        if (!star) continue;
        star->set_active(true);
        if (auto* s = sound()) s->Play_TaskCompleted();
        engine::tween::pop_in(star, kStarPopOvershoot, kStarPopSeconds);
        co_await engine::wait_seconds(kStarPopSeconds + kStarGapSeconds);
    }
    for (auto& n : buttons)
        if (n) n->set_active(true);
}

void RoomScene::ShowHint() {
    if (GameData::TimeLeft < 3) return;
    if (auto* s = sound()) s->Play_ButtonClick();
    if (GameData::HintsLeft >= 1 && !bHintActivated) {
        if (!Tutorial::bTutorial) {
            GameData::HintsLeft -= 1;
        } else if (GameData::TutorialShown == 0 && Tutorial::TutorialPhase == 9) {
            Tutorial::TutorialPhase = 10;
        }
        if (GameData::HintsLeft != 0) {
            ui::set_text(txtHintsLeft, std::to_string(GameData::HintsLeft));
            if (GameData::HintsLeft < static_cast<int>(hintsLeft.size()))
                ui::set_sprite(imgHintsLeft, hintsLeft[static_cast<std::size_t>(GameData::HintsLeft)]);
        } else {
            if (engine::Node* btn = btnHintsLeft.node.get())
                if (auto* img = btn->get_component<engine::Image>(); img && !hintsLeft.empty())
                    img->set_sprite(hintsLeft[0]);
            if (auto* badge = imgHintsLeft.get()) badge->set_enabled(false);
        }
        stop_routine(names::FadeInHint);
        stop_routine(names::FadeOutHint);
        bHintActivated = true;
        start_routine(FadeInHint(), names::FadeInHint);
    } else if (GameData::HintsLeft == 0 && !bHintActivated && videoBonusHints < GameData::VideoHints) {
        menuWatchVideoName = "HintsButton";
        FBAds* a = ads();
        if (!a || !a->isRewardvideoLoaded) {
            FinishWatchingVideoError();  // says so, rather than nothing
            return;
        }
        // Never a surprise: the child is asked, with a picture, first.
        bPause = true;
        show_popup(PopUpWatchVideoForHint(), "PopUpWatchVideoForHint");
    }
}

engine::NodeRef RoomScene::PopUpWatchVideoForHint() const {
    engine::Node* canvas = menuManager ? menuManager->node() : nullptr;
    return canvas ? engine::find_path_any(canvas, "PopUps/PopUpWatchVideoForHint") : nullptr;
}

void RoomScene::btnHintVideoPlayClick() {
    ClickSound();
    close_popup(PopUpWatchVideoForHint(), "PopUpWatchVideoForHint");
    start_routine(DelayPause(), names::DelayPause);
    menuWatchVideoName = "HintsButton";
    FBAds* a = ads();
    if (a && a->isRewardvideoLoaded)
        a->ShowRewardedVideo();
    else
        FinishWatchingVideoError();
}

void RoomScene::btnHintVideoNoClick() {
    ClickSound();
    close_popup(PopUpWatchVideoForHint(), "PopUpWatchVideoForHint");
    menuWatchVideoName.clear();
    start_routine(DelayPause(), names::DelayPause);
}

engine::Routine RoomScene::FadeInHint() {
    ui::set_blocking(BlockAll, true);
    if (engine::Node* hint = hint_layer()) hint->set_active(true);
    set_help_alpha(HintSprites, 1);
    if (auto* h = HintBg.get()) h->alpha = 1;
    co_await engine::wait_seconds(0.02f);
    start_routine(FadeOutHint(), names::FadeOutHint);
}

engine::Routine RoomScene::FadeOutHint() {
    co_await engine::wait_seconds(2);
    if (Tutorial::TutorialPhase == 10) co_await engine::wait_seconds(2);
    set_help_alpha(HintSprites, 0);
    if (auto* h = HintBg.get()) h->alpha = 0;
    co_await engine::wait_seconds(0.02f);
    co_await engine::wait_seconds(0.5f);
    if (engine::Node* hint = hint_layer()) hint->set_active(false);
    bHintActivated = false;
    ui::set_blocking(BlockAll, false);
    if (Tutorial::TutorialPhase == 10) {
        Tutorial::bTutorial = false;
        GameData::TuturialOver(settings());
        Tutorial::TutorialPhase = 100;
    }
}

void RoomScene::FadeOutHint2() {
    set_help_alpha(HintSprites, 0);
    if (auto* h = HintBg.get()) h->alpha = 0;
    if (engine::Node* hint = hint_layer()) hint->set_active(false);
}

// --- Room menus, time-out and video rewards ----------------------------------

void RoomScene::block_input(bool on, bool set_alpha) {
    engine::InputBlocker* b = BlockAll.get();
    if (!b) {
        // Looked up again by its other name.
        engine::Node* n = ui::find(*this, "ForegroundBlockAll");
        if (auto* fb = n ? n->get_component<engine::InputBlocker>() : nullptr) {
            BlockAll.node = n;
            b = fb;
        }
    }
    if (!b) {
        engine::Log::once("room: no input blocker");
        return;
    }
    b->blocking = on;
    if (set_alpha) b->alpha = on ? 1.0f : 0.0f;
}

MenuManager* RoomScene::menus() {
    MenuManager* m = menuManager.get();
    if (!m) engine::Log::once("room: no pop-up manager");
    return m;
}

void RoomScene::show_popup(const engine::NodeRef& popup, const char* name) {
    if (MenuManager* m = menus()) {
        if (engine::Node* n = popup.get())
            m->ShowPopUpMenu(n);
        else
            engine::Log::once(std::string("room: no pop-up ") + name);
    }
}

void RoomScene::close_popup(const engine::NodeRef& popup, const char* name) {
    if (MenuManager* m = menus()) {
        if (engine::Node* n = popup.get())
            m->ClosePopUpMenu(n);
        else
            engine::Log::once(std::string("room: no pop-up ") + name);
    }
}

void RoomScene::switch_scene(const std::string& scene) {
    if (MenuManager* m = menus()) m->LoadScene(scene);
    start_routine(UnblockAfterFailedSwitch(), names::UnblockAfterFailedSwitch);
}

// A switch that worked ends this routine with the room; one that failed would
// leave the room blocked for good.
engine::Routine RoomScene::UnblockAfterFailedSwitch() {
    co_await engine::next_frame();
    block_input(false);
}

FBAds* RoomScene::ads() {
    FBAds* a = FBAds::instance;
    if (!a) engine::Log::once("room: no ad wrapper");
    return a;
}

engine::Routine RoomScene::SetBlockAll(float time, bool blockRays) {
    co_await engine::wait_seconds(time);
    block_input(blockRays, true);
}

engine::Routine RoomScene::DelayPause() {
    co_await engine::wait_seconds(0.7f);
    bPause = false;
}

void RoomScene::btnPauseClick() {
    if (bPause || Tutorial::bTutorial || bTaskAnim || GameData::CompletedTasks == GameData::TotalTasks) return;
    bPause = true;
    if (bMoreOptionsMenu) btnMenuClick();
    block_input(true);
    start_routine(SetBlockAll(GameData::AnimationInactiveTime, false), names::SetBlockAll);
    show_popup(PopUpPause, "PopUpPause");
}

void RoomScene::btnResumeGameClick() {
    if (auto* s = sound()) s->Play_ButtonClick();
    start_routine(DelayPause(), names::DelayPause);
    close_popup(PopUpPause, "PopUpPause");
    block_input(true);
    start_routine(SetBlockAll(GameData::AnimationInactiveTime, false), names::SetBlockAll);
}

void RoomScene::btnMenuClick() {
    if (auto* s = sound()) s->Play_ButtonClick();
    bMoreOptionsMenu = !bMoreOptionsMenu;
    if (engine::Node* bg = BtnMenuBG.node.get()) bg->local_scale = {-bg->local_scale.x, 1, 1};
    engine::Animator* anim = animMoreOptionsMenu.get();
    if (bMoreOptionsMenu) {
        if (anim) {
            anim->reset_trigger("tHide");
            anim->set_trigger("tShow");
        }
        stop_routine(names::AutoHideMoreOptionsMenu);
        start_routine(AutoHideMoreOptionsMenu(), names::AutoHideMoreOptionsMenu);
    } else {
        if (anim) {
            anim->reset_trigger("tShow");
            anim->set_trigger("tHide");
        }
        stop_routine(names::AutoHideMoreOptionsMenu);
    }
}

engine::Routine RoomScene::AutoHideMoreOptionsMenu() {
    float waited = 0;
    while (true) {
        if (!bPause) waited += 0.5f;
        co_await engine::wait_seconds(0.5f);
        if (waited >= 5) break;
    }
    engine::Log::line("HIDE MORE OPTIONS");
    if (engine::Animator* anim = animMoreOptionsMenu.get()) {
        anim->reset_trigger("tShow");
        anim->set_trigger("tHide");
    }
    bMoreOptionsMenu = false;
    if (engine::Node* bg = BtnMenuBG.node.get()) bg->local_scale = {1, 1, 1};
}

void RoomScene::btnSoundClick() { SoundSwitches::FlipSound(BtnSoundIcon, SoundOn, SoundOff); }

void RoomScene::btnMusicClick() { SoundSwitches::FlipMusic(BtnMusicIcon, MusicOn, MusicOff); }

void RoomScene::btnMoreAppsClick() {
    if (Tutorial::bTutorial || bTaskAnim) return;
    if (GameData::CompletedTasks == GameData::TotalTasks) return;
    bPause = true;
    if (auto* s = sound()) s->Play_ButtonClick();
    show_popup(PopUpCrossPromotion, "PopUpCrossPromotion");
    EscapeButtonManager::AddEscapeButonFunction(names::btnCloseMoreAppsClick, "");
}

void RoomScene::btnCloseMoreAppsClick() {
    if (!EscapeButtonManager::EscapeButonFunctionStack.empty())
        engine::Log::line(EscapeButtonManager::EscapeButonFunctionStack.back());
    start_routine(DelayPause(), names::DelayPause);
    if (auto* s = sound()) s->Play_ButtonClick();
    close_popup(PopUpCrossPromotion, "PopUpCrossPromotion");
}

void RoomScene::btnHomeClick() {
    if (FBAds* a = ads()) {
        a->ShowInterstitial();
        a->Show_Banner_ADS();
    }
    node()->send_message(names::StopTimer);
    if (auto* s = sound()) s->Play_ButtonClick();
    block_input(true);
    switch_scene("Map");
}

void RoomScene::btnReplayClick() {
    if (FBAds* a = ads()) a->ShowInterstitial();
    node()->send_message(names::StopTimer);
    if (auto* s = sound()) s->Play_ButtonClick();
    block_input(true);
    switch_scene("Room");
}

void RoomScene::btnNextLevelClick() {
    // The last room has no next one.
    if (GameData::CurrentLevel >= ItemsData::RoomsWithData()) {
        engine::Log::line("btnNextLevelClick: room " + std::to_string(GameData::CurrentLevel) +
                          " is the last; no next room");
        return;
    }
    if (FBAds* a = ads()) a->ShowInterstitial();
    if (auto* s = sound()) s->Play_ButtonClick();
    GameData::CurrentLevel += 1;
    selectedRoom = GameData::CurrentLevel;
    block_input(true);
    switch_scene("Room");
}

void RoomScene::ClickSound() {
    if (auto* s = sound()) s->Play_ButtonClick();
}

void RoomScene::restartScene() {
    ClickSound();
    auto* e = try_engine();
    if (e) switch_scene(e->scenes().current_name());
}

void RoomScene::exitBtn() {
    ClickSound();
    switch_scene("Home");
}

void RoomScene::OutOfTime() {
    bPause = true;
    if (GameData::bWatchVideoReady && videoBonusTime == 0) {
        show_popup(PopUpWatchVideoForTime, "PopUpWatchVideoForTime");
        videoBonusTime += 1;
    } else {
        show_popup(PopUpLevelFailed, "PopUpLevelFailed");
    }
}

void RoomScene::btnTimeNoThanksClick() {
    ClickSound();
    block_input(true);
    close_popup(PopUpWatchVideoForTime, "PopUpWatchVideoForTime");
    start_routine(TimeNoThanks(), names::TimeNoThanks);
}

engine::Routine RoomScene::TimeNoThanks() {
    close_popup(PopUpWatchVideoForTime, "PopUpWatchVideoForTime");
    node()->send_message(names::StopTimer);
    co_await engine::wait_seconds(0.5f);
    show_popup(PopUpLevelFailed, "PopUpLevelFailed");
}

void RoomScene::btnWatchVideoTime() {
    ClickSound();
    block_input(true);
    menuWatchVideoName = "Time";
    start_routine(ErrorWatchVideoUnblock(), names::ErrorWatchVideoUnblock);
}

engine::Routine RoomScene::ErrorWatchVideoUnblock() {
    co_await engine::wait_seconds(1);
    block_input(false);
}

void RoomScene::GiveVideoReward() {
    GameData::HintsLeft += 1;
    set_hint_button(4);
    if (auto* badge = imgHintsLeft.get()) {
        badge->set_enabled(true);
        if (hintsLeft.size() > 1) badge->set_sprite(hintsLeft[1]);
    }
}

void RoomScene::set_hint_button(std::size_t look) {
    if (engine::Node* btn = btnHintsLeft.node.get())
        if (auto* img = btn->get_component<engine::Image>(); img && look < hintsLeft.size())
            img->set_sprite(hintsLeft[look]);
}

void RoomScene::FinishWatchingVideo() {
    engine::Log::line("GOTOV VIDEO");
    if (menuWatchVideoName == "HintsButton") {
        videoBonusHints += 1;
        if (videoBonusHints >= GameData::VideoHints) {
            if (auto* b = btnHintsLeft.get()) b->interactable = false;
            if (engine::Node* btn = btnHintsLeft.node.get())
                if (auto* img = btn->get_component<engine::Image>()) img->set_sprite(imgHintsLeftOff);
        }
        start_routine(DelayPause(), names::DelayPause);
        engine::Log::line("VIDEO");
        GameData::HintsLeft += 1;
        set_hint_button(4);
        if (auto* badge = imgHintsLeft.get()) {
            badge->set_enabled(true);
            if (GameData::HintsLeft >= 0 && GameData::HintsLeft < static_cast<int>(hintsLeft.size()))
                badge->set_sprite(hintsLeft[static_cast<std::size_t>(GameData::HintsLeft)]);
        }
    } else if (menuWatchVideoName == "Time") {
        start_routine(DelayPause(), names::DelayPause);
        GameData::TimeLeft = GameData::VideoBonusTime;
        GameData::bOutOfTime = false;
        close_popup(PopUpWatchVideoForTime, "PopUpWatchVideoForTime");
    }
    menuWatchVideoName.clear();
}

void RoomScene::FinishWatchingVideoError() {
    bPause = true;
    engine::Log::line("ERROR " + menuWatchVideoName);
    if (menuWatchVideoName == "HintsButton") {
        if (MenuManager* m = menus()) m->ShowPopUpMessage("", "Video not available at the moment");
        menuWatchVideoName.clear();
        start_routine(CloseHintError(), names::CloseHintError);
    }
    if (menuWatchVideoName == "Time") {
        close_popup(PopUpWatchVideoForTime, "PopUpWatchVideoForTime");
        start_routine(DelayErrorMessage(), names::DelayErrorMessage);
    }
}

engine::Routine RoomScene::CloseHintError() {
    co_await engine::wait_seconds(2.5f);
    start_routine(DelayPause(), names::DelayPause);
    close_popup(PopUpVideoNotAvailable, "PopUpVideoNotAvailable");
}

engine::Routine RoomScene::DelayErrorMessage() {
    co_await engine::wait_seconds(0.5f);
    if (MenuManager* m = menus()) m->ShowPopUpMessage("", "Video not available at the moment");
}

void RoomScene::btnClosePopUpVideoNotAvailable() {
    stop_routine(names::CloseHintError);
    ClickSound();
    start_routine(DelayPause(), names::DelayPause);
    close_popup(PopUpVideoNotAvailable, "PopUpVideoNotAvailable");
    if (menuWatchVideoName == "Time") {
        start_routine(TimeNoThanks(), names::TimeNoThanks);
        menuWatchVideoName.clear();
    }
}

const engine::MessageTableBase* RoomScene::messages() const {
    static const auto table = engine::MessageTable<RoomScene>()
                                  .on(names::TaskCompleted, &RoomScene::TaskCompleted)
                                  .on(names::WaitStart, &RoomScene::WaitStart)
                                  .on(names::End, &RoomScene::End)
                                  .on(names::ShowHint, &RoomScene::ShowHint)
                                  .on(names::FadeInHint, &RoomScene::FadeInHint)
                                  .on(names::FadeOutHint, &RoomScene::FadeOutHint)
                                  .on(names::FadeOutHint2, &RoomScene::FadeOutHint2)
                                  .on(names::OutOfTime, &RoomScene::OutOfTime)
                                  .on(names::GiveVideoReward, &RoomScene::GiveVideoReward)
                                  .on(names::FinishWatchingVideo, &RoomScene::FinishWatchingVideo)
                                  .on(names::FinishWatchingVideoError, &RoomScene::FinishWatchingVideoError)
                                  .on(names::btnPauseClick, &RoomScene::btnPauseClick)
                                  .on(names::btnResumeGameClick, &RoomScene::btnResumeGameClick)
                                  .on(names::btnMenuClick, &RoomScene::btnMenuClick)
                                  .on(names::btnSoundClick, &RoomScene::btnSoundClick)
                                  .on(names::btnMusicClick, &RoomScene::btnMusicClick)
                                  .on(names::btnMoreAppsClick, &RoomScene::btnMoreAppsClick)
                                  .on(names::btnCloseMoreAppsClick, &RoomScene::btnCloseMoreAppsClick)
                                  .on(names::btnHomeClick, &RoomScene::btnHomeClick)
                                  .on(names::btnReplayClick, &RoomScene::btnReplayClick)
                                  .on(names::btnNextLevelClick, &RoomScene::btnNextLevelClick)
                                  .on(names::btnTimeNoThanksClick, &RoomScene::btnTimeNoThanksClick)
                                  .on(names::btnWatchVideoTime, &RoomScene::btnWatchVideoTime)
                                  .on(names::btnHintVideoPlayClick, &RoomScene::btnHintVideoPlayClick)
                                  .on(names::btnHintVideoNoClick, &RoomScene::btnHintVideoNoClick)
                                  .on(names::btnClosePopUpVideoNotAvailable, &RoomScene::btnClosePopUpVideoNotAvailable)
                                  .on(names::ClickSound, &RoomScene::ClickSound)
                                  .on(names::restartScene, &RoomScene::restartScene)
                                  .on(names::exitBtn, &RoomScene::exitBtn)
                                  .on(names::DelayPause, &RoomScene::DelayPause)
                                  .on(names::AutoHideMoreOptionsMenu, &RoomScene::AutoHideMoreOptionsMenu)
                                  .on(names::TimeNoThanks, &RoomScene::TimeNoThanks)
                                  .on(names::ErrorWatchVideoUnblock, &RoomScene::ErrorWatchVideoUnblock)
                                  .on(names::CloseHintError, &RoomScene::CloseHintError)
                                  .on(names::DelayErrorMessage, &RoomScene::DelayErrorMessage)
                                  .on(names::CreateTools, &RoomScene::CreateTools)
                                  .on(names::CreateItems, &RoomScene::CreateItems);
    return &table;
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch =
    engine::launch_values(RoomScene::_instance, RoomChoice::selectedRoom, RoomSceneFlags::bPause,
                          RoomSceneFlags::bTaskAnim, RoomSceneFlags::bMoreOptionsMenu, RoomSceneFlags::ToolActionsLeft);
}  // namespace

void RoomScene::ResetForTests() { launch(); }

namespace {
const bool class_state_registered = engine::register_class_state("RoomScene", &RoomScene::ResetForTests, [] {
    return nlohmann::json{{"selectedRoom", RoomScene::selectedRoom},
                          {"bPause", RoomScene::bPause},
                          {"bTaskAnim", RoomScene::bTaskAnim},
                          {"bMoreOptionsMenu", RoomScene::bMoreOptionsMenu},
                          {"ToolActionsLeft", RoomScene::ToolActionsLeft},
                          {"live", RoomScene::_instance != nullptr}};
});
}  // namespace

}  // namespace tidy
