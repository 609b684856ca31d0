#include "devtools/Validate.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "common/StoreLinks.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "devtools/LegibilityCheck.hpp"
#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Message.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"
#include "engine/UI.hpp"
#include "engine/headless/HeadlessPlatform.hpp"
#include "names/Names.hpp"
#include "room/RoomScene.hpp"

namespace tidy {
namespace {

struct Checker {
    std::ostream& out;
    int problems = 0;
    void fail(const std::string& what) {
        out << what << '\n';
        ++problems;
    }
};

// Found by path below the scene, hidden nodes included: the check runs on the
// scene as loaded, before the room start hides or removes anything.
engine::Node* find_any(engine::Scene& scene, const std::string& path) {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& r : scene.roots())
        if (r->name == first)
            return slash == std::string::npos ? r.get() : engine::find_path_any(r.get(), path.substr(slash + 1));
    return nullptr;
}

engine::Node* find_named(engine::Node& n, const std::string& name) {
    if (n.name == name) return &n;
    for (auto& c : n.children())
        if (engine::Node* f = find_named(*c, name)) return f;
    return nullptr;
}

engine::Node* find_named(engine::Scene& scene, const std::string& name) {
    for (auto& r : scene.roots())
        if (engine::Node* f = find_named(*r, name)) return f;
    return nullptr;
}

void check_file(Checker& c, const char* kind, const std::string& rel, const std::string& owner) {
    std::error_code ec;
    if (!rel.empty() && !std::filesystem::is_regular_file(engine::Resources::root() / rel, ec))
        c.fail(std::string("missing ") + kind + " " + rel + " (" + owner + ")");
}

void check_picture(Checker& c, const std::string& image, const std::string& owner) {
    check_file(c, "picture", image, owner);
}

bool ends_with(const std::string& v, const char* ext) {
    const std::size_t n = std::char_traits<char>::length(ext);
    return v.size() > n && v.compare(v.size() - n, n, ext) == 0;
}

// Every picture, sound and animation a scene or resource file names, wherever it is set.
void check_files_named(Checker& c, const nlohmann::json& j, const std::string& owner) {
    if (j.is_string()) {
        const std::string& v = j.get_ref<const std::string&>();
        if (ends_with(v, ".svg") || ends_with(v, ".png"))
            check_file(c, "picture", v, owner);
        else if (ends_with(v, ".wav") || ends_with(v, ".ogg"))
            check_file(c, "sound", v, owner);
        else if (v.rfind("anim/", 0) == 0 && ends_with(v, ".json"))
            check_file(c, "animation", v, owner);
    } else if (j.is_structured()) {
        for (const auto& v : j) check_files_named(c, v, owner);
    }
}

bool has_method(const engine::Node& n, engine::MessageId id) {
    for (const auto& comp : n.components())
        if (const engine::MessageTableBase* t = comp->messages(); t && t->find(id)) return true;
    return false;
}

void walk(engine::Node& n, const std::function<void(engine::Node&)>& fn) {
    fn(n);
    for (auto& k : n.children()) walk(*k, fn);
}

// Every button handler and every animation event below root names a method of a
// component on its target: a typo there ("btnPlayClik") is a button that does nothing.
void check_names(Checker& c, engine::Node& root, const std::string& owner) {
    walk(root, [&](engine::Node& n) {
        for (const auto& comp : n.components()) {
            if (auto* b = dynamic_cast<engine::Button*>(comp.get())) {
                for (const auto& t : b->on_click) {
                    engine::Node* target = t.node.get();
                    if (t.method.empty() || !target) continue;  // an unresolved target is a load error
                    if (!has_method(*target, engine::intern(t.method)))
                        c.fail(owner + ": " + n.path() + ": button handler " + engine::quote(t.method) +
                               " is no method of a component on " + target->path());
                }
            }
            if (auto* a = dynamic_cast<engine::Animator*>(comp.get()); a && !a->controller.empty()) {
                std::shared_ptr<const engine::AnimController> ctl;
                try {
                    ctl = engine::Animator::load_controller(a->controller);
                } catch (const engine::LoadError& e) {
                    c.fail(owner + ": " + n.path() + ": " + e.what());
                    continue;
                }
                std::set<std::string> said;
                for (const auto& state : ctl->states)
                    for (const auto& ev : state.events) {
                        const std::string& name = engine::message_name(ev.method);
                        if (!has_method(n, ev.method) && said.insert(name).second)
                            c.fail(owner + ": " + n.path() + ": animation event " + engine::quote(name) + " of " +
                                   a->controller + " is no method of a component on " + n.path());
                    }
            }
        }
    });
}

void check_prefab(Checker& c, const std::string& path) {
    const engine::Resource* res = engine::Resources::load(path);
    if (!res)
        c.fail("missing resource " + path);
    else if (res->kind != engine::Resource::Kind::Prefab)
        c.fail("resource " + path + " is not a prefab");
    else
        check_files_named(c, res->node, path);
    if (!res || res->kind != engine::Resource::Kind::Prefab) return;
    // Built, not only read: a field of the wrong kind shows here. References are
    // left unresolved; they point into the room that places the prefab.
    try {
        engine::LoadContext ctx;
        ctx.file = res->file;
        std::unique_ptr<engine::Node> built = engine::build_node(res->node, ctx, "resources." + path + ".node");
        if (built) check_names(c, *built, "prefab " + path);
    } catch (const engine::LoadError& e) {
        c.fail("prefab " + path + " does not load: " + e.what());
    }
}

// A message the code sends to every copy of a prefab (a tool to each item it cleans).
void check_prefab_method(Checker& c, const std::string& path, names::Name method) {
    const engine::Resource* res = engine::Resources::load(path);
    if (!res || res->kind != engine::Resource::Kind::Prefab) return;  // said by check_prefab
    try {
        engine::LoadContext ctx;
        ctx.file = res->file;
        std::unique_ptr<engine::Node> built = engine::build_node(res->node, ctx, "resources." + path + ".node");
        if (built && !has_method(*built, engine::intern(method)))
            c.fail("prefab " + path + ": the game sends " + engine::quote(method) +
                   " to it, which has no component with that method");
    } catch (const engine::LoadError&) {
        // said by check_prefab
    }
}

void check_room(Checker& c, engine::Scene& scene, int n) {
    const std::string room = "Room" + std::to_string(n);
    const engine::Resource* bg = engine::Resources::load("BGCompressed/" + room);
    if (!bg || bg->kind != engine::Resource::Kind::Sprite)
        c.fail("missing sprite resource BGCompressed/" + room);
    else
        check_picture(c, bg->sprite.image, "BGCompressed/" + room);

    ItemsData::Init(n);
    const RoomMap& map = ItemsData::Room(n);
    if (map.empty()) c.fail(room + ": no catalogue records");
    std::set<std::string> seen;
    auto anchor = [&](const std::string& root, const std::string& name, const std::string& item) {
        const std::string path = root + "/" + room + "/" + name;
        if (!seen.insert(path).second) return;
        engine::Node* a = find_any(scene, path);
        if (!a)
            c.fail("missing anchor " + path + " (item " + item + ")");
        else if (a->tag != "ANCHOR")
            c.fail("anchor " + path + " is not tagged ANCHOR");
    };
    for (const auto& [key, r] : map) {
        const std::string name = key.substr(0, key.find('*'));
        check_prefab(c, "Items/" + room + "/" + name);
        if (r.ACTION == ItemActionType::clean)
            check_prefab_method(c, "Items/" + room + "/" + name, names::FadeOut_CleaningTool);
        const std::vector<std::string> starts = split_semicolons(r.START_POS_ANCHORS);
        for (const std::string& p : starts) anchor("ImageBG", p, name);
        const bool hasEnd = r.ACTION == ItemActionType::move || r.ACTION == ItemActionType::moveAndChangeSprite ||
                            r.ACTION == ItemActionType::changeSprite;
        if (hasEnd) {
            anchor("ImageBG", r.END_POS_ANCHOR, name);
            for (const std::string& p : split_semicolons(r.END_POS_ANCHOR2))
                if (!p.empty()) anchor("ImageBG", p, name);
            anchor("HelpImageBG", r.END_POS_ANCHOR, name);
        }
        if (r.ACTION == ItemActionType::rotate)
            for (const std::string& p : starts) anchor("HelpImageBG", p, name);
        if (name.find("_A") != std::string::npos) check_prefab(c, "Items/" + room + "/" + swap_a_for_b(name));
        if (!r.PREFAB2.empty())
            for (const std::string& p : split_semicolons(r.PREFAB2))
                if (!p.empty()) check_prefab(c, "Items/" + room + "/" + p);
    }
}

// The scenes the game switches to by name, and the messages its code sends to
// their objects (the back key's handlers, the room's task and timer messages).
struct SceneNeeds {
    const char* scene;
    std::vector<std::pair<const char*, std::vector<names::Name>>> messages;  // node path, method names
};
const SceneNeeds kScenes[] = {
    {"Splash", {}},
    {"Home", {{"Main Camera", {names::ExitGame, names::RoomLoadFailed}}, {"Canvas", {names::ClosePopUpMenuEsc}}}},
    {"Map", {{"Main Camera", {names::btnBackClick, names::RoomLoadFailed}}, {"Canvas", {names::ClosePopUpMenuEsc}}}},
    {"Room",
     {{"Main Camera",
       {names::btnPauseClick, names::btnCloseMoreAppsClick, names::TaskCompleted, names::OutOfTime,
        names::StopTimer}}}},
};

std::unique_ptr<engine::Scene> check_scene(Checker& c, const SceneNeeds& need, std::string name = {}) {
    if (name.empty()) name = need.scene;
    const auto file = engine::Resources::root() / "scenes" / (name + ".json");
    const std::string owner = "scene " + name;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        c.fail("missing scene " + name + " (scenes/" + name + ".json)");
        return nullptr;
    }
    std::unique_ptr<engine::Scene> scene;
    try {
        check_files_named(c, engine::read_json_file(file), owner);
        scene = engine::build_scene(file, name);
    } catch (const engine::LoadError& e) {
        c.fail(owner + " does not load: " + e.what());
        return nullptr;
    }
    for (auto& r : scene->roots()) check_names(c, *r, owner);
    for (const auto& [path, methods] : need.messages) {
        engine::Node* target = find_any(*scene, path);
        if (!target) {
            c.fail(owner + ": missing node " + path);
            continue;
        }
        for (names::Name m : methods)
            if (!has_method(*target, engine::intern(m)))
                c.fail(owner + ": the game sends " + engine::quote(m) + " to " + path +
                       ", which has no component with that method");
    }
    return scene;
}

}  // namespace

