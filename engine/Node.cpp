#include "engine/Node.hpp"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Physics.hpp"
#include "engine/Scene.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {
std::unordered_map<std::uint64_t, Node*>& registry() {
    static std::unordered_map<std::uint64_t, Node*> r;
    return r;
}
std::uint64_t next_id = 1;
}  // namespace

Node* find_node(std::uint64_t id) {
    if (id == 0) return nullptr;
    auto& r = registry();
    auto it = r.find(id);
    return it == r.end() ? nullptr : it->second;
}

Node* NodeRef::get() const { return find_node(id_); }

Node::Node(std::string n) : name(std::move(n)), id_(next_id++) { registry()[id_] = this; }

Node::~Node() {
    // Children first, then our components, so a component's on_destroy still
    // sees its node whole.
    children_.clear();
    for (auto& c : components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            if (c->awoken_) c->on_destroy();
            if (auto* e = engine()) e->component_gone(c.get());
        }
    }
    components_.clear();
    registry().erase(id_);
}

bool Node::active_in_hierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::set_active(bool on) {
    if (active_ == on) return;
    bool was = active_in_hierarchy();
    active_ = on;
    on_activation_changed(was);
}

void Node::on_activation_changed(bool was_active) {
    bool now = active_in_hierarchy();
    if (was_active == now) return;
    Engine* e = engine();
    if (now && e) e->run_awake(*this);
    std::vector<Component*> comps;
    get_components_in_children(comps, false);
    for (auto* c : comps) {
        if (!c->awoken_) continue;
        bool ae = c->enabled_ && c->node_->active_in_hierarchy();
        if (ae != c->was_active_enabled_) {
            c->was_active_enabled_ = ae;
            if (ae)
                c->on_enable();
            else
                c->on_disable();
        }
        // An inactive node ends its routines, also those of a disabled component.
        if (!now && e) e->stop_routines(c, std::nullopt);
    }
}

Node* Node::find_child(std::string_view n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

Node* Node::find_path(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->active_ && c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    raw->scene_ = nullptr;
    children_.push_back(std::move(child));
    return raw;
}

Engine* Node::engine() const {
    const Node* r = this;
    while (r->parent_) r = r->parent_;
    if (r->scene_ && r->scene_->engine()) return r->scene_->engine();
    return Engine::current();
}

Node* Node::create_child(std::string child_name) { return add_child(std::make_unique<Node>(std::move(child_name))); }

std::size_t Node::sibling_index() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return i;
    } else if (scene_) {
        auto& roots = scene_->roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return i;
    }
    return 0;
}

