#pragma once
// Rich text as the Text component writes it, split into lines and styled runs.
//
// Tags (closing tags pop the innermost open tag of that kind):
//   <b>...</b>              bold
//   <i>...</i>              italic
//   <color=#rrggbb>         also #rrggbbaa, or a name: white black red green blue
//   <color=red>...</color>  yellow orange purple pink cyan magenta brown grey/gray
//   <size=150%>...</size>   percent of the enclosing size
//   <size=40>...</size>     absolute: pixels of line height at 720 pixels of screen
//                           height (scaled with the screen like everything else)
// A tag that is not one of these, or is malformed, is shown as written ("<3" stays).
// "\n" starts a new line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color;
    // Line height of the run: abs720 > 0 is pixels at 720p; otherwise scale times
    // the text's own font size.
    float scale = 1;
    float abs720 = 0;
    bool operator==(const TextRun&) const = default;
};

struct RichText {
    std::vector<std::vector<TextRun>> lines;  // a line may have no runs (empty line)

    static RichText parse(std::string_view text, Color base);
    // Parses one colour value ("#ff8800", "#ff880080", "red"); false when unknown.
    static bool parse_color(std::string_view value, Color& out);
};

}  // namespace engine
