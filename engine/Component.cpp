#include "engine/Component.hpp"

#include "engine/Ads.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"

namespace engine {

Component::~Component() = default;

std::string_view Component::type_name() const { return "Component"; }

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!awoken_ || destroyed_) return;
    bool ae = active_and_enabled();
    if (ae != was_active_enabled_) {
        was_active_enabled_ = ae;
        if (ae) {
            on_enable();
        } else {
            on_disable();
        }
    }
}

Engine* Component::try_engine() const { return node_ ? node_->engine() : Engine::current(); }

SettingsStore& Component::settings() const {
    if (Engine* e = try_engine()) return e->settings();
    return SettingsStore::instance();
}

AdService* Component::ads() const {
    if (Engine* e = try_engine()) return e->ads();
    return AdService::instance();
}

Engine& Component::engine() const {
    if (Engine* e = try_engine()) return *e;
    return Engine::get();  // throws, saying what to do
}

void Component::start_routine(Routine r, std::string_view name) {
    start_routine(std::move(r), name.empty() ? MessageId{} : intern(name));
}

void Component::start_routine(Routine r, MessageId name) {
    if (!r.valid() || destroyed_) return;
    if (Engine* e = try_engine()) e->start_routine(this, std::move(r), name);
}

bool Component::start_routine(std::string_view name, const MsgArg& arg) {
    const MessageTableBase* table = messages();
    const auto* entry = table ? table->find(intern(name)) : nullptr;
    if (!entry || !entry->is_routine) {
        Log::once("no routine named " + quote(name) + " on " + std::string(type_name()));
        return false;
    }
    auto r = entry->fn(*this, arg);
    if (r && r->valid()) start_routine(std::move(*r), entry->id);
    return true;
}

void Component::stop_routine(std::string_view name) {
    if (Engine* e = try_engine()) e->stop_routines(this, intern(name));
}

void Component::stop_all_routines() {
    if (Engine* e = try_engine()) e->stop_routines(this, std::nullopt);
}

namespace {
// Each call is due at delay + k * rate from the start, so a late frame does not
// push back the calls after it.
Routine repeat_call(Component* self, MessageId name, float delay, float rate) {
    double due = Time::time + delay;
    co_await wait_seconds(delay);
    while (true) {
        if (Node* n = self->node()) {
            const MessageTableBase* table = self->messages();
            if (const auto* entry = table ? table->find(name) : nullptr) {
                auto r = entry->fn(*self, {});
                if (r && r->valid()) self->start_routine(std::move(*r), name);
            }
            (void)n;
        }
        if (rate <= 0) co_return;
        due += rate;
        co_await wait_seconds(static_cast<float>(due - Time::time));
    }
}
std::string invoke_tag(std::string_view name) { return "__invoke:" + std::string(name); }
}  // namespace

void Component::invoke(std::string_view name, float delay, float rate) {
    start_routine(repeat_call(this, intern(name), delay, rate), invoke_tag(name));
}

void Component::cancel_invoke(std::string_view name) {
    Engine* e = try_engine();
    if (!e) return;
    if (!name.empty()) {
        e->stop_routines(this, intern(invoke_tag(name)));
        return;
    }
    // Every pending invoke of this component.
    const MessageTableBase* table = messages();
    (void)table;
    e->stop_routines(this, intern("__invoke:*"));
}

bool Component::is_invoking(std::string_view name) const {
    Engine* e = try_engine();
    return e && e->has_routine(this, intern(invoke_tag(name)));
}

}  // namespace engine
