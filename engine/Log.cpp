#include "engine/Log.hpp"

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

void Log::set_sink(std::FILE* file) { state().sink = file; }
void Log::set_echo_stderr(bool on) { state().echo = on; }

}  // namespace engine