int validate_content(std::ostream& out, const engine::Rasteriser* pictures) {
    Checker c{out};
    engine::load_layers();
    engine::Animator::clear_cache();  // the files as they are now
    for (const char* layer : {"Trash", "Tool1Interact", "Tool2Interact", "Tool3Interact"})
        if (engine::physics::layer_index(layer) < 0) c.fail(std::string("missing physics layer ") + layer);
    for (const char* layer : {"MOVE", "Default", "HINT", "TOOL"})
        if (engine::sorting_layer_index(layer) < 0) c.fail(std::string("missing sorting layer ") + layer);
    for (const std::string& e : engine::Resources::index_errors()) c.fail("resource file: " + e);
    if (!ItemsData::LoadProblem().empty()) c.fail(ItemsData::LoadProblem());
    for (const std::string& p : StoreLinks::Read().problems) c.fail(p);

    // Nodes and components are built under an engine; the app's, or our own. A
    // global lookup: validation runs before any scene, so no node can hand one.
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> own;
    if (!engine::Engine::current()) own = std::make_unique<engine::Engine>(platform);
    for (const char* p : {"Prefabs/Tools/Brush", "Prefabs/Tools/Duster", "Prefabs/Tools/Sponge"}) check_prefab(c, p);
    // Every resource declared, named by the code or not: each is content someone may load.
    for (const std::string& p : engine::Resources::paths()) {
        const engine::Resource* res = engine::Resources::load(p);
        if (res && res->kind == engine::Resource::Kind::Prefab)
            check_prefab(c, p);
        else if (res)
            check_picture(c, res->sprite.image, p);
    }

    // Every scene the game switches to, each built whole, with what its code sends there.
    std::unique_ptr<engine::Scene> scene;
    for (const SceneNeeds& need : kScenes) {
        std::unique_ptr<engine::Scene> built = check_scene(c, need);
        if (std::string_view(need.scene) == "Room") scene = std::move(built);
    }
    // Further scenes in the folder (the engine's demo) are checked as they are.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(engine::Resources::root() / "scenes", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().stem().string();
        if (it->path().extension() != ".json" ||
            std::any_of(std::begin(kScenes), std::end(kScenes), [&](const SceneNeeds& n) { return name == n.scene; }))
            continue;
        check_scene(c, SceneNeeds{nullptr, {}}, name);
    }
    if (!scene) return c.problems;
    for (const char* name : {"Main Camera", "ImageBG", "HelpImageBG", "TopLeftBorder", "GLOW", "Canvas", "Tool01Mask",
                             "Tool02Mask", "Tool03Mask", "ActiveTool", "SoundManager"})
        if (!find_named(*scene, name)) c.fail(std::string("missing node ") + name);
    for (const char* path : {"ImageBG/BG", "HelpImageBG/BG"})
        if (!find_any(*scene, path)) c.fail(std::string("missing node ") + path);

    engine::Node* cam = find_any(*scene, "Main Camera");
    RoomScene* rs = cam ? cam->get_component<RoomScene>() : nullptr;
    if (!rs) {
        c.fail("Main Camera has no RoomScene");
    } else {
        const std::size_t rooms = static_cast<std::size_t>(ItemsData::RoomsWithData());
        if (ItemsData::LoadProblem().empty() && rs->timeOfLevel.size() != rooms)
            c.fail("RoomScene.timeOfLevel has " + std::to_string(rs->timeOfLevel.size()) + " entries, expected " +
                   std::to_string(rooms));
        for (std::size_t i = 0; i < rs->timeOfLevel.size(); ++i)
            if (rs->timeOfLevel[i] <= 0) c.fail("RoomScene.timeOfLevel[" + std::to_string(i) + "] is not positive");
        if (rs->hintsLeft.size() < 5) c.fail("RoomScene.hintsLeft has fewer than 5 pictures");
        if (!rs->LevelBg.get()) c.fail("RoomScene.LevelBg is not set");
        if (!rs->HintBg.get()) c.fail("RoomScene.HintBg is not set");
    }
    for (int n = 1; n <= ItemsData::RoomsWithData(); ++n) check_room(c, *scene, n);
    scene.reset();
    // What a child sees needs a loadable room; only then is it worth looking at.
    if (pictures && c.problems == 0) c.problems += check_legibility(out, *pictures);
    return c.problems;
}

}  // namespace tidy
