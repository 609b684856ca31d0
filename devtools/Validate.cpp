#include "devtools/Validate.hpp"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "common/StoreLinks.hpp"
#include "common/catalogue/ItemsData.hpp"
#include "devtools/LegibilityCheck.hpp"
#include "engine/Engine.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/HeadlessPlatform.hpp"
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

void check_picture(Checker& c, const std::string& image, const std::string& owner) {
    std::error_code ec;
    if (!image.empty() && !std::filesystem::is_regular_file(engine::Resources::root() / image, ec))
        c.fail("missing picture " + image + " (" + owner + ")");
}

// The pictures a prefab's sprite renderers and images name, children included.
void check_pictures(Checker& c, const nlohmann::json& node, const std::string& owner) {
    if (!node.is_object()) return;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& comp : *comps)
            if (auto t = comp.is_object() ? comp.find("type") : comp.end();
                t != comp.end() && t->is_string() && (*t == "SpriteRenderer" || *t == "Image"))
                if (auto sp = comp.find("sprite"); sp != comp.end() && sp->is_string())
                    check_picture(c, sp->get<std::string>(), owner);
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) check_pictures(c, k, owner);
}

// Every picture a scene file names, wherever it is set.
void check_scene_pictures(Checker& c, const nlohmann::json& j, const std::string& owner) {
    if (j.is_string()) {
        const std::string& v = j.get_ref<const std::string&>();
        auto ends = [&](const char* ext) { return v.size() > 4 && v.compare(v.size() - 4, 4, ext) == 0; };
        if (ends(".svg") || ends(".png")) check_picture(c, v, owner);
    } else if (j.is_structured()) {
        for (const auto& v : j) check_scene_pictures(c, v, owner);
    }
}

void check_prefab(Checker& c, const std::string& path) {
    const engine::Resource* res = engine::Resources::load(path);
    if (!res)
        c.fail("missing resource " + path);
    else if (res->kind != engine::Resource::Kind::Prefab)
        c.fail("resource " + path + " is not a prefab");
    else
        check_pictures(c, res->node, path);
    if (!res || res->kind != engine::Resource::Kind::Prefab) return;
    // Built, not only read: a field of the wrong kind shows here. References are
    // left unresolved; they point into the room that places the prefab.
    try {
        engine::LoadContext ctx;
        ctx.file = res->file;
        engine::build_node(res->node, ctx, "resources." + path + ".node");
    } catch (const engine::LoadError& e) {
        c.fail("prefab " + path + " does not load: " + e.what());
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

}  // namespace

int validate_content(std::ostream& out, const engine::Rasteriser* pictures) {
    Checker c{out};
    engine::load_layers();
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
    std::unique_ptr<engine::Scene> scene;
    try {
        const auto file = engine::Resources::root() / "scenes" / "Room.json";
        check_scene_pictures(c, engine::read_json_file(file), "scene Room");
        scene = engine::build_scene(file, "Room");
    } catch (const engine::LoadError& e) {
        c.fail(std::string("scene Room does not load: ") + e.what());
        return c.problems;
    }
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
