#include "engine/WebAddress.hpp"

#include <cctype>
#include <string>

namespace engine {

bool is_web_address(std::string_view url) {
    if (url.size() > kWebAddressMax) return false;
    std::string head;
    for (char ch : url.substr(0, 8)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::size_t rest;
    if (head.rfind("https://", 0) == 0)
        rest = 8;
    else if (head.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c >= 0x7f) return false;
        if (std::string_view("\"'<>\\^`{|}").find(ch) != std::string_view::npos) return false;
    }
    const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (authority.empty() || authority.front() == ':') return false;
    return authority.find('@') == std::string_view::npos;
}

}  // namespace engine