std::string Node::path() const {
    std::string p = name;
    for (const Node* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
    return p;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_;
}

void Node::set_parent(Node* new_parent, bool keep_world) {
    if (new_parent == parent_ && (parent_ || !new_parent)) return;
    for (Node* p = new_parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    bool was_active = active_in_hierarchy();
    Vec3 wp = world_position();
    float wr = world_rotation();
    Vec3 ws = lossy_scale();

    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else if (scene_) {
        self = scene_->take_root(this);
    } else {
        return;  // a node nobody owns cannot be moved safely
    }
    Scene* old_scene = scene();
    if (!old_scene) old_scene = scene_;
    if (new_parent) {
        new_parent->add_child(std::move(self));
    } else {
        Scene* target = old_scene;
        if (!target)
            if (Engine* e = engine()) target = e->scenes().current();
        if (!target) return;
        target->add_root(std::move(self));
    }
    if (keep_world) {
        set_world_position(wp);
        set_world_rotation(wr);
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3{1, 1, 1};
        auto safe = [](float a, float b) { return b == 0 ? a : a / b; };
        local_scale = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    on_activation_changed(was_active);
}

Affine Node::world_matrix() const {
    float cs = 1, sn = 0;  // most nodes are not turned: no trigonometry for them
    if (local_rotation != 0) {
        float r = local_rotation * kDegToRad;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    Affine local{cs * local_scale.x, sn * local_scale.x, -sn * local_scale.y,
                 cs * local_scale.y, local_position.x,   local_position.y};
    return parent_ ? parent_->world_matrix() * local : local;
}

Vec3 Node::world_position() const {
    if (!parent_) return local_position;
    Vec2 p = parent_->world_matrix().apply(local_position.xy());
    return {p.x, p.y, world_z()};
}

float Node::world_z() const {
    // Each parent maps the depth into its own parent's frame; a loop, not a
    // recursion through world_position().
    float z = local_position.z;
    for (const Node* a = parent_; a; a = a->parent_) z = a->local_position.z + a->local_scale.z * z;
    return z;
}

void Node::set_world_position(Vec3 p) {
    if (!parent_) {
        local_position = p;
        return;
    }
    Vec2 l = parent_->world_matrix().inverse().apply(p.xy());
    float sz = parent_->lossy_scale().z;
    float z = (p.z - parent_->world_position().z) / (sz == 0 ? 1 : sz);
    local_position = {l.x, l.y, z};
}

float Node::world_rotation() const {
    float r = local_rotation;
    for (const Node* n = parent_; n; n = n->parent_) r += n->local_rotation;
    return r;
}

void Node::set_world_rotation(float degrees) {
    local_rotation = degrees - (parent_ ? parent_->world_rotation() : 0.0f);
}

Vec3 Node::lossy_scale() const {
    Vec3 s = local_scale;
    for (const Node* n = parent_; n; n = n->parent_)
        s = {s.x * n->local_scale.x, s.y * n->local_scale.y, s.z * n->local_scale.z};
    return s;
}

static std::uint8_t kinds_of(Component* c) {
    std::uint8_t k = 0;
    if (dynamic_cast<Drawable*>(c)) k |= kKindDrawable;
    if (dynamic_cast<Graphic*>(c)) k |= kKindGraphic;
    if (dynamic_cast<SpriteRenderer*>(c)) k |= kKindSpriteRenderer;
    if (dynamic_cast<InputBlocker*>(c)) k |= kKindInputBlocker;
    if (dynamic_cast<Mask*>(c)) k |= kKindMask;
    if (dynamic_cast<Collider2D*>(c)) k |= kKindCollider;
    if (dynamic_cast<Canvas*>(c)) k |= kKindCanvas;
    // Exact types only: a game class derived from one of these may update.
    const std::type_info& t = typeid(*c);
    if (t == typeid(SpriteRenderer) || t == typeid(Image) || t == typeid(Text) || t == typeid(Canvas) ||
        t == typeid(Mask) || t == typeid(InputBlocker) || t == typeid(Collider2D) || t == typeid(Camera) ||
        t == typeid(Button))
        k |= kKindQuiet;
    return k;
}

Component* Node::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    raw->kinds_ = kinds_of(raw);
    components_.push_back(std::move(c));
    if (Engine* e = engine()) {
        e->component_live(raw);
        // A component added to a live, active node wakes at once.
        if (active_in_hierarchy() && scene()) e->run_awake(*this);
    }
    return raw;
}

bool Node::send_message(MessageId msg, const MsgArg& arg) {
    if (destroying_) return false;
    bool taken = false;
    // Handlers may add components; walk a snapshot of the current ones (on the
    // stack for the usual few).
    Component* small[8];
    std::vector<Component*> large;
    const std::size_t count = components_.size();
    Component** snapshot = small;
    if (count > std::size(small)) {
        large.resize(count);
        snapshot = large.data();
    }
    for (std::size_t i = 0; i < count; ++i) snapshot[i] = components_[i].get();
    std::uint64_t self = id_;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = snapshot[i];
        if (!find_node(self) || destroying_) break;
        if (c->destroyed_) continue;
        const MessageTableBase* table = c->messages();
        if (!table) continue;
        const auto* entry = table->find(msg);
        if (!entry) continue;
        taken = true;
        auto routine = entry->fn(*c, arg);
        if (routine && routine->valid()) c->start_routine(std::move(*routine), msg);
    }
    return taken;
}

void Node::broadcast_message(MessageId msg, const MsgArg& arg) {
    std::vector<NodeRef> nodes{NodeRef(this)};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i].get();
        if (!n || !n->active_in_hierarchy()) continue;
        for (auto& c : n->children_) nodes.emplace_back(c.get());
        n->send_message(msg, arg);
    }
}

void Node::mark_destroying() {
    destroying_ = true;
    for (auto& c : children_) c->mark_destroying();
}

void Node::destroy() {
    if (destroying_) return;
    mark_destroying();
    if (Engine* e = engine()) e->node_destroy_requested(this);
}

void Node::dont_destroy_on_load() {
    if (parent_) return;  // only roots survive on their own
    survives_ = true;
    Engine* e = engine();
    if (!e || !scene_) return;
    Scene& keep = e->scenes().survivors();
    if (scene_ == &keep) return;
    auto self = scene_->take_root(this);
    if (self) keep.add_root(std::move(self));
}

}  // namespace engine
