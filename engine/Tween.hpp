#pragma once
// Slides a node's local x to a value with an ease-out cubic: x(t) = from +
// (to - from) * (1 - (1 - t/T)^3). Advanced with the animators (frame step 5);
// the last step sets x exactly. One tween per node: a new one replaces the old.
// A node destroyed while it slides just ends its tween.
namespace engine {
class Node;
}

namespace engine::tween {

void move_local_x(Node* n, float x, float seconds);
void cancel(Node* n);
bool is_tweening(const Node* n);
// Ease-out cubic of t in 0..1.
float ease_out(float t);

}  // namespace engine::tween
