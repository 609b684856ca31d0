#include "screens/ScrollRectSnapController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Motion.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<ScrollRectSnapController>(
    "ScrollRectSnapController", [](engine::Fields<ScrollRectSnapController>& f) {
        using S = ScrollRectSnapController;
        f.add("cellSizeX", &S::cellSizeX)
            .add("cellSizeY", &S::cellSizeY)
            .add("spacing", &S::spacing)
            .add("lerpingSpeed", &S::lerpingSpeed)
            .add("focusedElementScale", &S::focusedElementScale)
            .add("unfocusedElementsScale", &S::unfocusedElementsScale)
            .add("horizontalList", &S::horizontalList)
            .add("backwardButton", &S::backwardButton)
            .add("forwardButton", &S::forwardButton);
    });

// How far a finished snap may be off before it is placed exactly.
constexpr float kClose = 0.01f;
// A released list slows down like a scroll view's inertia: to this fraction each second.
constexpr float kDeceleration = 0.135f;

void scale_of(engine::Node* n, float s) {
    if (n) n->local_scale = {s, s, 1};
}
}  // namespace

float ScrollRectSnapController::position() const {
    return horizontalList ? node()->local_position.x : node()->local_position.y;
}

void ScrollRectSnapController::set_position(float p) {
    if (horizontalList)
        node()->local_position.x = p;
    else
        node()->local_position.y = p;
}

int ScrollRectSnapController::element_of(std::size_t snap) const {
    const int n = static_cast<int>(snapPositions.size());
    return horizontalList ? static_cast<int>(snap) : n - 1 - static_cast<int>(snap);
}

void ScrollRectSnapController::awake() {
    currentCharacter = 0;
    lerping = buttonPressed = false;
    engine::Node* content = node();
    const std::size_t n = content->child_count();
    const float c = cell(), s = spacing;
    currentCharCheckTemp = (c + s) * 0.5f;
    listOfCharacters.clear();
    snapPositions.clear();
    for (std::size_t i = 0; i < n; ++i) listOfCharacters.emplace_back(content->child(i));
    const float length = c * static_cast<float>(n) + s * static_cast<float>(n > 0 ? n - 1 : 0);
    // Lay the elements out along the axis, the first at the start.
    for (std::size_t i = 0; i < n; ++i) {
        const float at = -length * 0.5f + c * 0.5f + static_cast<float>(i) * (c + s);
        engine::Node* e = content->child(i);
        if (horizontalList)
            e->local_position = {at, 0, 0};
        else
            e->local_position = {0, -at, 0};
    }
    float snap = length * 0.5f - c * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        snapPositions.push_back(snap);
        snap -= c + s;
    }
    for (std::size_t i = 0; i < n; ++i)
        scale_of(content->child(i), i == 0 ? focusedElementScale : unfocusedElementsScale);
    // The first element starts centred.
    if (n > 0) set_position(horizontalList ? snapPositions[0] : snapPositions[n - 1]);
    newLerpPosition = node()->local_position;
}

void ScrollRectSnapController::SetCurrentCharacter() {
    const float p = position();
    for (std::size_t i = 0; i < snapPositions.size(); ++i) {
        if (snapPositions[i] - currentCharCheckTemp - kClose < p && p <= snapPositions[i] + currentCharCheckTemp) {
            currentCharacter = element_of(i);
            return;
        }
    }
}

void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
    const float p = position();
    for (std::size_t i = 0; i < snapPositions.size(); ++i) {
        if (snapPositions[i] - currentCharCheckTemp - kClose < p && p <= snapPositions[i] + currentCharCheckTemp) {
            newLerpPosition =
                horizontalList ? engine::Vec3{snapPositions[i], 0, 0} : engine::Vec3{0, snapPositions[i], 0};
            lerping = true;
            currentCharacter = element_of(i);
            return;
        }
    }
}

void ScrollRectSnapController::on_begin_drag(const engine::PointerEvent& e) {
    if (buttonPressed) return;
    dragging_ = true;
    lerping = false;
    drag_from_ = horizontalList ? e.world.x : e.world.y;
    velocity_ = 0;
}

void ScrollRectSnapController::on_drag(const engine::PointerEvent& e) {
    if (!dragging_) return;
    const float now = horizontalList ? e.world.x : e.world.y;
    const float d = now - drag_from_;
    drag_from_ = now;
    if (snapPositions.empty()) return;
    const float lo = snapPositions.back() - cell() * 0.5f, hi = snapPositions.front() + cell() * 0.5f;
    set_position(std::clamp(position() + d, lo, hi));
    const float dt = engine::Time::unscaled_delta;
    if (dt > 0) velocity_ = d / dt;
}

void ScrollRectSnapController::on_end_drag(const engine::PointerEvent&) { dragging_ = false; }

