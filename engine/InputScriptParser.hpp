#pragma once
// What a script or a recording may ask for. Anything beyond is refused with an
// error naming the line, so a file can neither overflow the frame count nor ask
// for times no run reaches.
#include "engine/InputScript.hpp"

namespace engine {

constexpr int kMaxScriptFrame = 1 << 30;   // frame numbers and counts; 200 days at 60 frames/s
constexpr double kMaxScriptSeconds = 1e6;  // waits, drags and "at"; 11 days
constexpr double kMaxRecordedDt = 1.0;     // a frame's time step in a recording
constexpr double kMaxCoordinate = 1e6;     // world and screen points

}  // namespace engine
