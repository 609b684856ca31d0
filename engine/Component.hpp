#pragma once
// Behaviour attached to a node.
//
// Lifecycle, in this order (see Engine.hpp for the frame):
//   awake()        when the component becomes live in an active node (a scene or
//                  prefab copy calls every awake before any start)
//   start()        once, at the start of the first frame after it became live
//   update()       every frame while enabled and the node is active
//   late_update()  after animators and tweens
//   on_destroy()   when its node is destroyed (end of frame) or the scene unloads
// on_enable()/on_disable() follow the enabled flag and the node's activation.
// on_application_pause()/on_application_quit() come from the device.
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.hpp"
#include "engine/Message.hpp"
#include "engine/Node.hpp"
#include "engine/Routine.hpp"

namespace engine {

class AdService;
class SettingsStore;

struct PointerEvent {
    int pointer_id = 0;
    Vec2 screen;        // pixels, y down
    Vec2 world;         // main camera's conversion
    Vec2 press_screen;  // where the press began
    Vec2 press_world;   // the same in world units, converted when the press began
};

enum PointerMask : std::uint32_t {
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerClick = 4,
    kPointerExit = 8,
    kBeginDrag = 16,
    kDrag = 32,
    kEndDrag = 64,
};

// Engine types the per-frame passes look for. Found once when a component is
// attached, so drawing and touch routing need no dynamic_cast per frame.
enum ComponentKind : std::uint8_t {
    kKindDrawable = 1,
    kKindGraphic = 2,
    kKindSpriteRenderer = 4,
    kKindInputBlocker = 8,
    kKindMask = 16,
    kKindCollider = 32,
    kKindCanvas = 64,
    kKindQuiet = 128,  // an engine type with no update or late update of its own
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* node() const { return node_; }
    // The engine the component runs in (its node's). Throws std::logic_error,
    // naming what to do, when there is none.
    Engine& engine() const;
    Engine* try_engine() const;  // nullptr when there is none
    // The settings store and the ad service, reached as the engine is: its
    // engine's (the installed ones), or with no engine the installed ones still.
    SettingsStore& settings() const;
    AdService* ads() const;  // nullptr when none is installed
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled and on an active node.
    bool active_and_enabled() const { return enabled_ && node_ && node_->active_in_hierarchy(); }

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}

    // Pointer handlers; pointer_mask() says which ones this type implements.
    virtual std::uint32_t pointer_mask() const { return 0; }
    virtual void on_pointer_down(const PointerEvent&) {}
    virtual void on_pointer_up(const PointerEvent&) {}
    virtual void on_pointer_click(const PointerEvent&) {}
    virtual void on_pointer_exit(const PointerEvent&) {}
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent&) {}
    virtual void on_end_drag(const PointerEvent&) {}

    // Methods reachable by name. nullptr: none.
    virtual const MessageTableBase* messages() const { return nullptr; }
    // The component's visible state for --dump-state.
    virtual void dump(nlohmann::json& /*out*/) const {}
    virtual std::string_view type_name() const;

    // Routines owned by this component.
    void start_routine(Routine r, std::string_view name = {});
    void start_routine(Routine r, MessageId name);
    // Starts a routine listed in messages() under this name; false when there is none.
    bool start_routine(std::string_view name, const MsgArg& arg = {});
    void stop_routine(std::string_view name);
    void stop_all_routines();
    // Calls the named method (a routine or a plain method) after delay, then every
    // rate seconds (rate <= 0: once). Stopped by cancel_invoke or with the component.
    void invoke(std::string_view name, float delay, float rate = 0);
    void cancel_invoke(std::string_view name = {});
    bool is_invoking(std::string_view name) const;

    bool destroyed() const { return destroyed_; }
    bool started() const { return started_; }
    std::uint8_t kinds() const { return kinds_; }  // ComponentKind bits

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool was_active_enabled_ = false;
    std::uint8_t kinds_ = 0;
};

}  // namespace engine
