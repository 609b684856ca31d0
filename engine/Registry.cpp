/*
 * Keeps the table of component types by name and turns JSON values from content into typed fields,
 * with a LoadError for what does not fit. add_type() creates an entry, and find_type() fills its
 * field setters at the first lookup; plain values reach the read_value() overloads through those
 * setters. A reference to a node cannot be read on the spot, because its target may not be built
 * yet, so it waits in a LoadContext until resolve_all() walks its path and hands the node to its
 * setter.
 */
#include "engine/Registry.hpp"

#include <map>

#include "engine/Log.hpp"

namespace engine {
namespace {
// Made on first use, because registrations run while globals of other files are still being
// initialised, in no fixed order. Map entries never move, so the references and pointers handed
// out below stay valid as types are added.
std::map<std::string, TypeInfo, std::less<>>& types() {
    static std::map<std::string, TypeInfo, std::less<>> t;
    return t;
}
std::string type_of(const nlohmann::json& j) { return j.type_name(); }
void need(bool ok, const char* what, const nlohmann::json& j) {
    if (!ok) throw LoadError(std::string("expected ") + what + ", got " + type_of(j));
}
// Far past any position, size, time or count in content, and well inside a float:
// a larger number is a slip of the keyboard, and casting it would be undefined.
constexpr double kContentMax = 1e6;
// Invalid UTF-8 is replaced, since dump() would otherwise throw its own error while this message
// is being built.
std::string shown(const nlohmann::json& j) {
    return escape(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 40);
}
float content_float(const nlohmann::json& j) {
    need(j.is_number(), "a number", j);
    const double v = j.get<double>();
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(v >= -kContentMax && v <= kContentMax))
        throw LoadError("expected a number from -1000000 to 1000000, got " + shown(j));
    return static_cast<float>(v);
}
}  // namespace

TypeInfo& add_type(const std::string& name) {
    auto& info = types()[name];
    info.name = name;
    return info;
}

const TypeInfo* find_type(std::string_view name) {
    auto& t = types();
    auto it = t.find(name);
    if (it == t.end()) return nullptr;
    TypeInfo& info = it->second;
    // Runs describe once even if several threads look the type up together. It must come before
    // the entry is returned, since fields is empty until then.
    std::call_once(info.described, [&info] {
        if (info.describe) info.describe(info);
    });
    return &info;
}

std::vector<std::string> type_names() {
    std::vector<std::string> out;
    for (auto& [k, v] : types()) out.push_back(k);
    return out;
}

