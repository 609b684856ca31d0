// Names and values from outside on their way into the log.
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.hpp"

namespace {

TEST(LogTextTest, EscapesWhatCouldBreakALineAndCutsAtACharacter) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    const Case cases[] = {
        {"plain name", 80, "plain name"},
        {"two\nlines\r\tand\x1b[31m", 80, "two\\nlines\\r\\tand\\x1b[31m"},
        {std::string("nul\0in", 6), 80, "nul\\x00in"},
        {"del\x7f", 80, "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x9c\x93", 80, "caf\xc3\xa9 \xe2\x9c\x93"},        // UTF-8 kept
        {"bad \xff\xc3 \xc0\xaf \xed\xa0\x80", 80, "bad \\xff\\xc3 \\xc0\\xaf \\xed\\xa0\\x80"},  // not UTF-8
        {"abcdef", 3, "abc..."},
        {"ab\xc3\xa9", 3, "ab..."},  // never half a character
        {"\x01\x02\x03", 8, "\\x01\\x02..."},  // the cut counts the escaped text
        {"", 80, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::escape(c.in, c.max), c.out) << c.in;
    EXPECT_EQ(engine::quote("a\nb"), "'a\\nb'");
    EXPECT_EQ(engine::quote(std::string(5000, 'x')).size(), engine::kQuotedMax + 5);
    EXPECT_LE(engine::quote(std::string(5000, '\x01')).size(), engine::kQuotedMax + 5);
}

}  // namespace
