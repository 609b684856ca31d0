#pragma once
// Small components the engine tests share.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Message.hpp"

namespace enginetest {

using namespace engine;

// One trace per test: "name:event" lines in the order they happened.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}
inline std::string frame_tag() { return "F" + std::to_string(Time::frame_count); }

// Records its lifecycle into trace() as "<label>:<event>".
// Registered for content as "TestProbe" with the designer fields below.
class Probe : public Component {
public:
    explicit Probe(std::string label = "") : label(std::move(label)) {}
    std::string label;  // the node's name when empty
    int count = 0;
    float speed = 0;
    Vec3 offset;
    NodeRef target;
    std::vector<NodeRef> targets;
    int awakes = 0, starts = 0, updates = 0, destroys = 0;
    long start_frame = -1, first_update_frame = -1;
    void awake() override {
        ++awakes;
        note("awake");
    }
    void start() override {
        ++starts;
        start_frame = Time::frame_count;
        note("start");
    }
    void update() override {
        if (updates++ == 0) first_update_frame = Time::frame_count;
    }
    void on_destroy() override {
        ++destroys;
        note("destroy");
    }
    void note(const std::string& what) { trace().push_back((label.empty() ? node()->name : label) + ":" + what); }
    std::string_view type_name() const override { return "TestProbe"; }
};

// Moves its node to the survivors in awake, as a keep-alive manager would.
class Survivor : public Component {
public:
    void awake() override { node()->dont_destroy_on_load(); }
};

// Runs the given hooks; for tests that need code at a point of the frame.
class Script;
struct ScriptHooks {
    std::function<void(Script&)> awake = {}, start = {}, update = {}, late_update = {}, destroy = {};
};
class Script : public Component {
public:
    using Hooks = ScriptHooks;
    explicit Script(Hooks h = {}) : hooks(std::move(h)) {}
    Hooks hooks;
    void awake() override {
        if (hooks.awake) hooks.awake(*this);
    }
    void start() override {
        if (hooks.start) hooks.start(*this);
    }
    void update() override {
        if (hooks.update) hooks.update(*this);
    }
    void late_update() override {
        if (hooks.late_update) hooks.late_update(*this);
    }
    void on_destroy() override {
        if (hooks.destroy) hooks.destroy(*this);
    }
};

// Methods reachable by name, each writing what it got into calls.
class Receiver : public Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int v) { calls.push_back("int:" + std::to_string(v)); }
    void TakeFloat(float v) { calls.push_back("float:" + std::to_string(v)); }
    void TakeText(const std::string& v) { calls.push_back("text:" + v); }
    void TakeVec(Vec3 v) {
        calls.push_back("vec:" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z));
    }
    Routine Count() {
        for (int i = 0;; ++i) {
            calls.push_back("count:" + std::to_string(i));
            co_await next_frame();
        }
    }
    const MessageTableBase* messages() const override {
        static const auto table = MessageTable<Receiver>()
                                      .on("Ping", &Receiver::Ping)
                                      .on("TakeInt", &Receiver::TakeInt)
                                      .on("TakeFloat", &Receiver::TakeFloat)
                                      .on("TakeText", &Receiver::TakeText)
                                      .on("TakeVec", &Receiver::TakeVec)
                                      .on("Count", &Receiver::Count);
        return &table;
    }
};

}  // namespace enginetest
