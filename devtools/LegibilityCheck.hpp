#pragma once
// Checks every room as a young child meets it: texts that read at a glance,
// things that stand out from what they lie on, touch areas a finger finds and
// tells apart, and nothing outside the room or under the tray, the buttons,
// the counter or the timer, on the narrowest and the widest screens.
#include <ostream>
#include <string>
#include <vector>

#include "engine/Raster.hpp"

namespace tidy {

struct RoomLegibility {
    int room = 0;
    float smallest_target = 0;  // world units across
    std::string smallest_item;
    float lowest_contrast = 0;  // any touchable thing on what it lies on
    std::string lowest_item;
    float lowest_dirt = 0;  // things cleaned with a tool
    std::string lowest_dirt_item;
};

struct LegibilityReport {
    std::vector<RoomLegibility> rooms;
    float lowest_text = 0;
    std::string lowest_text_node;
};

// Thresholds, in the units the checks print.
inline constexpr float kMinTouchSize = 0.67f;     // world units: 48 px on a 720 px high screen
inline constexpr float kFingerGap = 0.67f;        // touch centres at least a finger apart
inline constexpr float kMaxTouchOverlap = 0.25f;  // of the smaller touch area
inline constexpr float kTextContrast = 4.5f;
inline constexpr float kDirtContrast = 3.0f;
inline constexpr float kItemContrast = 1.25f;

// Loads the "Room" scene for every room on headless screens of three shapes;
// prints one line per problem naming room, item or node and the figure, and
// returns the number of problems. Uses the running engine when it is headless
// (tests), else one of its own.
int check_legibility(std::ostream& out, const engine::Rasteriser& raster, LegibilityReport* report = nullptr);

}  // namespace tidy
