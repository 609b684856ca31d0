#include "room/RoomScene.hpp"

#include <string>

#include "audio/SoundManager.hpp"
#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/Resources.hpp"
#include "room/CleaningTool.hpp"
#include "room/GameData.hpp"
#include "room/Item.hpp"
#include "room/ParticlesController.hpp"
#include "room/Tutorial.hpp"
#include "room/catalogue/ItemsData.hpp"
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

engine::Node* find(const std::string& path) {
    auto* e = eng();
    return e ? e->find(path) : nullptr;
}

std::string room_name(int n) { return "Room" + std::to_string(n); }

// Keeps the playing room's container and "BG", drops the rest. Destruction waits
// for the end of the frame, so the child list stays as it is during the pass.
void keep_room_children(engine::Node* parent, int n) {
    if (!parent) return;
    const std::string keep = room_name(n);
    for (std::size_t i = parent->child_count(); i-- > 0;) {
        engine::Node* c = parent->child(i);
        if (c->name != keep && c->name != "BG")
            c->destroy();
        else
            c->set_active(true);
    }
}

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

void RoomScene::start() {
    const int n = selectedRoom;
    GameData::bWatchVideoReady = false;
    if (auto* e = eng()) e->input().multi_touch_enabled = false;

    set_sprite(BtnSoundIcon, SoundManager::soundOn != 0 ? SoundOn : SoundOff);
    set_sprite(BtnMusicIcon, SoundManager::musicOn != 0 ? MusicOn : MusicOff);
    bMoreOptionsMenu = false;

    GameData::Init();
    Tutorial* tut = node()->get_component<Tutorial>();
    if (GameData::TutorialShown == 0 || GameData::TestTutorial) {
        if (tut) tut->set_enabled(true);
        Tutorial::bTutorial = true;
    } else {
        if (tut) tut->DestroyTut();
        Tutorial::bTutorial = false;
    }

    if (engine::Node* hint = hint_layer()) hint->set_active(true);
    ToolActionsLeft = {0, 0, 0};
    GameData::CurrentLevel = n;
    GameData::TotalTasks = 0;
    GameData::CompletedTasks = 0;

    bPause = true;
    start_routine(WaitStart(), "WaitStart");
    GameData::SetNewLevel();

    set_text(txtCompletedTasks, "0");
    if (GameData::HintsLeft >= 0 && GameData::HintsLeft < static_cast<int>(hintsLeft.size()))
        set_sprite(imgHintsLeft, hintsLeft[static_cast<std::size_t>(GameData::HintsLeft)]);

    // The room picture, on the room and on the hint layer.
    const engine::Resource* bg = engine::Resources::load("BGCompressed/" + room_name(n));
    if (bg && bg->kind == engine::Resource::Kind::Sprite) {
        if (engine::Node* hint = hint_layer())
            if (engine::Node* hbg = hint->find_child("BG")) {
                if (auto* img = hbg->get_component<engine::Image>()) {
                    img->set_sprite(bg->sprite);
                    img->set_enabled(true);
                }
                if (auto* sr = hbg->get_component<engine::SpriteRenderer>()) {
                    sr->sprite = bg->sprite;
                    sr->set_enabled(true);
                }
            }
        if (auto* level = LevelBg.get()) level->sprite = bg->sprite;
    } else {
        // Left without a picture rather than showing another room's.
        engine::Log::line("no room picture BGCompressed/" + room_name(n));
        if (engine::Node* hint = hint_layer())
            if (engine::Node* hbg = hint->find_child("BG")) {
                if (auto* img = hbg->get_component<engine::Image>()) img->set_sprite({});
                if (auto* sr = hbg->get_component<engine::SpriteRenderer>()) sr->sprite = {};
            }
        if (auto* level = LevelBg.get()) level->sprite = {};
    }

    keep_room_children(hint_layer(), n);
    keep_room_children(anchor_root(), n);
    if (auto* e = eng())
        if (auto* scene = e->scenes().current())
            for (engine::Node* anchor : scene->find_all_with_tag("ANCHOR"))
                for (auto& c : anchor->children()) c->destroy();

    CreateTools();
    CreateItems();
}

void RoomScene::CreateTools() {
    tools = CleaningTool::ReturnRoomTools(selectedRoom);
    struct Row {
        const char* prefab;
        const char* slot;
        int toolNo;
    };
    static constexpr Row kRows[] = {
        {"Prefabs/Tools/Brush", "Tool01Mask", 1},
        {"Prefabs/Tools/Duster", "Tool02Mask", 2},
        {"Prefabs/Tools/Sponge", "Tool03Mask", 3},
    };
    for (const Row& row : kRows) {
        engine::Node* slot = find(row.slot);
        engine::Node* tool = engine::Resources::instantiate(row.prefab);
        if (!tool || !slot) {
            engine::Log::line(std::string("cannot place tool ") + row.prefab + " in " + row.slot);
            if (tool) tool->destroy();
            continue;
        }
        tool->set_parent(slot, true);
        tool->local_scale = {1, 1, 1};
        if (auto* ct = tool->get_component<CleaningTool>()) ct->ToolNo = row.toolNo;
    }
}

