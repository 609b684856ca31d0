#pragma once
// Less motion, for those upset by it: the one switch every moving thing of the
// engine reads, so the game asks for none of its effects to check it.
// - Animators hold the tracks that move (scale, position, rotation) at their
//   clip's end; fades and colours play as drawn.
// - Tweens fade where they would slide, and hold still where they would shake,
//   swell or pop (a pop fades in at its size, a swell blinks softly).
// - Particle systems emit nothing.
// Lengths, events and where each tween ends are the same either way, so what
// waits on an effect waits alike.
namespace engine::motion {

inline bool calm = false;

}  // namespace engine::motion
