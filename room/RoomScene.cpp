#include "room/RoomScene.hpp"

#include <string>

#include "audio/SoundManager.hpp"
#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "room/GameData.hpp"
#include "room/ParticlesController.hpp"
#include "room/RoomSetup.hpp"
#include "room/Tutorial.hpp"
#include "screens/MenuManager.hpp"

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

engine::Engine* eng() { return engine::Engine::current(); }

void set_text(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* txt = t.get()) txt->text = s;
}

void set_sprite(const engine::Ref<engine::Image>& img, const engine::Sprite& s) {
    if (auto* i = img.get()) i->set_sprite(s);
}

void set_blocking(const engine::Ref<engine::InputBlocker>& b, bool on) {
    if (auto* blocker = b.get()) blocker->blocking = on;
}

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
    bTaskAnim = false;
    float k = 1;
    if (auto* e = eng()) {
        engine::Vec2 screen = e->platform().screen_size();
        if (screen.y > 0) k = (1.7777778f - screen.x / screen.y) * (-0.07f) + 1;
    }
    if (engine::Node* root = anchor_root()) root->local_scale = {k, k, k};
    if (engine::Node* hint = hint_layer()) hint->local_scale = {k, k, k};
}

void RoomScene::on_destroy() {
    if (_instance == this) _instance = nullptr;
}

void RoomScene::start() { RoomSetup(*this).Start(); }

void RoomScene::CreateTools() { RoomSetup(*this).CreateTools(); }

void RoomScene::CreateItems() { RoomSetup(*this).CreateItems(); }

engine::Routine RoomScene::WaitStart() {
    co_await engine::wait_seconds(2);
    bPause = false;
}

void RoomScene::update() {
    auto* e = eng();
    if (e && e->input().key_released(engine::Key::Escape)) btnHomeClick();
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
        start_routine(End(), "End");
    }
    set_text(txtCompletedTasks, std::to_string(GameData::CompletedTasks));
}

engine::Routine RoomScene::End() {
    node()->send_message("StopTimer");
    co_await engine::wait_seconds(1);
    MenuManager* menus = menuManager.get();
    if (GameData::CurrentLevel <= 7) {
        engine::Log::line("Level completed: room " + std::to_string(GameData::CurrentLevel));
        if (menus) menus->ShowPopUpMenu(PopUpLevelCompleted.get());
        GameData::UnlockLevel();
    } else {
        engine::Log::line("All rooms completed");
        if (menus) menus->ShowPopUpMenu(PopUpWIN.get());
    }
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
            set_text(txtHintsLeft, std::to_string(GameData::HintsLeft));
            if (GameData::HintsLeft < static_cast<int>(hintsLeft.size()))
                set_sprite(imgHintsLeft, hintsLeft[static_cast<std::size_t>(GameData::HintsLeft)]);
        } else {
            if (engine::Node* btn = btnHintsLeft.node.get())
                if (auto* img = btn->get_component<engine::Image>(); img && !hintsLeft.empty())
                    img->set_sprite(hintsLeft[0]);
            if (auto* badge = imgHintsLeft.get()) badge->set_enabled(false);
        }
        stop_routine("FadeInHint");
        stop_routine("FadeOutHint");
        bHintActivated = true;
        start_routine(FadeInHint(), "FadeInHint");
    } else if (GameData::HintsLeft == 0 && !bHintActivated && videoBonusHints < GameData::VideoHints) {
        menuWatchVideoName = "HintsButton";
        engine::Log::line("rewarded video requested");
    }
}

engine::Routine RoomScene::FadeInHint() {
    set_blocking(BlockAll, true);
    if (engine::Node* hint = hint_layer()) hint->set_active(true);
    set_help_alpha(HintSprites, 1);
    if (auto* h = HintBg.get()) h->alpha = 1;
    co_await engine::wait_seconds(0.02f);
    start_routine(FadeOutHint(), "FadeOutHint");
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
    set_blocking(BlockAll, false);
    if (Tutorial::TutorialPhase == 10) {
        Tutorial::bTutorial = false;
        GameData::TuturialOver();
        Tutorial::TutorialPhase = 100;
    }
}

void RoomScene::FadeOutHint2() {
    set_help_alpha(HintSprites, 0);
    if (auto* h = HintBg.get()) h->alpha = 0;
    if (engine::Node* hint = hint_layer()) hint->set_active(false);
}

// --- Time-out and buttons, until the room menus take them over ---------------

void RoomScene::OutOfTime() {
    bPause = true;
    engine::Log::line("OutOfTime");
}

void RoomScene::GiveVideoReward() {
    GameData::HintsLeft += 1;
    if (engine::Node* btn = btnHintsLeft.node.get())
        if (auto* img = btn->get_component<engine::Image>(); img && hintsLeft.size() > 4) img->set_sprite(hintsLeft[4]);
    if (auto* badge = imgHintsLeft.get()) {
        badge->set_enabled(true);
        if (hintsLeft.size() > 1) badge->set_sprite(hintsLeft[1]);
    }
}

void RoomScene::btnHomeClick() { engine::Log::line("btnHomeClick"); }

void RoomScene::btnPauseClick() { engine::Log::line("btnPauseClick"); }

void RoomScene::btnSoundClick() {
    SoundManager* s = sound();
    if (!s) return;
    const bool wasOn = SoundManager::soundOn != 0;
    s->SetSound(!wasOn);
    set_sprite(BtnSoundIcon, wasOn ? SoundOff : SoundOn);
    s->Play_ButtonClick();
}

void RoomScene::btnMusicClick() {
    SoundManager* s = sound();
    if (!s) return;
    const bool wasOn = SoundManager::musicOn != 0;
    s->SetMusic(!wasOn);
    set_sprite(BtnMusicIcon, wasOn ? MusicOff : MusicOn);
    s->Play_ButtonClick();
}

const engine::MessageTableBase* RoomScene::messages() const {
    static const auto table = engine::MessageTable<RoomScene>()
                                  .on("TaskCompleted", &RoomScene::TaskCompleted)
                                  .on("WaitStart", &RoomScene::WaitStart)
                                  .on("End", &RoomScene::End)
                                  .on("ShowHint", &RoomScene::ShowHint)
                                  .on("FadeInHint", &RoomScene::FadeInHint)
                                  .on("FadeOutHint", &RoomScene::FadeOutHint)
                                  .on("FadeOutHint2", &RoomScene::FadeOutHint2)
                                  .on("OutOfTime", &RoomScene::OutOfTime)
                                  .on("btnHomeClick", &RoomScene::btnHomeClick)
                                  .on("btnPauseClick", &RoomScene::btnPauseClick)
                                  .on("btnSoundClick", &RoomScene::btnSoundClick)
                                  .on("btnMusicClick", &RoomScene::btnMusicClick)
                                  .on("CreateTools", &RoomScene::CreateTools)
                                  .on("CreateItems", &RoomScene::CreateItems);
    return &table;
}

void RoomScene::ResetForTests() {
    _instance = nullptr;
    selectedRoom = 1;
    bPause = true;
    bTaskAnim = false;
    bMoreOptionsMenu = false;
    ToolActionsLeft = {0, 0, 0};
}

}  // namespace tidy
