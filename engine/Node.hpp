#pragma once
// A named object in the scene tree.
//
// Lookups by name, path and tag find active nodes only. Destruction is requested
// at once and carried out at the end of the frame, so child lists stay as they are
// while a pass walks them. Nodes are referred to across frames by NodeRef, which
// checks that the node still lives.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Message.hpp"

namespace engine {

class Component;
class Engine;
class Scene;

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::uint64_t id() const { return id_; }
    std::string name;
    std::string tag;
    int layer = 0;  // physics layer index

    // Activation
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    // Tree
    Node* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Direct child by name (active or not).
    Node* find_child(std::string_view name) const;
    // "A/B/C" below this node; inactive nodes on the way are skipped.
    Node* find_path(std::string_view path) const;
    // Re-parent. keep_world keeps the world placement (position, rotation, scale).
    void set_parent(Node* new_parent, bool keep_world = true);
    Node* add_child(std::unique_ptr<Node> child);
    Node* create_child(std::string child_name);
    std::size_t sibling_index() const;
    std::string path() const;  // from the scene root, e.g. "ImageBG/Room3/A7"
    Scene* scene() const;
    // The engine the node runs in: its scene's. A tree that is in no scene yet
    // (being built, or a prefab copy before it is placed) has the running
    // engine's; nullptr when none runs.
    Engine* engine() const;

    // Placement. Rotation is in degrees about the screen axis.
    Vec3 local_position;
    float local_rotation = 0;
    Vec3 local_scale{1, 1, 1};
    Affine world_matrix() const;
    Vec3 world_position() const;
    float world_z() const;  // world_position().z, cheaper
    void set_world_position(Vec3 p);
    float world_rotation() const;
    void set_world_rotation(float degrees);
    Vec3 lossy_scale() const;
    void translate_world(Vec3 delta) { set_world_position(world_position() + delta); }
    void rotate(float degrees) { local_rotation += degrees; }

    // Components
    template <class T, class... Args>
    T* add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* add_component(std::unique_ptr<Component> c) { return attach(std::move(c)); }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* get_component_in_children() const;
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Messages: calls the method on every component of this node that lists it.
    // Returns whether any component took it. A node being destroyed takes nothing.
    bool send_message(MessageId msg, const MsgArg& arg = {});
    bool send_message(std::string_view msg, const MsgArg& arg = {}) { return send_message(intern(msg), arg); }
    void broadcast_message(MessageId msg, const MsgArg& arg = {});

    // Destruction at the end of the frame.
    void destroy();
    bool destroying() const { return destroying_; }

    // Survives scene switches (only meaningful on a root node).
    void dont_destroy_on_load();
    bool survives() const { return survives_; }

    // Tree order assigned by the draw pass each frame (draw order ties).
    std::uint32_t tree_order = 0;

private:
    friend class Scene;
    friend class Engine;
    Component* attach(std::unique_ptr<Component> c);
    void on_activation_changed(bool was_active);
    void mark_destroying();

    std::uint64_t id_;
    bool active_ = true;
    bool destroying_ = false;
    bool survives_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on root nodes
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A checked reference: get() is nullptr once the node is gone.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const Node* n) : id_(n ? n->id() : 0) {}  // NOLINT: implicit on purpose
    Node* get() const;
    Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    std::uint64_t id() const { return id_; }
    bool operator==(const NodeRef& o) const { return id_ == o.id_; }

private:
    std::uint64_t id_ = 0;
};

Node* find_node(std::uint64_t id);

template <class T>
T* Node::get_component_in_children() const {
    if (auto* t = get_component<T>()) return t;
    for (auto& ch : children_)
        if (ch->active_in_hierarchy())
            if (auto* t = ch->get_component_in_children<T>()) return t;
    return nullptr;
}

template <class T>
void Node::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_)
        if (include_inactive || ch->active_self()) ch->get_components_in_children(out, include_inactive);
}

}  // namespace engine
