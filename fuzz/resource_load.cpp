// A resource file: its sprites and prefabs read, each prefab built as the game
// would place it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "fuzz/FuzzEngine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine_once();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto doc = engine::read_json_text(text, "resources/fuzz.json");
        for (const auto& res : engine::read_resource_file(doc, "resources/fuzz.json")) {
            if (res.kind != engine::Resource::Kind::Prefab) continue;
            try {
                engine::LoadContext ctx;
                ctx.file = res.file;
                engine::build_node(res.node, ctx, "resources." + res.path + ".node");
            } catch (const engine::LoadError&) {}
        }
    } catch (const engine::LoadError&) {}
    return 0;
}
