#pragma once
// The addresses of the game's store listing, which whoever publishes the game
// sets in data/links.json of the content folder (no rebuild needed):
//   {"applicationID": "org.example.tidyrooms", "rateUrlAndroid": "https://...",
//    "rateUrlIOS": "https://...", "moreGamesURL": "https://..."}
// Every member may be left out or empty. An address that is not an http or https
// page (engine/WebAddress.hpp), a value that is not a text, an unknown member or a
// file that is not JSON is reported, and what it would have set stays empty: no
// store page and no more-games link.
#include <string>
#include <string_view>
#include <vector>

namespace tidy {

class StoreLinks {
public:
    static constexpr const char* kFile = "data/links.json";

    std::string applicationID, rateUrlAndroid, rateUrlIOS, moreGamesURL;
    std::vector<std::string> problems;  // one line each, naming the file and member

    // Reads kFile of the content folder; no file: everything empty, no problems.
    static StoreLinks Read();
    static StoreLinks Parse(std::string_view text);
    // Read(), with each problem written to the log once per run.
    static StoreLinks Load();
};

}  // namespace tidy
