#pragma once
// std::from_chars, also for float and double where the standard library reads
// only integers (the browser build's). There the fallback reads decimal text
// the same way, but not "inf" or "nan".
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

template <typename T>
std::from_chars_result from_chars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        // strtod would also take leading blanks, a '+' and hexadecimal: copy only what from_chars reads.
        std::string_view text(first, static_cast<std::size_t>(last - first));
        std::size_t n = 0;
        if (n < text.size() && text[n] == '-') ++n;
        while (n < text.size() && std::string_view("0123456789.eE+-").find(text[n]) != std::string_view::npos) ++n;
        const std::string digits(text.substr(0, n));
        if (digits.empty() || digits[digits.size() > 1 && digits[0] == '-' ? 1 : 0] == '+')
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        errno = 0;
        const T v = static_cast<T>(std::is_same_v<T, float> ? std::strtof(digits.c_str(), &end)
                                                            : std::strtod(digits.c_str(), &end));
        if (end == digits.c_str()) return {first, std::errc::invalid_argument};
        const char* ptr = first + (end - digits.c_str());
        if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
        value = v;
        return {ptr, std::errc()};
    } else
#endif
    {
        return std::from_chars(first, last, value);
    }
}

}  // namespace engine
