#pragma once
// Resources by path ("Items/Room1/Object2", "Prefabs/Tools/Brush",
// "BGCompressed/Room1"): prefabs (node templates) and sprites. They are declared
// in assets/resources/*.json, many to a file:
//   {"resources": {"BGCompressed/Room1": {"sprite": "art/rooms/room1.svg"},
//                  "Prefabs/Tools/Brush": {"node": {...}}}}
// The whole index is read once; a bad file is reported and its resources are
// missing, never a crash.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Draw.hpp"

namespace engine {

class Node;
class Scene;
class LoadContext;

struct Resource {
    enum class Kind { Sprite, Prefab } kind = Kind::Prefab;
    std::string path;
    std::string file;  // where it was declared, for error messages
    Sprite sprite;
    nlohmann::json node;  // prefab template
};

class Resources {
public:
    static void set_root(std::filesystem::path assets_dir);
    static const std::filesystem::path& root();
    static const Resource* load(std::string_view path);  // nullptr when absent
    // Live copy of a prefab; parented under parent (world placement of the
    // template kept relative to it) or a new root of the current scene.
    // nullptr (and a log line) when the resource is absent or broken.
    static Node* instantiate(std::string_view path, Node* parent = nullptr);
    static Node* instantiate(const Resource& res, Node* parent = nullptr);
    static std::vector<std::string> paths();
    static const std::vector<std::string>& index_errors();
    static void reload();  // drops the index (tests that write assets)
};

// Builds nodes from their JSON description (scenes and prefabs share the form).
// Throws LoadError with "file: where: what".
std::unique_ptr<Node> build_node(const nlohmann::json& j, LoadContext& ctx, const std::string& where);

// Reads a whole scene file; throws LoadError.
std::unique_ptr<Scene> build_scene(const std::filesystem::path& file, const std::string& name);
// The same from a document already read; file names it in messages.
std::unique_ptr<Scene> build_scene(const nlohmann::json& doc, const std::string& file, const std::string& name);

// The resources one file of assets/resources declares; throws LoadError naming file.
std::vector<Resource> read_resource_file(const nlohmann::json& doc, const std::string& file);

// A layer list of assets/data (an array of names); throws LoadError naming file.
std::vector<std::string> read_layer_names(const nlohmann::json& doc, const std::string& file);
// The file's name relative to the assets root, as content errors name it.
std::string scene_rel_name(const std::filesystem::path& file);

// Reads a JSON file; throws LoadError naming the file and the place of a syntax error.
nlohmann::json read_json_file(const std::filesystem::path& file);
// The same for text already read; name stands for the file in messages.
nlohmann::json read_json_text(std::string_view text, const std::string& name);

// Loads sorting and physics layers from assets/data; call once at start.
void load_layers();

}  // namespace engine
