#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Keys the game reads. Escape stands for the device back button.
enum class Key { Escape, Left, Right, Up, Down, Space, Enter, F11, Count };

std::string_view key_name(Key k);
std::optional<Key> key_from_name(std::string_view name);

enum class PointerPhase { Down, Move, Up };

}  // namespace engine
