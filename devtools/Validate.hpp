#pragma once
// Content check for --validate: loads the "Room" scene headless and checks that
// every name, path, resource, anchor and layer the rooms need resolves.
#include <ostream>

#include "engine/Raster.hpp"

namespace tidy {

// Prints one line per problem; returns the number of problems (0: all fine).
// With a rasteriser it also checks what a child sees (contrast, touch areas).
int validate_content(std::ostream& out, const engine::Rasteriser* pictures = nullptr);

}  // namespace tidy
