#pragma once
// Rich-text markup around a message, for the log and for text labels.
#include <cstdint>
#include <string>
#include <string_view>

namespace tidy {

enum class Colors : std::int32_t {
    aqua,
    black,
    blue,
    brown,
    cyan,
    darkblue,
    fuchsia,
    green,
    grey,
    lightblue,
    lime,
    magenta,
    maroon,
    navy,
    olive,
    purple,
    red,
    silver,
    teal,
    white,
    yellow
};

std::string_view ColorName(Colors c);

struct StringLoggingExtensions {
    static std::string Colored(std::string_view message, Colors color);
    static std::string Colored(std::string_view message, std::string_view colorCode);
    static std::string Sized(std::string_view message, int size);
    static std::string Bold(std::string_view message);
    static std::string Italics(std::string_view message);
};

}  // namespace tidy
