#pragma once
// Content check for --validate: builds every scene the game switches to (and any
// other in scenes/) and every resource, headless, and checks that each picture,
// sound and animation they name exists, that every button handler, animation
// event and message the code sends names a method of a component on its target,
// and that every name, anchor and layer the rooms need resolves.
#include <ostream>

#include "engine/Raster.hpp"

namespace tidy {

// Prints one line per problem; returns the number of problems (0: all fine).
// With a rasteriser it also checks what a child sees (contrast, touch areas).
int validate_content(std::ostream& out, const engine::Rasteriser* pictures = nullptr);

}  // namespace tidy
