// Settings text read as a saved file is read. What reads back must write and read
// back equal, other builds' members included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/SettingsStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SettingsData first;
    std::string why;
    if (!engine::parse_settings(text, first, why)) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = engine::format_settings(first);
    engine::SettingsData again;
    if (!engine::parse_settings(written, again, why)) __builtin_trap();
    if (again.ints != first.ints || again.texts != first.texts || again.others != first.others) __builtin_trap();
    return 0;
}
