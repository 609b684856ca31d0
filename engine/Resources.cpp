/*
 * Turns JSON asset files into sprites, prefabs, node trees and scenes. Resource files are indexed
 * at the first lookup, and prefab nodes stay JSON until build_node() makes a copy, recursing into
 * nested prefabs and children and collecting node references in a LoadContext. SceneBuilder runs
 * build_node() for one scene root per step and resolves the references in finish();
 * Resources::instantiate() does the same for a single prefab in a running scene and then wakes it.
 * Content errors travel as LoadError, which the index, instantiate() and load_layers() log instead
 * of passing on.
 */
#include "engine/Resources.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/Engine.hpp"
#include "engine/FileRead.hpp"
#include "engine/JsonText.hpp"
#include "engine/Log.hpp"
#include "engine/Physics.hpp"
#include "engine/Registry.hpp"

namespace engine {
namespace {
constexpr int kMaxPrefabDepth = 16;

// Resources by path, plus the messages of files that failed. load() hands out pointers into items,
// so they last only until reload() replaces the whole index.
struct Index {
    bool built = false;
    std::map<std::string, Resource, std::less<>> items;
    std::vector<std::string> errors;
};
Index& index() {
    static Index i;
    return i;
}
std::filesystem::path& root_dir() {
    static std::filesystem::path p = TIDY_ASSETS_DIR;
    return p;
}

void build_index() {
    auto& ix = index();
    // built is set before any reading, so files that fail are not tried again at each lookup, only
    // after reload().
    if (ix.built) return;
    ix.built = true;
    // The error-code overloads keep a missing folder from throwing; the index is then simply
    // empty.
    std::error_code ec;
    auto dir = root_dir() / "resources";
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified. Sorting fixes which of two files declaring the same path is
    // kept: the one that sorts first.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string rel = std::filesystem::relative(f, root_dir(), ec).string();
        try {
            std::vector<Resource> found = read_resource_file(read_json_file(f), rel);
            // The paths of a file are checked before the first is added, so a file with a
            // duplicate adds nothing at all.
            for (const Resource& r : found)
                if (auto it = ix.items.find(r.path); it != ix.items.end())
                    throw LoadError(rel + ": resources." + r.path + ": declared twice (also in " + it->second.file +
                                    ")");
            // The map entry builds its key before its value, so path is copied before r is moved
            // from.
            for (Resource& r : found) ix.items.emplace(r.path, std::move(r));
        } catch (const LoadError& e) {
            ix.errors.push_back(e.what());
            Log::line(std::string("resource index: ") + e.what());
        }
    }
}

// Changes only what j mentions, so a prefab copy keeps its other values. field is set ahead of
// each read so that the catch at the end can name the one that failed.
void apply_transform(Node& n, const nlohmann::json& j, LoadContext& ctx) {
    std::string field;  // the one being read, for the error
    try {
        field = "name";
        if (j.contains("name")) read_value(j["name"], n.name);
        field = "tag";
        if (j.contains("tag")) read_value(j["tag"], n.tag);
        field = "active";
        if (j.contains("active")) {
            bool a = true;
            read_value(j["active"], a);
            n.set_active(a);
        }
        field = "layer";
        if (j.contains("layer")) {
            std::string l;
            read_value(j["layer"], l);
            int i = physics::layer_index(l);
            if (i < 0) throw LoadError("unknown physics layer " + quote(l));
            n.layer = i;
        }
        field = "pos";
        if (j.contains("pos")) read_value(j["pos"], n.local_position);
        field = "rot";
        if (j.contains("rot")) read_value(j["rot"], n.local_rotation);
        field = "scale";
        if (j.contains("scale")) {
            // A number scales all three axes. An array of two comes back from the Vec3 reader with
            // z 0, so [2, 3] is turned into (2, 3, 1) to keep the z axis from collapsing.
            if (j["scale"].is_number()) {
                float s = 0;
                read_value(j["scale"], s);
                n.local_scale = {s, s, s};
            } else {
                Vec3 s;
                read_value(j["scale"], s);
                if (j["scale"].size() == 2) s.z = 1;
                n.local_scale = s;
            }
        }
    } catch (const LoadError& e) {
        ctx.fail(field, e.what());
    }
}

// from_prefab: one flag per component the node got from its prefab, set once an
// entry of this node has overridden it.
void apply_component(Node& n, const nlohmann::json& cj, LoadContext& ctx, const std::string& where,
                     std::vector<bool>& from_prefab) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw LoadError(ctx.file + ": " + where + ": expected an object with a \"type\"");
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = find_type(type);
    if (!info) throw LoadError(ctx.file + ": " + where + ".type: unknown component type " + quote(type));
    bool add = false;
    if (cj.contains("add")) {
        try {
            read_value(cj["add"], add);
        } catch (const LoadError& e) {
            throw LoadError(ctx.file + ": " + where + ".add: " + e.what());
        }
    }
    // An override of a prefab copy sets fields on a component the prefab gave it;
    // anything else is a component of its own, even a second one of a type.
    Component* comp = nullptr;
    // Takes the first unclaimed prefab component of the type. If the prefab has two of a type, the
    // first entry changes the first, the second entry the second, and a third adds a new one. With
    // "add" true the search is skipped.
    for (std::size_t i = 0; !add && !comp && i < from_prefab.size(); ++i)
        if (!from_prefab[i] && n.components()[i]->type_name() == type) {
            from_prefab[i] = true;
            comp = n.components()[i].get();
        }
    if (!comp) comp = n.add_component(info->create());
    // read_field() copies current and where into each pending reference, so both must be set
    // before the setters run.
    ctx.current = &n;
    ctx.where = where;
    for (auto& [key, value] : cj.items()) {
        if (key == "type" || key == "add") continue;
        if (key == "enabled") {
            bool on = true;
            try {
                read_value(value, on);
            } catch (const LoadError& e) {
                ctx.fail(key, e.what());
            }
            comp->set_enabled(on);
            continue;
        }
        auto f = info->fields.find(key);
        // An unknown key is an error, so that a misspelt field is noticed instead of quietly
        // leaving the default.
        if (f == info->fields.end()) ctx.fail(key, "unknown field of " + type);
        ctx.where = where + "." + key;  // a reference resolved later names its field
        try {
            f->second(*comp, value, ctx);
        } catch (const LoadError& e) {
            std::string msg = e.what();
            // A custom reader may have called fail() itself; such a message already starts with
            // the file and goes on unchanged.
            if (msg.rfind(ctx.file + ":", 0) == 0) throw;
            ctx.where = where;
            ctx.fail(key, msg);
        } catch (const std::exception& e) {
            // A custom reader that used the JSON library or a number parser directly.
            ctx.where = where;
            ctx.fail(key, e.what());
        }
        ctx.where = where;
    }
}
}  // namespace

