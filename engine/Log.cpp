#include "engine/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unordered_set>

namespace engine {
namespace {
struct LogState {
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen_once;
    std::FILE* sink = nullptr;
    bool echo = false;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::line(std::string_view text) {
    auto& s = state();
    s.lines.emplace_back(text);
    if (s.sink) {
        std::fwrite(text.data(), 1, text.size(), s.sink);
        std::fputc('\n', s.sink);
        std::fflush(s.sink);
    }
    if (s.echo) std::cerr << text << '\n';
}

void Log::once(std::string_view text) {
    if (state().seen_once.emplace(text).second) line(text);
}

const std::vector<std::string>& Log::lines() { return state().lines; }

bool Log::contains(std::string_view needle) {
    for (const auto& l : state().lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    state().lines.clear();
    state().seen_once.clear();
}

namespace {
// Length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = b < 0xc2 ? 0 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : b < 0xf5 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 0;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((b == 0xe0 && b1 < 0xa0) || (b == 0xed && b1 > 0x9f) || (b == 0xf0 && b1 < 0x90) || (b == 0xf4 && b1 > 0x8f))
        return 0;
    return n;
}
}  // namespace

std::string escape(std::string_view text, std::size_t max) {
    std::string out;
    out.reserve(std::min(text.size(), max) + 8);
    std::size_t i = 0;
    for (; i < text.size() && i < max;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t n = utf8_length(text, i);
            if (n > 0 && out.size() + n <= max) {
                out.append(text, i, n);
                i += n;
                continue;
            }
            if (n > 0) break;  // a whole character or none
        }
        char buf[8] = {static_cast<char>(c), 0};
        if (c == '\n') {
            std::snprintf(buf, sizeof buf, "\\n");
        } else if (c == '\r') {
            std::snprintf(buf, sizeof buf, "\\r");
        } else if (c == '\t') {
            std::snprintf(buf, sizeof buf, "\\t");
        } else if (c < 0x20 || c >= 0x7f) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
        }
        // The cut counts what is printed: escapes may not make a line four times longer.
        if (out.size() + std::strlen(buf) > max) break;
        out += buf;
        ++i;
    }
    if (i < text.size()) out += "...";
    return out;
}

std::string quote(std::string_view text, std::size_t max) {
    std::string out(1, '\'');
    out += escape(text, max);
    out += '\'';
    return out;
}

void Log::set_sink(std::FILE* file) { state().sink = file; }
void Log::set_echo_stderr(bool on) { state().echo = on; }

}  // namespace engine
