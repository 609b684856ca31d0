/*
 * Checks how the item catalogue is read, from the parser up to the built program. The parser tests
 * start from one small valid document held in memory and either read its records or spoil one spot
 * and compare the whole error text. Two tests go through ItemsData inside a Harness, one with a
 * broken file and one with the shipped file, and they reset the class state before creating the
 * Harness. Another runs the program on a folder of links to the real assets with a spoiled
 * catalogue. The same message is followed all the way, gaining a "catalogue: " prefix once it
 * leaves the parser.
 */
#include "common/catalogue/CatalogueFile.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/catalogue/ItemsData.hpp"
#include "common/catalogue/RoomTools.hpp"
#include "devtools/Validate.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/Harness.hpp"
#include "tests/RunGame.hpp"
#include "tests/room/RoomTestSupport.hpp"

namespace {

using nlohmann::json;
using tidy::CatalogueFile;
using tidy::ItemActionType;
using tidy::ToolType;

// Builds a new document on each call, so a test can change its copy freely. The error cases
// address it by position, such as rooms[0].items[1] for Object2, so moving or adding entries here
// changes their expected texts. The two tool tables overlap on room 1 on purpose.
json small_catalogue() {
    return json::parse(R"({
        "comment": "two rooms",
        "tool_tables": [{"first": 1, "last": 1, "slots": ["brush", "duster", "sponge"]},
                        {"first": 1, "last": 4, "slots": ["sponge", "sponge", "sponge"]}],
        "rooms": [
            {"room": 1, "items": [{"key": "Object9"},
                                  {"key": "Object2", "ACTION": "clean", "TOOL": "duster", "SCALE": [60, 45]}]},
            {"room": 2, "items": [{"key": "Object1_A", "ACTION": "changeSprite", "START_POS_ANCHORS": "A1;A2",
                                   "END_POS_ANCHOR": "E1", "SCALE": 77, "END_SCALE_FACTOR": 0.7, "END_ROT": 0,
                                   "START_ROT": -90, "ITEM_HOLDER": "Shelf", "DESTROY_WITH_I_H": true,
                                   "ITEMS_LIST": "Object2;Object3", "END_POS_ANCHOR2": "E7;;E8",
                                   "PREFAB2": "Object7_B;Object8_B"}]}
        ]})");
}

// Returns the text of the LoadError, or a fixed phrase when the document is accepted, so a case
// that wrongly parses shows up as a plain text mismatch. Another kind of exception is not caught
// and fails the test.
std::string parse_error(const json& doc) {
    try {
        CatalogueFile::parse(doc, "cat.json");
    } catch (const engine::LoadError& e) {
        return e.what();
    }
    return "(no error)";
}

// The first item sets nothing but its key, the second a few fields, and the third nearly
// everything, so defaults and values read from the file are both covered.
TEST(CatalogueFile, OmittedFieldsKeepTheRecordDefaultsAndRoomsKeepTheirOrder) {
    const CatalogueFile cat = CatalogueFile::parse(small_catalogue(), "cat.json");
    ASSERT_EQ(cat.rooms.size(), 2u);
    ASSERT_EQ(cat.rooms[0].size(), 2u);
    // A room is a list of key and record pairs in file order. Object9 stands before Object2 in the
    // file, so sorting by key would be noticed here.
    EXPECT_EQ(cat.rooms[0][0].first, "Object9");
    EXPECT_EQ(cat.rooms[0][1].first, "Object2");

    const tidy::ItemData& bare = cat.rooms[0][0].second;
    const tidy::ItemData defaults;
    // Comparing the printed records covers every field that to_string writes. The literal checks
    // after it pin the defaults themselves, which this comparison would not notice changing.
    EXPECT_EQ(tidy::to_string(bare), tidy::to_string(defaults));
    EXPECT_EQ(bare.ACTION, ItemActionType::rotate);
    // The default lies outside the -360 to 360 that the parser accepts, so no file can write it
    // and it cannot be confused with a real angle.
    EXPECT_EQ(bare.END_ROT, -999.0f);
    EXPECT_EQ(bare.TOOL, ToolType::none);

    const tidy::ItemData& two = cat.rooms[0][1].second;
    EXPECT_EQ(two.ACTION, ItemActionType::clean);
    EXPECT_EQ(two.TOOL, ToolType::duster);
    EXPECT_EQ(two.SCALE.x, 60.0f);
    EXPECT_EQ(two.SCALE.y, 45.0f);

    const tidy::ItemData& full = cat.rooms[1][0].second;
    // A single number fills both axes, unlike the pair [60, 45] above.
    EXPECT_EQ(full.SCALE.x, 77.0f);
    EXPECT_EQ(full.SCALE.y, 77.0f);
    EXPECT_EQ(full.END_SCALE_FACTOR, 0.7f);
    // An explicit 0 has to survive as 0 and not fall back to the -999 default.
    EXPECT_EQ(full.END_ROT, 0.0f);
    EXPECT_EQ(full.START_ROT, -90);
    // Names joined by semicolons are stored as one text. The parser does not split them, and the
    // empty place in "E7;;E8" further down is kept as well.
    EXPECT_EQ(full.START_POS_ANCHORS, "A1;A2");
    EXPECT_EQ(full.END_POS_ANCHOR, "E1");
    EXPECT_EQ(full.ITEM_HOLDER, "Shelf");
    EXPECT_TRUE(full.DESTROY_WITH_I_H);
    EXPECT_EQ(full.ITEMS_LIST, "Object2;Object3");
    EXPECT_EQ(full.END_POS_ANCHOR2, "E7;;E8");
    EXPECT_EQ(full.PREFAB2, "Object7_B;Object8_B");
}

