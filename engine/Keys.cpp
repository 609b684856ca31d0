#include "engine/Keys.hpp"

#include <array>

namespace engine {
namespace {
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {"Escape", "Left",  "Right", "Up",
                                                                                  "Down",   "Space", "Enter", "F11"};
}

std::string_view key_name(Key k) { return kNames[static_cast<size_t>(k)]; }

std::optional<Key> key_from_name(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace engine