// Checks the outer shape only, and "sprite" wins when an entry has both keys. A prefab's node is
// kept as JSON, so mistakes inside it show when a copy is built, not while indexing.
std::vector<Resource> read_resource_file(const nlohmann::json& j, const std::string& rel) {
    if (!j.is_object() || !j.contains("resources") || !j["resources"].is_object())
        throw LoadError(rel + ": expected an object with \"resources\"");
    std::vector<Resource> out;
    for (auto& [path, def] : j["resources"].items()) {
        Resource r;
        r.path = path;
        r.file = rel;
        if (def.is_object() && def.contains("sprite")) {
            if (!def["sprite"].is_string())
                throw LoadError(rel + ": resources." + path + ".sprite: expected an image path");
            r.kind = Resource::Kind::Sprite;
            r.sprite = load_sprite(def["sprite"].get<std::string>());
        } else if (def.is_object() && def.contains("node")) {
            r.kind = Resource::Kind::Prefab;
            r.node = def["node"];
        } else {
            throw LoadError(rel + ": resources." + path + ": expected \"sprite\" or \"node\"");
        }
        out.push_back(std::move(r));
    }
    return out;
}

nlohmann::json read_json_text(std::string_view text, const std::string& name) {
    JsonError err;
    auto j = parse_json(text, &err);
    if (!j) {
        // A line of 0 means none is known, and the message then names the file alone.
        std::string where = err.line > 0 ? name + ":" + std::to_string(err.line) : name;
        throw LoadError(where + ": not valid JSON (" + err.what + ")");
    }
    return std::move(*j);
}

nlohmann::json read_json_file(const std::filesystem::path& file) {
    std::string name = file.string(), why;
    std::optional<std::string> text = read_file(file, &why);
    if (!text) throw LoadError(name + ": " + why);
    return read_json_text(*text, name);
}

