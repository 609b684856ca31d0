#include "engine/Draw.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/FileRead.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace engine {
namespace {
// Pixel size of an SVG (width/height attributes, else the viewBox) or a PNG.
Vec2 probe_image_size(const std::filesystem::path& file) {
    std::optional<std::string> bytes = read_file_head(file, 4096);
    if (!bytes) return {};
    const char* head = bytes->data();
    std::size_t n = bytes->size();
    if (n >= 24 && static_cast<unsigned char>(head[0]) == 0x89 && head[1] == 'P') {
        auto be32 = [&](int at) {
            return (static_cast<unsigned>(static_cast<unsigned char>(head[at])) << 24) |
                   (static_cast<unsigned>(static_cast<unsigned char>(head[at + 1])) << 16) |
                   (static_cast<unsigned>(static_cast<unsigned char>(head[at + 2])) << 8) |
                   static_cast<unsigned>(static_cast<unsigned char>(head[at + 3]));
        };
        return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
    }
    const std::string& text = *bytes;
    auto svg = text.find("<svg");
    if (svg == std::string::npos) return {};
    auto end = text.find('>', svg);
    std::string tag = text.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
    // The value of a numeric attribute: name="123.4" (or with single quotes).
    auto attr = [&](std::string_view name) -> float {
        for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            std::size_t i = at + name.size();
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
            if (i >= tag.size() || tag[i] != '=') continue;
            ++i;
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) ++i;
            return std::strtof(tag.c_str() + i, nullptr);
        }
        return 0.0f;
    };
    float w = attr("width"), h = attr("height");
    if (w <= 0 || h <= 0) {
        auto vb = tag.find("viewBox");
        if (vb != std::string::npos) {
            auto q = tag.find_first_of("\"'", vb);
            if (q != std::string::npos) {
                float v[4] = {};
                const char* p = tag.c_str() + q + 1;
                for (float& f : v) {
                    char* end = nullptr;
                    f = std::strtof(p, &end);
                    p = end;
                    while (*p == ',' || *p == ' ') ++p;
                }
                w = v[2];
                h = v[3];
            }
        }
    }
    return {w, h};
}
}  // namespace

Sprite load_sprite(const std::string& image) {
    static std::unordered_map<std::string, Sprite> cache;
    if (image.empty()) return {};
    auto it = cache.find(image);
    if (it != cache.end()) return it->second;
    Sprite s;
    s.image = image;
    Vec2 px = probe_image_size(Resources::root() / image);
    if (px.x <= 0 || px.y <= 0) {
        Log::once("FILEIO: [" + image + "] failed to open");
        px = {100, 100};  // drawn as a placeholder of one unit
    }
    s.size = px * 0.01f;
    cache.emplace(image, s);
    return s;
}

namespace {
// A float's bits as an unsigned number that sorts like the float.
std::uint32_t ordered_bits(float f) {
    if (f == 0) f = 0;  // -0 ties with 0, as the comparison did
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u & 0x80000000u ? ~u : u | 0x80000000u;
}
std::uint32_t biased(int v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; }
}  // namespace

void DrawList::begin() {
    spare_.swap(cmds);
    cmds.clear();
    next_spare_ = 0;
}

DrawCmd& DrawList::add() {
    if (next_spare_ >= spare_.size()) return cmds.emplace_back();
    DrawCmd& cmd = cmds.emplace_back(std::move(spare_[next_spare_++]));
    static_cast<DrawParams&>(cmd) = DrawParams{};
    cmd.image.clear();
    cmd.text.clear();
    cmd.vertices.clear();
    return cmd;
}

void DrawList::sort() {
    // Sorts small keys and moves each command once: commands are big, and a
    // stable sort of them moved each one many times and allocated every frame.
    // Key: layer, order, depth (farther first), tree order, then the order the
    // commands were made in, so one node's commands keep theirs.
    struct Key {
        std::uint64_t layer_order, depth_tree;
        std::uint32_t index;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const {
            if (layer_order != o.layer_order) return layer_order < o.layer_order;
            if (depth_tree != o.depth_tree) return depth_tree < o.depth_tree;
            return index < o.index;
        }
    };
    static std::vector<Key> keys;
    static std::vector<DrawCmd> sorted;
    keys.clear();
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        const DrawCmd& c = cmds[i];
        std::uint64_t depth = ~ordered_bits(c.depth) & 0xffffffffu;  // larger z first
        keys.push_back({(static_cast<std::uint64_t>(biased(c.sorting_layer)) << 32) | biased(c.order),
                        (depth << 32) | c.tree_order, static_cast<std::uint32_t>(i)});
    }
    if (std::is_sorted(keys.begin(), keys.end())) return;
    // A scene that did not change draws the same keys as last frame: its order
    // is known without sorting again.
    static std::vector<Key> last_in, last_out;
    if (keys != last_in) {
        last_in = keys;
        last_out = keys;
        std::sort(last_out.begin(), last_out.end());
    }
    sorted.clear();
    sorted.reserve(cmds.size());
    for (const Key& k : last_out) sorted.push_back(std::move(cmds[k.index]));
    cmds.swap(sorted);
    sorted.clear();
}

}  // namespace engine
