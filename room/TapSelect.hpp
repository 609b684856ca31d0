#pragma once
// Tap, then tap: every drag of the room can also be made as two taps, for
// fingers that cannot drag. A tap on a loose item or a tool lifts it (shown as
// in hand); the next tap places it: on its anchor or the trash the item glides
// there and drops as after a drag; on a dirt the tool fits, the tool glides
// there and cleans. A tap on the lifted thing again, or anywhere it would not be
// taken, puts it back; a tap on the trash or a dirt that refuses it is a refused
// move. A drag that begins on a lifted thing carries it on; a drag of anything
// else puts the lifted thing back first.
//
// The room's controller attaches it at the room start and detaches it with
// the room; it is a taker of the engine's taps, so a tap on the bare floor
// reaches it too. What is lifted is kept in Lifted (room/Lifted.hpp).
#include "engine/Component.hpp"
#include "engine/Engine.hpp"

namespace tidy {

class TapSelect {
public:
    TapSelect() = delete;

    static void Attach(engine::Engine& e);
    static void Detach(engine::Engine& e);
    // The taker: true when the tap was this one's.
    static bool OnTap(const engine::PointerEvent& e, engine::Node* hit);
    static void ResetForTests();

private:
    static inline int taker_ = 0;
};

}  // namespace tidy
