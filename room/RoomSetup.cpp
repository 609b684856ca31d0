#include "room/RoomSetup.hpp"

#include <span>
#include <string>

#include "audio/SoundManager.hpp"
#include "common/GameData.hpp"
#include "common/ScreenUtil.hpp"
#include "common/SoundSwitches.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/Resources.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"
#include "room/CleaningTool.hpp"
#include "room/Item.hpp"
#include "room/RoomScene.hpp"
#include "room/TapSelect.hpp"
#include "room/Tutorial.hpp"

namespace tidy {
namespace {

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

}  // namespace

RoomSetup::RoomSetup(RoomScene& room) : room_(room) {}

// The controller's start is the room's set-up: defined here, so that the
// controller need not know its set-up.
void RoomScene::start() {
    TapSelect::Attach(engine());  // tap, then tap, for the whole room
    RoomSetup(*this).Start();
}

void RoomScene::CreateTools() { RoomSetup(*this).CreateTools(); }

void RoomScene::CreateItems() { RoomSetup(*this).CreateItems(); }

void RoomSetup::Start() {
    const int n = RoomScene::selectedRoom;
    GameData::bWatchVideoReady = false;
    if (auto* e = room_.try_engine()) e->input().multi_touch_enabled = false;

    SoundSwitches::ShowSound(room_.BtnSoundIcon, room_.SoundOn, room_.SoundOff);
    SoundSwitches::ShowMusic(room_.BtnMusicIcon, room_.MusicOn, room_.MusicOff);
    RoomScene::bMoreOptionsMenu = false;

    GameData::Init(room_.settings());
    Tutorial* tut = room_.node()->get_component<Tutorial>();
    if (GameData::TutorialShown == 0 || GameData::TestTutorial) {
        if (tut) tut->set_enabled(true);
        Tutorial::bTutorial = true;
    } else {
        if (tut) tut->DestroyTut();
        Tutorial::bTutorial = false;
    }

    if (engine::Node* hint = room_.hint_layer()) hint->set_active(true);
    RoomScene::ToolActionsLeft = {0, 0, 0};
    GameData::CurrentLevel = n;
    GameData::TotalTasks = 0;
    GameData::CompletedTasks = 0;

    RoomScene::bPause = true;
    room_.start_routine(room_.WaitStart(), names::WaitStart);
    GameData::SetNewLevel(RoomScene::_instance ? std::span<const int>(RoomScene::_instance->timeOfLevel)
                                               : std::span<const int>());

    ui::set_text(room_.txtCompletedTasks, "0");
    if (GameData::HintsLeft >= 0 && GameData::HintsLeft < static_cast<int>(room_.hintsLeft.size()))
        ui::set_sprite(room_.imgHintsLeft, room_.hintsLeft[static_cast<std::size_t>(GameData::HintsLeft)]);

    ShowRoomPicture();
    CreateTools();
    CreateItems();
}

// The room picture, on the room and on the hint layer; only this room's anchor
// containers stay, and every anchor starts empty.
void RoomSetup::ShowRoomPicture() {
    const int n = RoomScene::selectedRoom;
    const engine::Resource* bg = engine::Resources::load("BGCompressed/" + room_name(n));
    if (bg && bg->kind == engine::Resource::Kind::Sprite) {
        if (engine::Node* hint = room_.hint_layer())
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
        if (auto* level = room_.LevelBg.get()) level->sprite = bg->sprite;
    } else {
        // Left without a picture rather than showing another room's.
        engine::Log::line("no room picture BGCompressed/" + room_name(n));
        if (engine::Node* hint = room_.hint_layer())
            if (engine::Node* hbg = hint->find_child("BG")) {
                if (auto* img = hbg->get_component<engine::Image>()) img->set_sprite({});
                if (auto* sr = hbg->get_component<engine::SpriteRenderer>()) sr->sprite = {};
            }
        if (auto* level = room_.LevelBg.get()) level->sprite = {};
    }

    keep_room_children(room_.hint_layer(), n);
    keep_room_children(room_.anchor_root(), n);
    if (auto* e = room_.try_engine())
        if (auto* scene = e->scenes().current())
            for (engine::Node* anchor : scene->find_all_with_tag("ANCHOR"))
                for (auto& c : anchor->children()) c->destroy();
}

void RoomSetup::CreateTools() {
    room_.tools = CleaningTool::ReturnRoomTools(RoomScene::selectedRoom);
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
        engine::Node* slot = ui::find(room_, row.slot);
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

void RoomSetup::CreateItems() {
    const int n = RoomScene::selectedRoom;
    const std::string room = room_name(n);
    room_.HintSprites.clear();
    if (engine::Node* border = ui::find(room_, "TopLeftBorder")) {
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
        const int pick = room_.try_engine()->random_range(0, static_cast<int>(parts.size()));
        engine::Node* anchor = ui::find(room_, "ImageBG/" + room + "/" + parts[static_cast<std::size_t>(pick)]);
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
            endAnchor = ui::find(room_, "ImageBG/" + room + "/" + r.END_POS_ANCHOR);
            if (item) {
                item->EndPosition = endAnchor;
                if (!r.END_POS_ANCHOR2.empty()) {
                    item->alternativeEndPositions.clear();
                    for (const std::string& part : split_semicolons(r.END_POS_ANCHOR2))
                        if (!part.empty())
                            item->alternativeEndPositions.emplace_back(ui::find(room_, "ImageBG/" + room + "/" + part));
                }
                item->alternativePrefabsName = r.PREFAB2;
            }
        }

        if (r.ACTION == ItemActionType::clean) {
            for (int i = 1; i <= 3; ++i) {
                if (room_.tools[static_cast<std::size_t>(i - 1)] != r.TOOL) continue;
                const int layer = engine::physics::layer_index("Tool" + std::to_string(i) + "Interact");
                if (layer >= 0) obj->layer = layer;
                RoomScene::ToolActionsLeft[static_cast<std::size_t>(i - 1)] += 1;
            }
            // Clean items lie behind the others.
            anchor->translate_world({0, 0, 0.1f});
        }

        const bool help = (moves && !r.DESTROY_WITH_I_H) || r.ACTION == ItemActionType::changeSprite ||
                          r.ACTION == ItemActionType::rotate;
        if (!help) continue;
        const std::string helpName = swap_a_for_b(name);
        const std::string helpAnchorName = r.ACTION == ItemActionType::rotate ? anchor->name : r.END_POS_ANCHOR;
        engine::Node* helpAnchor = ui::find(room_, "HelpImageBG/" + room + "/" + helpAnchorName);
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
            room_.HintSprites.emplace_back(picture);
        }
        if (auto* col = picture->get_component<engine::Collider2D>()) col->set_enabled(false);
        if (auto* pi = picture->get_component<Item>()) pi->set_enabled(false);
    }

    room_.FadeOutHint2();
    ui::set_text(room_.txtAllTasks, std::to_string(GameData::TotalTasks));
    ui::set_text(room_.txtCompletedTasks, "0");
}

}  // namespace tidy