// Room 1 is covered by both tables and gets the brush, duster and sponge of the earlier one. Room
// 4 is the last room of the second table, which shows that "last" is included.
TEST(CatalogueFile, FirstToolTableThatCoversTheRoomWins) {
    const CatalogueFile cat = CatalogueFile::parse(small_catalogue(), "cat.json");
    using Slots = std::array<ToolType, 3>;
    EXPECT_EQ(cat.tools(1), (Slots{ToolType::brush, ToolType::duster, ToolType::sponge}));
    EXPECT_EQ(cat.tools(4), (Slots{ToolType::sponge, ToolType::sponge, ToolType::sponge}));
    // Rooms outside every table, also zero and negative numbers, give three empty slots instead of
    // an error.
    for (int room : {0, 5, -1}) EXPECT_EQ(cat.tools(room), (Slots{ToolType::none, ToolType::none, ToolType::none}));
}

// Every case spoils one thing and expects the complete message. Positions in the path count from 0
// while room numbers count from 1, so rooms[0].items[1] can clash with a key "already in room 1".
// Once an item's key has been read, the path also carries it, as in "(Object2)".
TEST(CatalogueFile, BadDataNamesTheFileAndTheField) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. The document is passed
        // by reference because the first case replaces it as a whole.
        void (*breakIt)(json&);
        const char* expected;
    };
    // Numbers are tested just past their limits as well as far beyond them: -361 for a rotation,
    // and -2147483649, one below the smallest 32-bit int, for a scale. The message has to show the
    // number as it was written, so the range check must come before any narrowing that would
    // change it.
    const Case cases[] = {
        {"not an object", [](json& j) { j = json::array(); },
         R"(cat.json: expected an object with "rooms" and "tool_tables")"},
        {"unknown top field", [](json& j) { j["room"] = 1; }, "cat.json: room: not a field here"},
        {"no rooms", [](json& j) { j.erase("rooms"); }, "cat.json: rooms: expected a list"},
        {"no tool tables", [](json& j) { j["tool_tables"] = "all"; }, "cat.json: tool_tables: expected a list"},
        {"room not an object", [](json& j) { j["rooms"][1] = 2; },
         R"(cat.json: rooms[1]: expected an object with "room" and "items")"},
        {"room out of order", [](json& j) { j["rooms"][1]["room"] = 3; },
         "cat.json: rooms[1].room: expected 2: rooms are numbered from 1, in order"},
        {"room number missing", [](json& j) { j["rooms"][0].erase("room"); },
         "cat.json: rooms[0].room: expected 1: rooms are numbered from 1, in order"},
        {"unknown room field", [](json& j) { j["rooms"][0]["tools"] = json::array(); },
         "cat.json: rooms[0].tools: not a field here"},
        {"empty room", [](json& j) { j["rooms"][1]["items"] = json::array(); },
         "cat.json: rooms[1].items: a room needs at least one item"},
        {"item not an object", [](json& j) { j["rooms"][0]["items"][1] = "Object2"; },
         "cat.json: rooms[0].items[1]: expected an object"},
        {"no key", [](json& j) { j["rooms"][0]["items"][0].erase("key"); },
         "cat.json: rooms[0].items[0].key: expected the item's name (letters, digits, '_' and '*')"},
        {"key with a path", [](json& j) { j["rooms"][0]["items"][0]["key"] = "../Object9"; },
         "cat.json: rooms[0].items[0].key: expected the item's name (letters, digits, '_' and '*')"},
        {"key twice in a room", [](json& j) { j["rooms"][0]["items"][1]["key"] = "Object9"; },
         R"(cat.json: rooms[0].items[1].key: "Object9" is already in room 1)"},
        {"misspelt field", [](json& j) { j["rooms"][0]["items"][1]["SCALES"] = 70; },
         "cat.json: rooms[0].items[1] (Object2).SCALES: not a field of an item record"},
        {"unknown action", [](json& j) { j["rooms"][0]["items"][1]["ACTION"] = "clena"; },
         "cat.json: rooms[0].items[1] (Object2).ACTION: expected one of rotate, move, moveAndChangeSprite, dispose, clean, "
         "changeSprite, eraseSprite, hide, none"},
        {"action by number", [](json& j) { j["rooms"][0]["items"][1]["ACTION"] = 4; },
         "cat.json: rooms[0].items[1] (Object2).ACTION: expected one of rotate, move, moveAndChangeSprite, dispose, clean, "
         "changeSprite, eraseSprite, hide, none"},
        {"unknown tool", [](json& j) { j["rooms"][0]["items"][1]["TOOL"] = "mops"; },
         "cat.json: rooms[0].items[1] (Object2).TOOL: expected one of mop, cloth, glass, duster, sponge, broom, brush, fishman, "
         "none"},
        {"scale as text", [](json& j) { j["rooms"][1]["items"][0]["SCALE"] = "77"; },
         "cat.json: rooms[1].items[0] (Object1_A).SCALE: expected a number or [x, y]"},
        {"scale of one", [](json& j) { j["rooms"][1]["items"][0]["SCALE"] = {77}; },
         "cat.json: rooms[1].items[0] (Object1_A).SCALE: expected a number or [x, y]"},
        {"scale too large",
         [](json& j) {
             // The value fits a double but not a float. The path ends in SCALE[1] because only the
             // second number of the pair is wrong.
             j["rooms"][1]["items"][0]["SCALE"] = {77, 1e300};
         },
         "cat.json: rooms[1].items[0] (Object1_A).SCALE[1]: expected a number from 0.01 to 1000, got 1e+300"},
        {"scale below any int", [](json& j) { j["rooms"][1]["items"][0]["SCALE"] = -2147483649LL; },
         "cat.json: rooms[1].items[0] (Object1_A).SCALE: expected a number from 0.01 to 1000, got -2147483649"},
        {"scale of nothing", [](json& j) { j["rooms"][0]["items"][1]["SCALE"] = {0, 45}; },
         "cat.json: rooms[0].items[1] (Object2).SCALE[0]: expected a number from 0.01 to 1000, got 0"},
        {"end scale factor negative", [](json& j) { j["rooms"][1]["items"][0]["END_SCALE_FACTOR"] = -0.7; },
         "cat.json: rooms[1].items[0] (Object1_A).END_SCALE_FACTOR: expected a number from 0.01 to 100, got -0.7"},
        {"end rotation past a turn", [](json& j) { j["rooms"][1]["items"][0]["END_ROT"] = 1e9; },
         "cat.json: rooms[1].items[0] (Object1_A).END_ROT: expected a number from -360 to 360, got 1000000000.0"},
        {"start rotation past a turn", [](json& j) { j["rooms"][1]["items"][0]["START_ROT"] = -361; },
         "cat.json: rooms[1].items[0] (Object1_A).START_ROT: expected a whole number from -360 to 360, got -361"},
        {"tool table past the rooms", [](json& j) { j["tool_tables"][1]["last"] = 2147483647; },
         "cat.json: tool_tables[1].last: expected a whole number from 1 to 15, got 2147483647"},
        {"tool table before room 1", [](json& j) { j["tool_tables"][0]["first"] = -5; },
         "cat.json: tool_tables[0].first: expected a whole number from 1 to 15, got -5"},
        {"end rotation as text", [](json& j) { j["rooms"][1]["items"][0]["END_ROT"] = "0"; },
         "cat.json: rooms[1].items[0] (Object1_A).END_ROT: expected a number"},
        {"start rotation with a fraction", [](json& j) { j["rooms"][1]["items"][0]["START_ROT"] = 1.5; },
         "cat.json: rooms[1].items[0] (Object1_A).START_ROT: expected a whole number from -360 to 360, got 1.5"},
        {"start rotation past 32 bits", [](json& j) { j["rooms"][1]["items"][0]["START_ROT"] = 3000000000u; },
         "cat.json: rooms[1].items[0] (Object1_A).START_ROT: expected a whole number from -360 to 360, got 3000000000"},
        {"flag as number", [](json& j) { j["rooms"][1]["items"][0]["DESTROY_WITH_I_H"] = 1; },
         "cat.json: rooms[1].items[0] (Object1_A).DESTROY_WITH_I_H: expected true or false"},
        {"anchor as number", [](json& j) { j["rooms"][1]["items"][0]["END_POS_ANCHOR"] = 1; },
         "cat.json: rooms[1].items[0] (Object1_A).END_POS_ANCHOR: expected a text"},
        {"more rooms than storage",
         [](json& j) {
             // The document already has rooms 1 and 2, so adding 3 to 16 makes sixteen, one more
             // than allowed. The numbers stay in order and each room has an item, so the limit is
             // the only rule broken. The innermost braces make a pair, the next an object and the
             // outer ones the list.
             for (int n = 3; n <= 16; ++n) j["rooms"].push_back({{"room", n}, {"items", {{{"key", "Object1"}}}}});
         },
         "cat.json: rooms: more than 15 rooms"},
        {"tool table backwards", [](json& j) { j["tool_tables"][1]["first"] = 5; },
         R"(cat.json: tool_tables[1].last: expected a room number not below "first")"},
        {"tool table of two", [](json& j) { j["tool_tables"][0]["slots"].erase(2); },
         "cat.json: tool_tables[0].slots: expected the tools of the three slots"},
        {"tool table with a bad tool", [](json& j) { j["tool_tables"][0]["slots"][2] = "spnge"; },
         "cat.json: tool_tables[0].slots[2]: expected one of mop, cloth, glass, duster, sponge, broom, brush, "
         "fishman, none"},
        {"tool table without rooms", [](json& j) { j["tool_tables"][0].erase("first"); },
         R"(cat.json: tool_tables[0]: expected room numbers "first" and "last")"},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps one case's damage out of the next.
        json doc = small_catalogue();
        c.breakIt(doc);
        EXPECT_EQ(parse_error(doc), c.expected) << c.what;
    }
}