void RoomScene::CreateItems() {
    const int n = selectedRoom;
    const std::string room = room_name(n);
    HintSprites.clear();
    if (engine::Node* border = find("TopLeftBorder")) {
        engine::Vec3 p = border->world_position();
        Item::TopBorder = p.y;
        Item::LeftBorder = p.x;
    }

    ItemsData::Init(n);
    // A room outside the catalogue has no records; it must not replay the last room's.
    if (n < 1 || n > ItemsData::RoomsWithData()) engine::Log::line("room " + std::to_string(n) + " has no items");
    for (const auto& [key, r] : ItemsData::Room(n)) {
        GameData::TotalTasks += 1;
        const std::string name = key.substr(0, key.find('*'));
        engine::Log::line(name);

        // A missing template or anchor is a content error: the walk ends here.
        engine::Node* obj = engine::Resources::instantiate("Items/" + room + "/" + name);
        if (!obj) return;
        const std::vector<std::string> parts = split_semicolons(r.START_POS_ANCHORS);
        const int pick = eng()->random_range(0, static_cast<int>(parts.size()));
        engine::Node* anchor = find("ImageBG/" + room + "/" + parts[static_cast<std::size_t>(pick)]);
        if (!anchor) {
            engine::Log::line("no anchor ImageBG/" + room + "/" + parts[static_cast<std::size_t>(pick)] + " for " +
                              name);
            obj->destroy();
            return;
        }
        obj->set_parent(anchor, true);
        anchor->local_scale = {1, 1, 1};
        obj->local_position = {0, 0, 0};
        obj->local_scale = {r.SCALE.x, r.SCALE.y, 1};
        obj->rotate(static_cast<float>(r.START_ROT));

        Item* item = obj->get_component<Item>();
        const float endRot = end_rotation(r);
        if (item) {
            item->itemActionType = r.ACTION;
            item->startRotation = static_cast<float>(r.START_ROT);
            item->endRotation = endRot;
            item->endScaleFactor = r.END_SCALE_FACTOR;
        }
        obj->name = name;
        if (item) {
            item->itemHolder = r.ITEM_HOLDER;
            item->destroyWithItemHolder = r.DESTROY_WITH_I_H;
            item->DepnedentItemsList = r.ITEMS_LIST;
            item->StartPosition = obj->world_position();
        }

        const bool moves = r.ACTION == ItemActionType::move || r.ACTION == ItemActionType::moveAndChangeSprite;
        const bool hasEnd = moves || r.ACTION == ItemActionType::changeSprite;
        engine::Node* endAnchor = nullptr;
        if (hasEnd) {
            endAnchor = find("ImageBG/" + room + "/" + r.END_POS_ANCHOR);
            if (item) {
                item->EndPosition = endAnchor;
                if (!r.END_POS_ANCHOR2.empty()) {
                    item->alternativeEndPositions.clear();
                    for (const std::string& part : split_semicolons(r.END_POS_ANCHOR2))
                        if (!part.empty())
                            item->alternativeEndPositions.emplace_back(find("ImageBG/" + room + "/" + part));
                }
                item->alternativePrefabsName = r.PREFAB2;
            }
        }

        if (r.ACTION == ItemActionType::clean) {
            for (int i = 1; i <= 3; ++i) {
                if (tools[static_cast<std::size_t>(i - 1)] != r.TOOL) continue;
                const int layer = engine::physics::layer_index("Tool" + std::to_string(i) + "Interact");
                if (layer >= 0) obj->layer = layer;
                ToolActionsLeft[static_cast<std::size_t>(i - 1)] += 1;
            }
            // Clean items lie behind the others.
            anchor->translate_world({0, 0, 0.1f});
        }

        const bool help = (moves && !r.DESTROY_WITH_I_H) || r.ACTION == ItemActionType::changeSprite ||
                          r.ACTION == ItemActionType::rotate;
        if (!help) continue;
        const std::string helpName = swap_a_for_b(name);
        const std::string helpAnchorName = r.ACTION == ItemActionType::rotate ? anchor->name : r.END_POS_ANCHOR;
        engine::Node* helpAnchor = find("HelpImageBG/" + room + "/" + helpAnchorName);
        engine::Node* picture = engine::Resources::instantiate("Items/" + room + "/" + helpName);
        if (!picture || !helpAnchor) {
            engine::Log::line("no help picture " + helpName + " under HelpImageBG/" + room + "/" + helpAnchorName);
            if (picture) picture->destroy();
            return;
        }
        picture->name = "HLP_" + helpName;
        picture->set_parent(helpAnchor, true);
        helpAnchor->local_scale = {1, 1, 1};
        picture->local_position = {0, 0, 0};
        const float f = r.END_SCALE_FACTOR;
        picture->local_scale = {r.SCALE.x * f, r.SCALE.y * f, f};
        picture->rotate(endRot);
        if (auto* sr = picture->get_component<engine::SpriteRenderer>()) {
            sr->sorting_layer = "HINT";
            HintSprites.emplace_back(picture);
        }
        if (auto* col = picture->get_component<engine::Collider2D>()) col->set_enabled(false);
        if (auto* pi = picture->get_component<Item>()) pi->set_enabled(false);
    }

    FadeOutHint2();
    set_text(txtAllTasks, std::to_string(GameData::TotalTasks));
    set_text(txtCompletedTasks, "0");
}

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