void ScrollRectSnapController::update() {
    auto* e = try_engine();
    const bool held = e && e->input().pointer_held();
    if (held && !buttonPressed) {
        holdingRect = true;
        SetCurrentCharacter();
        newLerpPosition = node()->local_position;
    }
    if (!held && was_held_) holdingRect = false;
    was_held_ = held;

    // Free movement after a release.
    const float dt = engine::Time::unscaled_delta;
    if (!holdingRect && !lerping && velocity_ != 0 && dt > 0 && !snapPositions.empty()) {
        const float lo = snapPositions.back() - cell() * 0.5f, hi = snapPositions.front() + cell() * 0.5f;
        float p = position() + velocity_ * dt;
        if (p < lo || p > hi) velocity_ = 0;
        set_position(std::clamp(p, lo, hi));
        velocity_ = engine::motion::fling_left(velocity_, kDeceleration, dt);
    }

    if (lerping || holdingRect) {
        SetCurrentCharacter();
    } else if (std::fabs(velocity_) >= kSnapSpeed) {
        SetCurrentCharacter();
    } else {
        SetLerpPositionToClosestSnapPoint();
    }

    const float c = cell(), s = spacing, p = position();
    const float F = focusedElementScale, U = unfocusedElementsScale;
    const int n = static_cast<int>(listOfCharacters.size());
    for (int k = currentCharacter - 1; k <= currentCharacter + 1; ++k) {
        if (k < 0 || k >= n || static_cast<std::size_t>(k) >= snapPositions.size()) continue;
        const std::size_t snap = static_cast<std::size_t>(horizontalList ? k : n - 1 - k);
        const float q = snapPositions[snap];
        const float scale = std::max(U, std::fabs(F - std::fabs(q - p) * (F - U) / (c + s)));
        scale_of(listOfCharacters[static_cast<std::size_t>(k)].get(), scale);
    }

    if (lerping) {
        engine::Vec3 cur = node()->local_position;
        engine::Vec3 next = engine::motion::ease_toward(cur, newLerpPosition, lerpingSpeed);
        node()->local_position = next;
        engine::Vec3 d = newLerpPosition - next;
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < kClose) {
            node()->local_position = newLerpPosition;
            velocity_ = 0;
            lerping = false;
            for (int k = 0; k < n; ++k)
                if (k != currentCharacter) scale_of(listOfCharacters[static_cast<std::size_t>(k)].get(), U);
        }
    }

    if (snapPositions.empty()) return;
    const float pos = position();
    engine::Node* fwd = forwardButton.get();
    engine::Node* back = backwardButton.get();
    engine::Node* at_last = horizontalList ? fwd : back;
    engine::Node* at_first = horizontalList ? back : fwd;
    if (pos <= snapPositions.back() + s / 2)
        SetButtonInactive(at_last);
    else
        SetButtonActive(at_last);
    if (pos >= snapPositions.front() - s / 2)
        SetButtonInactive(at_first);
    else
        SetButtonActive(at_first);
}

void ScrollRectSnapController::SetButtonActive(engine::Node* button) {
    if (!button) return;
    if (auto* img = button->get_component<engine::Image>()) img->color = {1, 1, 1, 1};
    if (auto* b = button->get_component<engine::Button>()) b->interactable = true;
}

void ScrollRectSnapController::SetButtonInactive(engine::Node* button) {
    if (!button) return;
    if (auto* img = button->get_component<engine::Image>()) img->color = {1, 1, 1, 0.3f};
    if (auto* b = button->get_component<engine::Button>()) b->interactable = false;
}

void ScrollRectSnapController::ForwardButtonPressed() {
    const int n = static_cast<int>(snapPositions.size());
    if (currentCharacter >= n - 1 || buttonPressed) return;
    buttonPressed = true;
    const std::size_t snap = static_cast<std::size_t>(horizontalList ? currentCharacter + 1 : n - 2 - currentCharacter);
    engine::Vec3 cur = node()->local_position;
    newLerpPosition =
        horizontalList ? engine::Vec3{snapPositions[snap], cur.y, 0} : engine::Vec3{cur.x, snapPositions[snap], 0};
    lerping = true;
    start_routine(ButtonPressed(), names::ButtonPressed);
}

void ScrollRectSnapController::BackwardButtonPressed() {
    const int n = static_cast<int>(snapPositions.size());
    if (currentCharacter <= 0 || buttonPressed || n == 0) return;
    buttonPressed = true;
    const std::size_t snap = static_cast<std::size_t>(horizontalList ? currentCharacter - 1 : n - currentCharacter);
    engine::Vec3 cur = node()->local_position;
    newLerpPosition =
        horizontalList ? engine::Vec3{snapPositions[snap], cur.y, 0} : engine::Vec3{cur.x, snapPositions[snap], 0};
    lerping = true;
    start_routine(ButtonPressed(), names::ButtonPressed);
}

engine::Routine ScrollRectSnapController::ButtonPressed() {
    co_await engine::wait_seconds(0.4f);
    buttonPressed = false;
}

const engine::MessageTableBase* ScrollRectSnapController::messages() const {
    static const auto table = engine::MessageTable<ScrollRectSnapController>()
                                  .on(names::BackwardButtonPressed, &ScrollRectSnapController::BackwardButtonPressed)
                                  .on(names::ForwardButtonPressed, &ScrollRectSnapController::ForwardButtonPressed)
                                  .on(names::ButtonPressed, &ScrollRectSnapController::ButtonPressed);
    return &table;
}

}  // namespace tidy