// Accepts 3 and 3.0 alike. For 2.5 the round trip through long long gives 2, which differs, so it
// is refused; the range test stands first so that the cast only sees values it can hold.
void read_value(const nlohmann::json& j, int& out) {
    need(j.is_number(), "a whole number", j);
    const double v = j.get<double>();
    // Compared as a double before any cast: the cast of a number past int is undefined.
    if (!(v >= -kContentMax && v <= kContentMax) || v != static_cast<double>(static_cast<long long>(v)))
        throw LoadError("expected a whole number from -1000000 to 1000000, got " + shown(j));
    out = static_cast<int>(v);
}
void read_value(const nlohmann::json& j, float& out) { out = content_float(j); }
// Goes through float, so a double field gets no more than float precision.
void read_value(const nlohmann::json& j, double& out) { out = content_float(j); }
void read_value(const nlohmann::json& j, bool& out) {
    need(j.is_boolean(), "true or false", j);
    out = j.get<bool>();
}
void read_value(const nlohmann::json& j, std::string& out) {
    need(j.is_string(), "a text", j);
    out = j.get<std::string>();
}
void read_value(const nlohmann::json& j, Vec2& out) {
    need(j.is_array() && j.size() == 2, "[x, y]", j);
    out = {content_float(j[0]), content_float(j[1])};
}
// With two parts z becomes 0; apply_transform() replaces that with 1 for a scale.
void read_value(const nlohmann::json& j, Vec3& out) {
    need(j.is_array() && (j.size() == 2 || j.size() == 3), "[x, y] or [x, y, z]", j);
    out = {content_float(j[0]), content_float(j[1]), j.size() == 3 ? content_float(j[2]) : 0.0f};
}
void read_value(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            // In "#ff8000" hex(1) is 255 / 255 = 1, hex(3) is 128 / 255, about 0.5, and hex(5) is
            // 0. When stoi throws, the empty catch lets control fall to the LoadError below.
            auto hex = [&](int at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            try {
                out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (...) {}
        }
        throw LoadError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + quote(s));
    }
    need(j.is_array() && (j.size() == 3 || j.size() == 4), "[r, g, b] or [r, g, b, a]", j);
    for (auto& v : j)
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1))
            throw LoadError("expected colour parts from 0 to 1, got " + shown(v));
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}
void read_value(const nlohmann::json& j, Sprite& out) {
    if (j.is_null()) {
        out = {};
        return;
    }
    need(j.is_string(), "an image path", j);
    out = load_sprite(j.get<std::string>());
}
void read_value(const nlohmann::json& j, TextAlign& out) {
    need(j.is_string(), "\"left\", \"center\" or \"right\"", j);
    auto s = j.get<std::string>();
    if (s == "left")
        out = TextAlign::Left;
    else if (s == "center")
        out = TextAlign::Center;
    else if (s == "right")
        out = TextAlign::Right;
    else
        throw LoadError("expected \"left\", \"center\" or \"right\", got \"" + s + "\"");
}
void read_value(const nlohmann::json& j, FillMethod& out) {
    need(j.is_string(), "\"horizontal\", \"vertical\" or \"radial\"", j);
    auto s = j.get<std::string>();
    if (s == "horizontal")
        out = FillMethod::Horizontal;
    else if (s == "vertical")
        out = FillMethod::Vertical;
    else if (s == "radial")
        out = FillMethod::Radial;
    else
        throw LoadError("unknown fill method \"" + s + "\"");
}
void read_value(const nlohmann::json& j, MsgArg& out) {
    // The integer test must come before the general number test, which is true for integers too: 3
    // becomes an int, 3.0 a float. Booleans and objects are refused.
    if (j.is_null())
        out = std::monostate{};
    else if (j.is_number_integer()) {
        int v = 0;
        read_value(j, v);
        out = v;
    } else if (j.is_number())
        out = content_float(j);
    else if (j.is_string())
        out = j.get<std::string>();
    else if (j.is_array()) {
        Vec3 v;
        read_value(j, v);
        out = v;
    } else {
        throw LoadError("expected a message argument (number, text or [x, y, z])");
    }
}

void LoadContext::fail(const std::string& field, const std::string& what) const {
    std::string at = where;
    if (!field.empty()) at += (at.empty() ? "" : ".") + field;
    throw LoadError(file + ": " + at + ": " + what);
}

// Empty parts and "." stay on the same node, so "a//b" finds the same as "a/b". An empty path
// gives root itself, and a part that is not found ends the loop with nullptr.
Node* find_path_any(Node* root, std::string_view path) {
    Node* cur = root;
    while (cur && !path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        cur = cur->find_child(part);
    }
    return cur;
}

// Call it once the whole tree stands. The setters write through references to component fields, so
// those components must still be alive and vectors of references must not have been resized. The
// first failure throws and leaves the remaining references unset.
void LoadContext::resolve_all() {
    for (auto& p : pending) {
        Node* found = nullptr;
        std::string_view path = p.path;
        if (path.empty()) {
            p.set(nullptr);
            continue;
        }
        if (path == ".") {
            found = p.from;
        } else if (path.rfind("./", 0) == 0) {
            // Looks only below the node itself, with no fallback to the prefab or the scene.
            found = find_path_any(p.from, path.substr(2));
        } else {
            auto slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            // Inside a prefab copy: from its root; then from the scene's roots.
            if (Node* r = p.root ? p.root : root) {
                // A path may begin with the root's own name: for a root "Door", the path
                // "Door/Handle" is tried as "Handle" below it, and only then as a child "Door"
                // holding "Handle".
                if (r->name == first) found = find_path_any(r, rest);
                if (!found) found = find_path_any(r, path);
            }
            // Here the first part must name a root. If one of that name lacks the rest, the next
            // root of the same name is tried.
            for (Node* r : scene_roots) {
                if (found) break;
                if (r->name == first) found = find_path_any(r, rest);
            }
        }
        if (!found) throw LoadError(file + ": " + p.where + ": no node at path " + quote(p.path));
        p.set(found);
    }
    pending.clear();
}

}  // namespace engine
