#include "screens/StringLoggingExtensions.hpp"

#include <array>

namespace tidy {

std::string_view ColorName(Colors c) {
    static constexpr std::array<std::string_view, 21> names{
        "aqua",    "black",  "blue", "brown", "cyan",   "darkblue", "fuchsia", "green", "grey",  "lightblue", "lime",
        "magenta", "maroon", "navy", "olive", "purple", "red",      "silver",  "teal",  "white", "yellow"};
    auto i = static_cast<std::size_t>(c);
    return i < names.size() ? names[i] : std::string_view{};
}

std::string StringLoggingExtensions::Colored(std::string_view message, Colors color) {
    return Colored(message, ColorName(color));
}

std::string StringLoggingExtensions::Colored(std::string_view message, std::string_view colorCode) {
    return "<color=" + std::string(colorCode) + ">" + std::string(message) + "</color>";
}

std::string StringLoggingExtensions::Sized(std::string_view message, int size) {
    return "<size=" + std::to_string(size) + ">" + std::string(message) + "</size>";
}

std::string StringLoggingExtensions::Bold(std::string_view message) { return "<b>" + std::string(message) + "</b>"; }

std::string StringLoggingExtensions::Italics(std::string_view message) { return "<i>" + std::string(message) + "</i>"; }

}  // namespace tidy
