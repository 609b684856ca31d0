// The data files: the catalogue of rooms, items and tools, and the layer lists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/catalogue/CatalogueFile.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto doc = engine::read_json_text(text, "data/fuzz.json");
        tidy::CatalogueFile::parse(doc, "data/fuzz.json");
        engine::read_layer_names(doc, "data/fuzz.json");
    } catch (const engine::LoadError&) {}
    return 0;
}
