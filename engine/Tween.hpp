#pragma once
// Small motions of a node over a duration, advanced with the animators (frame
// step 5); the last step sets the end value exactly. A node has one tween per
// property: a new slide replaces its slide, a new wobble its wobble; a swell and
// a pop share the scale. A node destroyed while it moves just ends its tweens.
//
// Under calm motion (engine/Motion.hpp) each keeps its length and its end but
// does not move: a slide fades the node out and back in, jumping halfway; a
// wobble holds still; a pop fades in at full size; a swell blinks softly.
// The fades act on the node's own picture (or its group's alpha).
namespace engine {
class Node;
}

namespace engine::tween {

// Slides local x to x with an ease-out cubic: x(t) = from + (x - from) * (1 - (1 - t/T)^3).
void move_local_x(Node* n, float x, float seconds);
// A side-to-side turn about the node's rotation now, `turns` times there and
// back, dying away from `degrees` to nothing.
void wobble(Node* n, float degrees, float turns, float seconds);
// Grows from nothing past its scale now (by `overshoot`, 1.3 = 30 %) and settles
// back to it, fading in.
void pop_in(Node* n, float overshoot, float seconds);
// Swells by `amount` (0.16 = 16 %) and back, twice, ending at its scale now.
void swell(Node* n, float amount, float seconds);

void cancel(Node* n);  // every tween of n stops where it is
void finish(Node* n);  // every tween of n lands at its end now
bool is_tweening(const Node* n);
// Ease-out cubic of t in 0..1.
float ease_out(float t);

}  // namespace engine::tween
