#pragma once
// Reading JSON from outside: a nesting limit checked while the text is read, every
// error of the JSON library caught (syntax and numbers out of range), and a short
// description of a value for error messages that never walks a whole tree.
//
// The limit keeps every later walk of the value (copies, dumps, the node builder)
// well clear of the stack's end, whatever the file holds.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

constexpr int kJsonMaxDepth = 64;

struct JsonError {
    long line = 0;     // from 1; 0 when the library gives no place
    std::string what;  // one line
};

// nullopt on failure, with the reason in error when given.
std::optional<nlohmann::json> parse_json(std::string_view text, JsonError* error = nullptr,
                                         int max_depth = kJsonMaxDepth);

// A value for a message: scalars as JSON (long texts cut), containers by kind and size.
std::string json_brief(const nlohmann::json& value);

// A whole message made fit for one line (engine::escaped, uncut): control characters as \n,
// \r, \t or \xNN, so a name read from a file cannot break a message or a log line.
std::string one_line(std::string_view text);

}  // namespace engine
