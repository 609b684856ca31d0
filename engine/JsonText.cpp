#include "engine/JsonText.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

long line_at(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
}

// The library's message without its "[json.exception...] " prefix.
std::string plain(const char* what) {
    std::string s = what;
    if (auto p = s.find("] "); p != std::string::npos) s = s.substr(p + 2);
    return s;
}

}  // namespace

std::optional<nlohmann::json> parse_json(std::string_view text, JsonError* error, int max_depth) {
    // Containers are counted before the library builds anything, so a deep value
    // is refused without being built.
    int depth = 0;
    bool in_string = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) {
                if (error) *error = {line_at(text, i), "nested deeper than " + std::to_string(max_depth) + " levels"};
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;  // an unbalanced close is the parser's to report
        }
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = {line_at(text, e.byte), plain(e.what())};
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double, and the like; the library gives no place.
        if (error) *error = {0, plain(e.what())};
    }
    return std::nullopt;
}

std::string json_brief(const nlohmann::json& v) {
    if (v.is_structured()) {
        // A short flat container reads best as itself; anything else by its shape.
        bool flat = v.size() <= 8 && std::none_of(v.begin(), v.end(), [](const auto& e) { return e.is_structured(); });
        if (!flat)
            return v.is_object() ? "an object of " + std::to_string(v.size()) + " members"
                                 : "an array of " + std::to_string(v.size()) + " values";
    }
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

std::string one_line(std::string_view text) { return escape(text); }

}  // namespace engine
