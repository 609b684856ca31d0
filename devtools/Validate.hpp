#pragma once
// Content check for --validate: loads the "Room" scene headless and checks that
// every name, path, resource, anchor and layer the rooms need resolves.
#include <ostream>

namespace tidy {

// Prints one line per problem; returns the number of problems (0: all fine).
int validate_content(std::ostream& out);

}  // namespace tidy
