#pragma once
// Pointer and key input, and the routing of touches to nodes.
//
// A press goes to the topmost node under it that takes pointer events: every
// Graphic with raycast_target and every Collider2D is a candidate, ordered as they
// are drawn (sorting layer, order, depth, tree order), so what the player sees on
// top is what is touched. The topmost candidate decides even when it has no
// handler: that is how a full-screen blocker stops touches. Handlers are looked
// for on the hit node, then its parents. A press that moves less than the drag
// threshold before its release is a tap (click); beyond it, a drag.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Keys.hpp"

namespace engine {

class Engine;

class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // Platform side: this frame's raw events.
    void pointer_event(int pointer_id, PointerPhase phase, Vec2 screen);
    void key_event(Key key, bool down);

    // Game side.
    bool key_pressed(Key k) const { return pressed_[idx(k)]; }    // went down this frame
    bool key_released(Key k) const { return released_[idx(k)]; }  // went up this frame
    bool key_held(Key k) const { return held_[idx(k)]; }
    bool multi_touch_enabled = true;
    Vec2 pointer_position() const { return last_pointer_; }
    bool pointer_held() const;
    float drag_threshold_px = 10;  // at 720 pixels of screen height

    // Code that takes a key before the game sees it (a full-screen ad takes the back
    // key). Offered each press in dispatch(), before any update; a taker that returns
    // true swallows it: the key reads as up and its release passes unseen.
    int add_key_taker(std::function<bool(Key)> taker);
    void remove_key_taker(int id);

    // Code that sees every tap (a release that never became a drag) before the
    // tapped node does, with the topmost node under the release (or nullptr, the
    // bare floor). A taker that returns true takes the tap: no click follows.
    using TapTaker = std::function<bool(const PointerEvent&, Node* hit)>;
    int add_tap_taker(TapTaker taker);
    void remove_tap_taker(int id);

    // Sees every raw event as it arrives (recording a session).
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void pointer(int pointer_id, PointerPhase phase, Vec2 screen) = 0;
        virtual void key(Key key, bool down) = 0;
    };
    void set_observer(Observer* o) { observer_ = o; }

    // Engine side.
    void begin_frame();                 // clears the per-frame key flags
    void dispatch(Engine& engine);      // routes the queued pointer events
    void cancel_all();                  // on a scene switch: drops presses in progress
    Node* hit_test(Vec2 screen) const;  // topmost candidate, for tests and tools
    // The same at a world point, of the engine's trees.
    static Node* hit_test_world(const Engine& engine, Vec2 world);

private:
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    struct RawPointer {
        int id;
        PointerPhase phase;
        Vec2 screen;
    };
    struct Press {
        int id = -1;
        NodeRef hit;
        NodeRef down_target, click_target, drag_target;
        Vec2 press_screen, press_world;
        bool dragging = false;
        bool exited = false;
    };
    void handle(Engine& engine, const RawPointer& p);
    std::vector<RawPointer> queue_;
    std::vector<Press> presses_;
    void offer_keys();
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{}, released_{}, held_{}, swallowed_{};
    std::vector<std::pair<int, std::function<bool(Key)>>> takers_;
    std::vector<std::pair<int, TapTaker>> tap_takers_;
    int next_taker_ = 0;
    Vec2 last_pointer_;
    Observer* observer_ = nullptr;
    Engine& engine_;
};

}  // namespace engine
