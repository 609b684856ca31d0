#pragma once
// The game's one log. Every line is kept in memory (tests read it back) and,
// when a sink is set, written there as well.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static void line(std::string_view text);
    // Reports a line only the first time this exact text is seen; for faults that
    // would otherwise flood the log every frame (a missing picture, no audio).
    static void once(std::string_view text);

    static const std::vector<std::string>& lines();
    static bool contains(std::string_view needle);
    static void clear();

    // nullptr: keep lines in memory only. The file is not owned.
    static void set_sink(std::FILE* file);
    // Also echo every line to standard error (off by default).
    static void set_echo_stderr(bool on);
};

// The one way a name or value from outside (a file, a link, the command line)
// reaches a log line or a message: control characters and bytes that are not
// UTF-8 become \n, \r, \t or \xNN, so a file cannot forge a line, and the text
// is cut to at most max bytes ("..." marks the cut) so it cannot flood the log.
inline constexpr std::size_t kQuotedMax = 80;
std::string escape(std::string_view text, std::size_t max = std::string_view::npos);
// escape() in single quotes, cut at kQuotedMax: "unknown member 'x\ny'".
std::string quote(std::string_view text, std::size_t max = kQuotedMax);

}  // namespace engine
