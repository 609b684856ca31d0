/*
 * Reads the publisher's links file into a StoreLinks value, collecting problems instead of
 * throwing on bad content. Load calls Read, which finds the file and limits its size, and Read
 * passes the text to Parse, which checks each member. A bad member leaves only its own field
 * empty, and the others are still taken.
 */
#include "common/StoreLinks.hpp"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/FileRead.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/WebAddress.hpp"

namespace tidy {
namespace {

constexpr std::size_t kFileMax = 64 * 1024;

bool is_identifier(const std::string& s) {
    if (s.size() > 255) return false;
    for (char ch : s) {
        // std::isalnum is undefined for negative values, which a plain char above 127 can be,
        // hence the cast.
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && ch != '.' && ch != '_' && ch != '-') return false;
    }
    return true;
}

}  // namespace

StoreLinks StoreLinks::Parse(std::string_view text) {
    StoreLinks out;
    const std::string file = kFile;
    // With exceptions turned off, malformed text gives a discarded value, tested on the next line.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        out.problems.push_back(file + ": not a JSON object; no store page or more-games link");
        return out;
    }
    // Pairs each JSON name with the field it fills and the check it needs, so a new link takes one
    // more row in the table.
    struct Member {
        const char* name;
        std::string StoreLinks::*field;
        bool address;
    };
    const Member members[] = {{"applicationID", &StoreLinks::applicationID, false},
                              {"rateUrlAndroid", &StoreLinks::rateUrlAndroid, true},
                              {"rateUrlIOS", &StoreLinks::rateUrlIOS, true},
                              {"moreGamesURL", &StoreLinks::moreGamesURL, true}};
    for (const auto& [key, value] : j.items()) {
        if (key == "comment") continue;
        const Member* m = nullptr;
        for (const Member& c : members)
            if (key == c.name) m = &c;
        if (!m) {
            out.problems.push_back(file + ": unknown member " + engine::quote(key));
            continue;
        }
        if (!value.is_string()) {
            out.problems.push_back(file + ": " + key + ": expected a text");
            continue;
        }
        const std::string v = value.get<std::string>();
        // An empty text counts as left out, so it is skipped before the checks and reports no
        // problem.
        if (v.empty()) continue;
        if (m->address && !engine::is_web_address(v)) {
            out.problems.push_back(file + ": " + key + ": " + engine::quote(v) +
                                   " is not an http or https address; left empty");
            continue;
        }
        if (!m->address && !is_identifier(v)) {
            out.problems.push_back(file + ": " + key + ": expected letters, digits, '.', '_' or '-'; left empty");
            continue;
        }
        out.*(m->field) = v;
    }
    return out;
}

StoreLinks StoreLinks::Read() {
    const auto path = engine::Resources::root() / kFile;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing target counts as present and is
    // reported as unreadable instead of passing for no file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    std::string why;
    std::optional<std::string> text = engine::read_file(path, &why, kFileMax);
    if (!text) {
        StoreLinks out;
        // A prefix test on the reader's message. The 64 KiB in the text repeats kFileMax and must
        // change with it.
        if (why.rfind("it is larger", 0) == 0) why = "larger than 64 KiB";
        out.problems.push_back(std::string(kFile) + ": " + why + "; no store page or more-games link");
        return out;
    }
    return Parse(*text);
}

StoreLinks StoreLinks::Load() {
    StoreLinks links = Read();
    // Load runs at each screen start and ad tap, so once keeps the same problem from filling the
    // log.
    for (const std::string& p : links.problems) engine::Log::once(p);
    return links;
}

}  // namespace tidy
