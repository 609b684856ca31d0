/*
 * Splits a link's query at each '&', decodes key and value, and asks the option table whether a
 * link may set that key. Accepted pairs become one "--key=value" argument each, in the order of
 * the link, for parse_options() to check. Refused keys are gathered for a single log line.
 */
#include "app/PageQuery.hpp"

#include <algorithm>

#include "app/Options.hpp"
#include "engine/Log.hpp"

namespace tidy {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A malformed escape stays as written, as in the browser.
std::string decode(std::string_view s) {
    // "%41" becomes 4 * 16 + 1 = 65, the letter A. A '%' with fewer than two characters after it
    // is copied as it is.
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool plain_key(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

}  // namespace

PageArguments arguments_from_query(std::string_view query) {
    PageArguments out;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    auto drop = [&](std::string key) {
        if (std::find(out.dropped.begin(), out.dropped.end(), key) == out.dropped.end())
            out.dropped.push_back(std::move(key));
    };
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        // Decoding comes after the splits, so an escaped '&' or '=' (%26, %3D) is part of the text
        // and separates nothing.
        std::string key = decode(part.substr(0, eq));
        // No '=' and nothing after it count the same: "fps" and "fps=" both give "--fps". "fps=1"
        // is passed on with its value, which the parser refuses for a flag.
        std::string value = eq == std::string_view::npos ? std::string() : decode(part.substr(eq + 1));
        // "-h" and other short or odd forms are no key of a link.
        const auto use = plain_key(key) ? page_use("--" + key) : std::nullopt;
        if (!use || *use == PageUse::never || (*use == PageUse::console && value != "-")) {
            drop(std::move(key));
            continue;
        }
        // One argument each, so a value that starts with "--" stays a value.
        out.arguments.push_back(value.empty() ? "--" + key : "--" + key + "=" + value);
    }
    return out;
}

std::string dropped_line(const PageArguments& page) {
    if (page.dropped.empty()) return {};
    std::string line = "page: ignoring";
    std::size_t shown = 0;
    for (const std::string& key : page.dropped) {
        // Limits the line's length: with 10 dropped keys, 8 are named and " and 2 more" follows.
        if (shown == 8) {
            line += " and " + std::to_string(page.dropped.size() - shown) + " more";
            break;
        }
        line += (shown++ ? ", " : " ") + engine::quote(key);
    }
    return line + " from the link (a link chooses how to play, never a file or a folder)";
}

}  // namespace tidy
