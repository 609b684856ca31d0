#include "engine/Message.hpp"

#include <deque>
#include <unordered_map>

#include "engine/Log.hpp"

namespace engine {
namespace {
// Looked up by string_view, so sending by name builds no string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Interner {
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> ids;
    std::deque<std::string> names{""};
};
Interner& interner() {
    static Interner i;
    return i;
}
}  // namespace

MessageId intern(std::string_view name) {
    auto& in = interner();
    auto it = in.ids.find(name);
    if (it != in.ids.end()) return {it->second};
    auto id = static_cast<std::uint32_t>(in.names.size());
    in.names.emplace_back(name);
    in.ids.emplace(std::string(name), id);
    return {id};
}

const std::string& message_name(MessageId id) {
    auto& in = interner();
    return id.value < in.names.size() ? in.names[id.value] : in.names[0];
}

void Routine::promise_type::unhandled_exception() noexcept {
    if (awaiting) {
        error = std::current_exception();
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        Log::line(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::line("routine failed");
    }
}

}  // namespace engine