// Builds one node with its subtree, unattached and owned by the caller. The order matters: first
// the prefab copy, then this entry's own fields over it, then components, which may override the
// copy's, and then its children. References are only collected in ctx, for the caller to resolve.
std::unique_ptr<Node> build_node(const nlohmann::json& j, LoadContext& ctx, const std::string& where) {
    if (!j.is_object()) throw LoadError(ctx.file + ": " + where + ": expected a node object");
    std::unique_ptr<Node> n;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) throw LoadError(ctx.file + ": " + where + ".prefab: expected a resource path");
        std::string path = j["prefab"].get<std::string>();
        const Resource* res = Resources::load(path);
        if (!res || res->kind != Resource::Kind::Prefab)
            throw LoadError(ctx.file + ": " + where + ".prefab: no prefab resource " + quote(path));
        // A prefab that holds itself, directly or through others, would never end.
        static int prefab_depth = 0;
        // Counts prefabs being built inside one another: sixteen levels pass and the seventeenth
        // throws, before the recursion can exhaust the stack.
        if (prefab_depth >= kMaxPrefabDepth)
            throw LoadError(ctx.file + ": " + where + ".prefab: prefabs nested deeper than " +
                            std::to_string(kMaxPrefabDepth) + " (does " + quote(path) + " hold itself?)");
        // Lowers the count on every way out, a throw included, so that a failed load does not use
        // up depth for later ones.
        struct Nest {
            Nest() { ++prefab_depth; }
            ~Nest() { --prefab_depth; }
        } nest;
        // A context of its own makes errors inside the prefab name the prefab's file.
        LoadContext inner;
        inner.file = res->file;
        n = build_node(res->node, inner, "resources." + path + ".node");
        // References inside the prefab resolve against this copy first, then the
        // scene; they are resolved with the scene's.
        for (auto& p : inner.pending) {
            // References from a deeper prefab already carry the root of their own copy and keep
            // it.
            if (!p.root) p.root = n.get();
            p.where = inner.file + ": " + p.where;
            ctx.pending.push_back(std::move(p));
        }
    } else {
        n = std::make_unique<Node>("Node");  // the name is read with the other node fields
    }
    ctx.where = where;
    apply_transform(*n, j, ctx);
    if (j.contains("components")) {
        if (!j["components"].is_array()) throw LoadError(ctx.file + ": " + where + ".components: expected an array");
        // Only components present now, before an entry is applied, count as the prefab's. A plain
        // node gets an empty list, so each of its entries adds a component.
        std::vector<bool> from_prefab(j.contains("prefab") ? n->components().size() : 0, false);
        for (std::size_t i = 0; i < j["components"].size(); ++i)
            apply_component(*n, j["components"][i], ctx, where + ".components[" + std::to_string(i) + "]", from_prefab);
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) throw LoadError(ctx.file + ": " + where + ".children: expected an array");
        // These join the children a prefab copy already has; they do not override them.
        for (std::size_t i = 0; i < j["children"].size(); ++i)
            n->add_child(build_node(j["children"][i], ctx, where + ".children[" + std::to_string(i) + "]"));
    }
    // "survive" and "comment" pass but are not read here: SceneBuilder::step() reads "survive",
    // and only on a scene's roots.
    for (auto& item : j.items()) {
        const std::string& key = item.key();  // a lambda cannot capture a structured binding in clang 14
        static const char* known[] = {"name",  "tag",        "active",   "layer",  "pos",     "rot",
                                      "scale", "components", "children", "prefab", "survive", "comment"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
            std::end(known))
            throw LoadError(ctx.file + ": " + where + "." + key + ": unknown node field");
    }
    return n;
}

// Falls back to the full path when no relative one can be formed, so error messages still name the
// file.
std::string scene_rel_name(const std::filesystem::path& file) {
    std::error_code ec;
    std::string rel = std::filesystem::relative(file, root_dir(), ec).string();
    return rel.empty() ? file.string() : rel;
}

std::unique_ptr<Scene> build_scene(const std::filesystem::path& file, const std::string& name) {
    SceneBuilder b(std::make_shared<const nlohmann::json>(read_json_file(file)), scene_rel_name(file), name);
    return b.finish();
}

// Copies j, because the builder shares ownership of its document.
std::unique_ptr<Scene> build_scene(const nlohmann::json& j, const std::string& rel, const std::string& name) {
    SceneBuilder b(std::make_shared<const nlohmann::json>(j), rel, name);
    return b.finish();
}

// Checks the outer shape and counts the roots; the nodes themselves are built in step().
SceneBuilder::SceneBuilder(std::shared_ptr<const nlohmann::json> file, std::string rel_name, std::string scene_name)
    : file_(std::move(file)), rel_(std::move(rel_name)) {
    const nlohmann::json& j = *file_;
    if (!j.is_object() || !j.contains("nodes") || !j["nodes"].is_array())
        throw LoadError(rel_ + ": expected an object with a \"nodes\" array");
    scene_ = std::make_unique<Scene>(std::move(scene_name));
    ctx_ = std::make_unique<LoadContext>();
    ctx_->file = rel_;
    count_ = j["nodes"].size();
}

SceneBuilder::~SceneBuilder() = default;

