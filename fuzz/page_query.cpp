// A page's query as the game reads it: whatever the link, what it sets parses or
// fails with a reason, and never names a file or a folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Options.hpp"
#include "app/PageQuery.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const tidy::PageArguments page = tidy::arguments_from_query(query);
    const tidy::ParseResult r = tidy::parse_options(page.arguments);
    if (!r.ok() && r.error.find('\n') != std::string::npos) __builtin_trap();
    const tidy::Options& o = r.options;
    if (!o.data_dir.empty() || !o.assets.empty() || !o.script.empty() || !o.record.empty() || !o.replay.empty() ||
        !o.screenshot.empty())
        __builtin_trap();
    if ((!o.log.empty() && o.log != "-") || (!o.dump_state.empty() && o.dump_state != "-")) __builtin_trap();
    const std::string line = tidy::dropped_line(page);
    if (line.find('\n') != std::string::npos || line.size() > 2000) __builtin_trap();
    return 0;
}