// Covers read(), which adds two failures that parse() cannot have: a file that does not open and
// text that is not JSON. Both messages start with the path.
TEST(CatalogueFile, UnreadableFilesAreNamed) {
    // The process number in the name keeps test programs that run at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tidy-catalogue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The declared return type copies the text into a string before the exception, which owns
    // what(), is destroyed.
    auto message = [](const std::filesystem::path& p) -> std::string {
        try {
            CatalogueFile::read(p);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "(no error)";
    };
    // The reason after the path is the system's own wording for a missing file.
    EXPECT_EQ(message(dir / "none.json"), (dir / "none.json").string() + ": cannot open it: No such file or directory");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. The JSON breaks off in its second line, which is where the ":2" in the expected
    // message comes from.
    std::ofstream(dir / "cut.json") << "{\"rooms\": [\n{\"room\": 1,";
    // Only the start is compared, up to "not valid JSON", so any further detail in the message may
    // change freely.
    EXPECT_EQ(message(dir / "cut.json").rfind((dir / "cut.json").string() + ":2: not valid JSON", 0), 0u)
        << message(dir / "cut.json");
    std::filesystem::remove_all(dir);
}

// A broken catalogue leaves every room empty and says why, once; nothing crashes.
TEST(CatalogueFile, ABrokenFileInTheAssetsIsReportedAndPlaysNoRoom) {
    // ItemsData is asked through static calls, so what an earlier test loaded could otherwise
    // answer for this one.
    roomtest::reset_class_state();
    engine::Harness h;
    json doc = small_catalogue();
    // The bad tool is in room 2, yet room 1 must lose its items and tools too: one error rejects
    // the whole catalogue.
    doc["rooms"][1]["items"][0]["TOOL"] = "vacuum";
    h.write_asset("data/catalogue.json", doc.dump());
    // Cleared after the setup and before the first question to ItemsData, so the log comparison
    // below sees only what the catalogue reports.
    engine::Log::clear();

    const std::string problem = "catalogue: " + (engine::Resources::root() / "data" / "catalogue.json").string() +
                                ": rooms[1].items[0] (Object1_A).TOOL: expected one of mop, cloth, glass, duster, sponge, broom, "
                                "brush, fishman, none";
    EXPECT_EQ(tidy::ItemsData::LoadProblem(), problem);
    EXPECT_EQ(tidy::ItemsData::RoomsWithData(), 0);
    EXPECT_EQ(tidy::room_tool_table(1), (std::array<ToolType, 3>{ToolType::none, ToolType::none, ToolType::none}));
    // Three questions have been asked by now and the log still holds a single line, so the failure
    // is remembered and not reported again on each call.
    EXPECT_EQ(engine::Log::lines(), std::vector<std::string>{problem});

    std::ostringstream out;
    // The content check has to count the broken catalogue as a problem and repeat the same text in
    // its own output.
    EXPECT_GT(tidy::validate_content(out), 0);
    EXPECT_NE(out.str().find(problem), std::string::npos) << out.str();
}

// The program run on a content folder whose catalogue is broken: it says which
// file and field, and neither plays nor crashes.
TEST(CatalogueFile, TheGameRefusesABrokenCatalogueWithTheFileAndTheField) {
    namespace fs = std::filesystem;
    // The folder name differs from the one used for unreadable files, so the two tests do not
    // share a folder even within one process.
    const fs::path dir = fs::temp_directory_path() / ("tidy-catalogue-app-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "data");
    // The data folder is left out because it must be a real folder here. If it were a link, the
    // spoiled catalogue would be written into the shipped assets.
    for (const auto& entry : fs::directory_iterator(TIDY_ASSETS_DIR))
        if (entry.path().filename() != "data") fs::create_symlink(entry.path(), assets / entry.path().filename());
    // The catalogue is skipped for the same reason: opening a link for writing would overwrite the
    // file it points to.
    for (const auto& entry : fs::directory_iterator(fs::path(TIDY_ASSETS_DIR) / "data"))
        if (entry.path().filename() != "catalogue.json")
            fs::create_symlink(entry.path(), assets / "data" / entry.path().filename());
    json doc = engine::read_json_file(fs::path(TIDY_ASSETS_DIR) / "data" / "catalogue.json");
    // Index 2 is room 3, the room the program is asked to play below. The item must exist in the
    // shipped file, and its key is read back for the expected message, so renaming it does not
    // break the test.
    doc["rooms"][2]["items"][5]["SCALE"] = "big";
    std::ofstream(assets / "data" / "catalogue.json") << doc.dump(1);

    // Turns the result into a pair, so the first run can be unpacked into two new names and the
    // second assigned to them.
    auto run = [](const std::string& args) {
        tidy::test::RunResult r = tidy::test::run_game(args);
        return std::make_pair(r.code, r.out);
    };
    const std::string problem = "catalogue: " + (assets / "data" / "catalogue.json").string() +
                                ": rooms[2].items[5] (" + doc["rooms"][2]["items"][5]["key"].get<std::string>() +
                                ").SCALE: expected a number or [x, y]";
    // Settings go into the temporary folder too, so the run neither reads nor changes those of
    // whoever runs the tests.
    const std::string where = "--assets " + assets.string() + " --data-dir " + (dir / "settings").string();

    // Asked to play, the program ends with code 2; asked to validate, it ends with 1 for the same
    // file. A crash would give neither code.
    auto [code, out] = run("--headless --room 3 --frames 5 " + where);
    EXPECT_EQ(code, 2) << out;
    // The line break at the end is part of the search, so nothing may follow the problem on its
    // line.
    EXPECT_NE(out.find("tidy-rooms: " + problem + "\n"), std::string::npos) << out;

    std::tie(code, out) = run("--validate " + where);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find(problem), std::string::npos) << out;
    // Links are removed as links and not followed, so the shipped assets they point to stay in
    // place.
    fs::remove_all(dir);
}

// Guards the real content: the shipped file must load without a problem and give eight rooms, both
// through ItemsData and when read directly. Adding a room to the catalogue means changing both
// counts here.
TEST(CatalogueFile, TheShippedFileHasEightRoomsWithTheirToolTables) {
    roomtest::reset_class_state();
    engine::Harness h;
    EXPECT_EQ(tidy::ItemsData::LoadProblem(), "");
    EXPECT_EQ(tidy::ItemsData::RoomsWithData(), 8);
    // Read a second time, straight from the file, to reach the tool tables and the plain room list
    // without going through ItemsData.
    const CatalogueFile cat = CatalogueFile::read(engine::Resources::root() / "data" / "catalogue.json");
    EXPECT_EQ(cat.rooms.size(), 8u);
    // Rooms 9 to 11 have tools but no items.
    EXPECT_EQ(cat.tools(11), (std::array<ToolType, 3>{ToolType::duster, ToolType::brush, ToolType::sponge}));
}

}  // namespace
