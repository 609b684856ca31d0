#pragma once
// Shared by the content checks' tests: the committed content read as JSON or
// text, and small finders to break one piece of it on purpose.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.hpp"

namespace contentjson {

inline nlohmann::json real(const std::string& rel) {
    return engine::read_json_file(std::filesystem::path(TIDY_ASSETS_DIR) / rel);
}

inline std::string real_text(const std::string& rel) {
    std::ifstream in(std::filesystem::path(TIDY_ASSETS_DIR) / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every occurrence of from replaced; the case fails when there is none.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

inline nlohmann::json* child(nlohmann::json& node, const std::string& name) {
    for (auto& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

inline nlohmann::json* root(nlohmann::json& scene, const std::string& name) {
    for (auto& n : scene["nodes"])
        if (n.value("name", "") == name) return &n;
    return nullptr;
}

inline nlohmann::json* component(nlohmann::json& node, const std::string& type) {
    for (auto& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// A case's words as a test name: "pale timer digits" becomes PaleTimerDigits.
inline std::string case_name(const char* what) {
    std::string name;
    bool up = true;
    for (const char* p = what; *p; ++p) {
        if (*p == ' ' || *p == '-') {
            up = true;
            continue;
        }
        name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
        up = false;
    }
    return name;
}

inline void drop_child(nlohmann::json& node, const std::string& name) {
    auto& kids = node["children"];
    for (auto it = kids.begin(); it != kids.end(); ++it)
        if (it->value("name", "") == name) {
            kids.erase(it);
            return;
        }
}

}  // namespace contentjson
