#pragma once
// Component types by name and the designer fields each type exposes to content.
//
// Each type registers once, in its own .cpp:
//   static const bool registered = engine::register_component<Door>(
//       "Door", [](engine::Fields<Door>& f) {
//           f.add("openSeconds", &Door::openSeconds);
//           f.add("handle", &Door::handle);
//       });
// A wrong field name, a wrong type or a reference that does not resolve is a
// content error naming the file and the field.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.hpp"
#include "engine/Render.hpp"

namespace engine {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A reference to a component on another node, set by path in content.
template <class T>
struct Ref {
    NodeRef node;
    T* get() const {
        Node* n = node.get();
        return n ? n->get_component<T>() : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// Collects references while a tree is built; they are resolved once it is whole.
class LoadContext {
public:
    std::string file;
    std::string where;     // "nodes[3].components[1]"
    Node* root = nullptr;  // the scene's (nullptr) or the prefab copy's root
    std::vector<Node*> scene_roots;
    struct Pending {
        std::string path, where;
        Node* from;
        std::function<void(Node*)> set;
        Node* root = nullptr;  // the prefab copy it was read in, if any
    };
    std::vector<Pending> pending;
    Node* current = nullptr;
    [[noreturn]] void fail(const std::string& field, const std::string& what) const;
    void resolve_all();  // throws LoadError on the first that does not resolve
};

// Field readers, one per supported type.
void read_value(const nlohmann::json& j, int& out);
void read_value(const nlohmann::json& j, float& out);
void read_value(const nlohmann::json& j, double& out);
void read_value(const nlohmann::json& j, bool& out);
void read_value(const nlohmann::json& j, std::string& out);
void read_value(const nlohmann::json& j, Vec2& out);
void read_value(const nlohmann::json& j, Vec3& out);
void read_value(const nlohmann::json& j, Color& out);
void read_value(const nlohmann::json& j, Sprite& out);
void read_value(const nlohmann::json& j, TextAlign& out);
void read_value(const nlohmann::json& j, FillMethod& out);
void read_value(const nlohmann::json& j, MsgArg& out);

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};

template <class F>
void read_field(const nlohmann::json& j, F& out, LoadContext& ctx) {
    if constexpr (std::is_same_v<F, NodeRef>) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) throw LoadError("expected a node path");
        ctx.pending.push_back({j.get<std::string>(), ctx.where, ctx.current, [&out](Node* n) { out = NodeRef(n); }});
    } else if constexpr (is_ref<F>::value) {
        read_field(j, out.node, ctx);
    } else if constexpr (is_vector<F>::value) {
        if (!j.is_array()) throw LoadError("expected an array");
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) read_field(j[i], out[i], ctx);
    } else if constexpr (std::is_enum_v<F> && !std::is_same_v<F, TextAlign> && !std::is_same_v<F, FillMethod>) {
        int v = 0;
        read_value(j, v);
        out = static_cast<F>(v);
    } else {
        read_value(j, out);
    }
}

using FieldSetter = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldSetter, std::less<>> fields;  // filled when find_type first finds the type
    // Fills fields. Run once, at the type's first lookup rather than as the program
    // starts: a page's start then builds the tables of its first scene's types only.
    std::function<void(TypeInfo&)> describe;
    std::once_flag described;
};

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}
    template <class F, class Base>
    Fields& add(const std::string& name, F Base::*member) {
        info_.fields[name] = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            read_field(j, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // A field with its own reader.
    Fields& custom(const std::string& name, std::function<void(T&, const nlohmann::json&, LoadContext&)> fn) {
        info_.fields[name] = [fn](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            fn(static_cast<T&>(c), j, ctx);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

TypeInfo& add_type(const std::string& name);
const TypeInfo* find_type(std::string_view name);
std::vector<std::string> type_names();

// fields: a callable taking Fields<T>&, kept until the type is first looked up.
template <class T, class Describe = std::nullptr_t>
bool register_component(const std::string& name, Describe fields = nullptr) {
    TypeInfo& info = add_type(name);
    info.create = [] { return std::make_unique<T>(); };
    if constexpr (!std::is_null_pointer_v<Describe>) {
        info.describe = [fields](TypeInfo& i) {
            Fields<T> f(i);
            fields(f);
        };
    }
    return true;
}

// Finds a node by path below root, inactive nodes included (content references
// may point at hidden pop-ups).
Node* find_path_any(Node* root, std::string_view path);

}  // namespace engine
