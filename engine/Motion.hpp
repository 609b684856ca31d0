#pragma once
// Less motion, for those upset by it: the one switch every moving thing of the
// engine reads, so the game asks for none of its effects to check it.
// - Animators hold the tracks that move (scale, position, rotation) at their
//   clip's end; fades and colours play as drawn.
// - Tweens fade where they would slide, and hold still where they would shake,
//   swell or pop (a pop fades in at its size, a swell blinks softly).
// - Particle systems emit nothing.
// - Code that eases a thing along itself, frame by frame, goes through
//   ease_toward and fling_left: under calm it arrives at once, and nothing
//   glides on after the finger lets go.
// Lengths, events and where each tween ends are the same either way, so what
// waits on an effect waits alike.
#include <cmath>

namespace engine::motion {

inline bool calm = false;

// The fraction k of the way from cur to target; all of it under calm.
template <class T>
T ease_toward(const T& cur, const T& target, float k) {
    return calm ? target : cur + (target - cur) * k;
}

// A fling's speed after dt seconds when it keeps `kept_per_second` of itself
// each second; nothing under calm.
inline float fling_left(float speed, float kept_per_second, float dt) {
    return calm ? 0.0f : speed * std::pow(kept_per_second, dt);
}

}  // namespace engine::motion
