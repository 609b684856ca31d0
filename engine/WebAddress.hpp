#pragma once
// Which texts may be handed to the platform to open as a web page: http or https
// only, with a host, printable ASCII without spaces, quotes or angle brackets, and
// no "user@" before the host (a way to dress one site up as another).
#include <string_view>

namespace engine {

constexpr std::size_t kWebAddressMax = 2048;
bool is_web_address(std::string_view url);

}  // namespace engine
