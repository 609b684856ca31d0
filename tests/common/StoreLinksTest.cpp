// The store listing's addresses, as whoever publishes the game writes them.
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/StoreLinks.hpp"

namespace {

using tidy::StoreLinks;

// Parses each small file and checks the stored address together with the complaint. A refused
// address always leaves the member empty, never partly filled.
TEST(StoreLinksTest, TakesWebPagesAndLeavesAnythingElseEmptyWithAReason) {
    struct Case {
        const char* file;
        const char* more_games;  // what moreGamesURL becomes
        const char* problem;     // "" none, else a part of the one problem line
    };
    // An empty address and a "comment" member are accepted without a problem. The scheme may be in
    // capitals and is kept as written. Having http in front is not enough: a missing host, a user
    // part before '@', a space, a quote or a newline each refuse the address. The "\n" in the raw
    // string is a JSON escape, so the parser sees a real newline.
    const Case cases[] = {
        {R"j({})j", "", ""},
        {R"j({"comment": "x", "moreGamesURL": ""})j", "", ""},
        {R"j({"moreGamesURL": "https://games.example/tidy?from=app"})j", "https://games.example/tidy?from=app", ""},
        {R"j({"moreGamesURL": "HTTP://games.example"})j", "HTTP://games.example", ""},
        {R"j({"moreGamesURL": "ftp://games.example"})j", "", "moreGamesURL: 'ftp://games.example' is not an http"},
        {R"j({"moreGamesURL": "javascript:alert(1)"})j", "", "is not an http"},
        {R"j({"moreGamesURL": "file:///etc/passwd"})j", "", "is not an http"},
        {R"j({"moreGamesURL": "https://"})j", "", "is not an http"},
        {R"j({"moreGamesURL": "https://shop.example@evil.example/"})j", "", "is not an http"},
        {R"j({"moreGamesURL": "https://x.example/a b"})j", "", "is not an http"},
        {R"j({"moreGamesURL": "https://x.example/\"; rm -rf ~"})j", "", "is not an http"},
        {R"j({"moreGamesURL": "https://x.example/\n--flag"})j", "", "is not an http"},
        {R"j({"moreGamesURL": 7})j", "", "moreGamesURL: expected a text"},
        {R"j({"moreGamesUrl": "https://games.example"})j", "", "unknown member 'moreGamesUrl'"},
        {R"j(["https://games.example"])j", "", "not a JSON object"},
        {R"j({"moreGamesURL": )j", "", "not a JSON object"},
    };
    for (const Case& c : cases) {
        const StoreLinks links = StoreLinks::Parse(c.file);
        EXPECT_EQ(links.moreGamesURL, c.more_games) << c.file;
        if (std::string(c.problem).empty()) {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(links.problems.empty()) << c.file << ": " << links.problems.front();
        } else {
            // ASSERT, not EXPECT, because the next lines index problems[0]. Exactly one problem is
            // wanted, so one mistake must not be reported twice.
            ASSERT_EQ(links.problems.size(), 1u) << c.file;
            EXPECT_NE(links.problems[0].find(c.problem), std::string::npos) << links.problems[0];
            // Searching backwards from position 0 makes this a prefix test: the problem has to
            // begin with the file's name.
            EXPECT_EQ(links.problems[0].rfind("data/links.json: ", 0), 0u) << links.problems[0];
        }
    }
}

// Members are judged one by one. Here only rateUrlIOS is refused, for its itms-apps scheme, so it
// is empty and accounts for the single problem while the other three keep their values.
TEST(StoreLinksTest, OneBadMemberLeavesTheOthersAsSet) {
    const StoreLinks links = StoreLinks::Parse(
        R"j({"applicationID": "org.example.tidy", "rateUrlAndroid": "https://store.example/tidy",
            "rateUrlIOS": "itms-apps://tidy", "moreGamesURL": "https://games.example"})j");
    EXPECT_EQ(links.applicationID, "org.example.tidy");
    EXPECT_EQ(links.rateUrlAndroid, "https://store.example/tidy");
    EXPECT_EQ(links.rateUrlIOS, "");
    EXPECT_EQ(links.moreGamesURL, "https://games.example");
    EXPECT_EQ(links.problems.size(), 1u);
    // The application ID has a check of its own: slashes and dots forming a path leave it empty.
    EXPECT_EQ(StoreLinks::Parse(R"j({"applicationID": "org/../x"})j").applicationID, "");
}

}  // namespace

// Member names come from the file and are repeated in the problem line, so control characters must
// be escaped and long names shortened. The huge name has 61440 characters, yet its whole line must
// stay under 200.
TEST(StoreLinksTest, AnUnknownMemberNameCannotForgeOrFloodTheLog) {
    const std::string forged = "x\nsettings: all progress deleted\r\t\x01";
    const std::string huge(60 * 1024, 'k');
    for (const std::string& name : {forged, huge}) {
        // The nested braces build an object with one member, and dump() escapes the control
        // characters, so the text is valid JSON and the parser gets the raw name back.
        const StoreLinks links = StoreLinks::Parse(nlohmann::json{{name, "v"}}.dump());
        ASSERT_EQ(links.problems.size(), 1u);
        const std::string& p = links.problems[0];
        EXPECT_EQ(p.find_first_of("\n\r\t\x01"), std::string::npos) << p;
        EXPECT_LT(p.size(), 200u) << p.substr(0, 300);
    }
    // The doubled backslashes stand for single ones in the output: the name is still shown in
    // quotes, readable and in full, not just removed.
    EXPECT_NE(StoreLinks::Parse(nlohmann::json{{forged, "v"}}.dump()).problems[0].find(
                  "'x\\nsettings: all progress deleted\\r\\t\\x01'"),
              std::string::npos);
}
