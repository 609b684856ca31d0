#pragma once
// The page's link as the game's command line: index.html?room=3&autoplay runs as
// --room=3 --autoplay. A link is anyone's to write, so only options that choose
// how to play are taken (PageUse in app/Options.hpp); a key that names a file or a
// folder, or that is no option, is dropped and named once in the log.
#include <string>
#include <string_view>
#include <vector>

namespace tidy {

struct PageArguments {
    std::vector<std::string> arguments;  // for parse_options, without the program name
    std::vector<std::string> dropped;    // the keys not taken, each once, as written
};

// query: location.search, with or without its "?"; decoded as the browser's
// URLSearchParams does ("+" is a space, %XX a byte).
PageArguments arguments_from_query(std::string_view query);

// The one log line for what was dropped; empty when nothing was.
std::string dropped_line(const PageArguments& page);

}  // namespace tidy
