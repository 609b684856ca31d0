#pragma once
// In the browser, frames come from the page's animation frames, one FrameClock
// frame each, in the same order as the plain loop of run_app.
#include <functional>

namespace tidy {

class FrameClock;

// The folder kept in the browser's storage (mounted by app/WebSaves.js).
inline constexpr const char* kWebSavesDir = "/saves";

// Hands the frames to the browser and does not return: once the run is over,
// finish() runs and the program ends with the code it gives.
[[noreturn]] void run_in_browser(FrameClock& clock, std::function<int()> finish);

}  // namespace tidy