// Measured in roots built: 3 of 12 gives 0.25. A scene without roots counts as complete at once.
float SceneBuilder::fraction() const {
    return count_ == 0 ? 1.0f : static_cast<float>(next_) / static_cast<float>(count_);
}

// Builds one root and tells whether more remain, so a caller can spread loading over frames; three
// roots give true, true, false. References stay unresolved until finish().
bool SceneBuilder::step() {
    if (next_ >= count_) return false;
    const nlohmann::json& node = (*file_)["nodes"][next_];
    std::string where = "nodes[" + std::to_string(next_) + "]";
    auto n = build_node(node, *ctx_, where);
    // Taken before the move below; the node keeps its address when ownership passes to the scene.
    ctx_->scene_roots.push_back(n.get());
    if (node.contains("survive")) {
        bool keep = false;
        try {
            read_value(node["survive"], keep);
        } catch (const LoadError& e) {
            throw LoadError(rel_ + ": " + where + ".survive: " + e.what());
        }
        if (keep) n->dont_destroy_on_load();  // marks it; the switch moves it over
    }
    scene_->add_root(std::move(n));
    ++next_;
    return next_ < count_;
}

// Builds what step() has not, then resolves, which must wait until the last root exists because a
// reference may point to a later one. The scene is moved out, so a second call returns null.
std::unique_ptr<Scene> SceneBuilder::finish() {
    while (step()) {}
    ctx_->resolve_all();
    return std::move(scene_);
}

// The index holds entries from the old folder, so it is dropped here and built again at the next
// lookup.
void Resources::set_root(std::filesystem::path assets_dir) {
    root_dir() = std::move(assets_dir);
    reload();
}
const std::filesystem::path& Resources::root() { return root_dir(); }

void Resources::reload() { index() = Index{}; }

const Resource* Resources::load(std::string_view path) {
    build_index();
    auto& items = index().items;
    auto it = items.find(path);
    return it == items.end() ? nullptr : &it->second;
}

std::vector<std::string> Resources::paths() {
    build_index();
    std::vector<std::string> out;
    for (auto& [k, v] : index().items) out.push_back(k);
    return out;
}

const std::vector<std::string>& Resources::index_errors() {
    build_index();
    return index().errors;
}

Node* Resources::instantiate(std::string_view path, Node* parent) {
    const Resource* res = load(path);
    if (!res || res->kind != Resource::Kind::Prefab) {
        Log::line("resource not found: " + std::string(path));
        return nullptr;
    }
    return instantiate(*res, parent);
}

// Builds and resolves the copy before it joins the tree, so a failure up to there leaves the scene
// as it was. Returns null without an engine or a current scene.
Node* Resources::instantiate(const Resource& res, Node* parent) {
    Engine* e = parent ? parent->engine() : Engine::current();
    if (!e || !e->scenes().current()) return nullptr;
    try {
        LoadContext ctx;
        ctx.file = res.file;
        auto n = build_node(res.node, ctx, "resources." + res.path + ".node");
        // References read at this level have no root of their own, so this makes them look inside
        // the new copy before the scene's roots.
        ctx.root = n.get();
        for (auto& r : e->scenes().current()->roots()) ctx.scene_roots.push_back(r.get());
        ctx.resolve_all();
        Node* raw = parent ? parent->add_child(std::move(n)) : e->scenes().current()->add_root(std::move(n));
        // Comes last so that awake code finds its references set and its node in the tree.
        e->run_awake(*raw);
        return raw;
    } catch (const std::exception& err) {
        Log::line(std::string("resource failed: ") + res.file + ": " + err.what());
        return nullptr;
    }
}

// Keeps the array's order, which gives sorting layers their draw order and physics layers their
// index.
std::vector<std::string> read_layer_names(const nlohmann::json& j, const std::string& file) {
    if (!j.is_array()) throw LoadError(file + ": expected an array of names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) throw LoadError(file + ": [" + std::to_string(i) + "]: expected a name");
        names.push_back(j[i].get<std::string>());
    }
    return names;
}

// Each list has its own try, so an error in one does not stop the other. A file is read before its
// setter is called, so when reading fails the names set earlier stay in place.
void load_layers() {
    auto dir = root_dir() / "data";
    try {
        set_sorting_layers(read_layer_names(read_json_file(dir / "sorting_layers.json"), "data/sorting_layers.json"));
    } catch (const LoadError& e) {
        Log::line(std::string("sorting layers: ") + e.what());
    }
    try {
        physics::set_layers(read_layer_names(read_json_file(dir / "physics_layers.json"), "data/physics_layers.json"));
    } catch (const LoadError& e) {
        Log::line(std::string("physics layers: ") + e.what());
    }
}

}  // namespace engine
