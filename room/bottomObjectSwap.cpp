/*
 * Pages a panel sideways by stepping counter through positions and tweening the panel to the
 * chosen x. left and right can come from the arrow keys in update or as messages by name; both
 * change counter first, then slide and adjust the buttons. left moves to a higher page and right
 * to a lower one, so next is the button that goes dark on page 0.
 */
#include "room/bottomObjectSwap.hpp"

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Tween.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered =
    engine::register_component<bottomObjectSwap>("bottomObjectSwap", [](engine::Fields<bottomObjectSwap>& f) {
        f.add("next", &bottomObjectSwap::next)
            .add("previous", &bottomObjectSwap::previous)
            .add("counter", &bottomObjectSwap::counter)
            .add("panelholder", &bottomObjectSwap::panelholder)
            .add("positions", &bottomObjectSwap::positions);
    });

void set_available(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* btn = b.get()) btn->interactable = on;
}
}  // namespace

bottomObjectSwap* bottomObjectSwap::instance() { return instance_; }

void bottomObjectSwap::awake() {
    if (counter == 0) set_available(next, false);
}

// Set here and not in awake, so instance() does not give this pager before its start has run.
void bottomObjectSwap::start() { instance_ = this; }

void bottomObjectSwap::on_destroy() {
    if (instance_ == this) instance_ = nullptr;
}

const engine::MessageTableBase* bottomObjectSwap::messages() const {
    static const auto table = engine::MessageTable<bottomObjectSwap>()
                                  .on(names::left, &bottomObjectSwap::left)
                                  .on(names::right, &bottomObjectSwap::right);
    return &table;
}

void bottomObjectSwap::Slide() {
    engine::Node* panel = panelholder.get();
    // counter and positions are both scene fields and may not match; a counter outside the list
    // moves nothing.
    if (!panel || counter < 0 || counter >= static_cast<int>(positions.size())) return;
    engine::tween::move_local_x(panel, positions[static_cast<std::size_t>(counter)], 0.5f);
}

// With three pages, counter goes 0, 1, 2; on reaching 2 previous goes dark, and further calls
// leave counter at 2. With no pages nothing changes.
void bottomObjectSwap::left() {
    const int pages = static_cast<int>(positions.size());
    if (counter + 1 < pages) {
        ++counter;
        Slide();
        set_available(next, true);
    }
    if (counter == pages - 1) {
        engine::Log::line("this is worked!!");
        set_available(previous, false);
    }
}

void bottomObjectSwap::right() {
    if (counter > 0) {
        --counter;
        set_available(previous, true);
        Slide();
    }
    if (counter == 0) set_available(next, false);
}

void bottomObjectSwap::update() {
    auto& in = engine().input();
    // One page per frame at most; Left wins if both keys are pressed.
    if (in.key_pressed(engine::Key::Left))
        left();
    else if (in.key_pressed(engine::Key::Right))
        right();
}

}  // namespace tidy
