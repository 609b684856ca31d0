#pragma once
// Messages by name: a component type lists the methods other objects may reach by
// name. Names are interned once; dispatch compares small integers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Routine.hpp"

namespace engine {

class Component;

struct MessageId {
    std::uint32_t value = 0;
    constexpr bool operator==(const MessageId&) const = default;
};

MessageId intern(std::string_view name);
const std::string& message_name(MessageId id);

// At most one argument: none, int, float, text or a 3D vector.
using MsgArg = std::variant<std::monostate, int, float, std::string, Vec3>;

namespace detail {
template <class A>
std::optional<std::decay_t<A>> convert_arg(const MsgArg& arg) {
    using T = std::decay_t<A>;
    constexpr bool held =
        std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string> || std::is_same_v<T, Vec3>;
    if constexpr (held) {
        if (auto* v = std::get_if<T>(&arg)) return *v;
    }
    if constexpr (std::is_same_v<T, float>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    }
    if (std::holds_alternative<std::monostate>(arg)) return T{};
    return std::nullopt;
}
}  // namespace detail

class MessageTableBase {
public:
    // What invoking an entry yields: nothing, or a routine to be started.
    using Handler = std::function<std::optional<Routine>(Component&, const MsgArg&)>;
    struct Entry {
        MessageId id;
        Handler fn;
        bool is_routine;
    };
    const Entry* find(MessageId id) const {
        for (const auto& e : entries_)
            if (e.id == id) return &e;
        return nullptr;
    }

protected:
    std::vector<Entry> entries_;
};

// Built once per component type:
//   static const auto table = MessageTable<Door>()
//       .on("Open", &Door::Open)
//       .on("SwingShut", &Door::SwingShut);   // a routine: started by name
template <class T>
class MessageTable : public MessageTableBase {
public:
    MessageTable&& on(std::string_view name, void (T::*m)()) && {
        add(
            name,
            [m](Component& c, const MsgArg&) -> std::optional<Routine> {
                (static_cast<T&>(c).*m)();
                return std::nullopt;
            },
            false);
        return std::move(*this);
    }
    template <class A>
    MessageTable&& on(std::string_view name, void (T::*m)(A)) && {
        add(
            name,
            [m](Component& c, const MsgArg& arg) -> std::optional<Routine> {
                if (auto v = detail::convert_arg<A>(arg)) (static_cast<T&>(c).*m)(*v);
                return std::nullopt;
            },
            false);
        return std::move(*this);
    }
    MessageTable&& on(std::string_view name, Routine (T::*m)()) && {
        add(
            name, [m](Component& c, const MsgArg&) -> std::optional<Routine> { return (static_cast<T&>(c).*m)(); },
            true);
        return std::move(*this);
    }
    template <class A>
    MessageTable&& on(std::string_view name, Routine (T::*m)(A)) && {
        add(
            name,
            [m](Component& c, const MsgArg& arg) -> std::optional<Routine> {
                if (auto v = detail::convert_arg<A>(arg)) return (static_cast<T&>(c).*m)(*v);
                return std::nullopt;
            },
            true);
        return std::move(*this);
    }

private:
    void add(std::string_view name, Handler fn, bool routine) {
        entries_.push_back({intern(name), std::move(fn), routine});
    }
};

}  // namespace engine
