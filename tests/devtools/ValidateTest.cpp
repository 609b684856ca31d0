#include "devtools/Validate.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.hpp"
#include "tests/devtools/ContentJson.hpp"
#include "tests/room/RoomTestSupport.hpp"

namespace {

using namespace contentjson;

TEST(ValidateContent, TheRealContentIsComplete) {
    roomtest::reset_class_state();
    engine::Harness h;
    std::ostringstream out;
    EXPECT_EQ(tidy::validate_content(out), 0) << out.str();
    EXPECT_EQ(out.str(), "");
}

struct Breakage {
    const char* what;
    void (*breakIt)(engine::Harness&);
    const char* expected;
};

// One case a test, so that they run side by side: each validates everything.
const Breakage kBreakages[] = {
    {"start anchor",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         drop_child(*child(*root(scene, "ImageBG"), "Room1"), "A9");
         h.write_asset("scenes/Room.json", scene.dump());
     },
     "missing anchor ImageBG/Room1/A9"},
    {"help anchor",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         drop_child(*child(*root(scene, "HelpImageBG"), "Room2"), "E16");
         h.write_asset("scenes/Room.json", scene.dump());
     },
     "missing anchor HelpImageBG/Room2/E16"},
    {"item template",
     [](engine::Harness& h) {
         auto items = real("resources/items_room1.json");
         items["resources"].erase("Items/Room1/Object16_B");
         h.write_asset("resources/items_room1.json", items.dump());
     },
     "missing resource Items/Room1/Object16_B"},
    {"item picture",
     [](engine::Harness& h) {
         auto items = real("resources/items_room3.json");
         items["resources"]["Items/Room3/Object1"]["node"]["components"][0]["sprite"] = "art/items/room3/Nope.svg";
         h.write_asset("resources/items_room3.json", items.dump());
     },
     "missing picture art/items/room3/Nope.svg (Items/Room3/Object1)"},
    {"room picture",
     [](engine::Harness& h) {
         auto rooms = real("resources/rooms.json");
         rooms["resources"].erase("BGCompressed/Room5");
         h.write_asset("resources/rooms.json", rooms.dump());
     },
     "missing sprite resource BGCompressed/Room5"},
    {"time table",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         for (auto& c : (*root(scene, "Main Camera"))["components"])
             if (c["type"] == "RoomScene") c["timeOfLevel"] = {285, 300};
         h.write_asset("scenes/Room.json", scene.dump());
     },
     "RoomScene.timeOfLevel has 2 entries, expected 8"},
    {"tool slot",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         drop_child(*child(*root(scene, "Canvas"), "ToolTray"), "Tool02Mask");
         h.write_asset("scenes/Room.json", scene.dump());
     },
     "missing node Tool02Mask"},
    {"home scene", [](engine::Harness& h) { std::filesystem::remove(h.write_asset("scenes/Home.json", "")); },
     "missing scene Home (scenes/Home.json)"},
    {"map scene that does not load",
     [](engine::Harness& h) { h.write_asset("scenes/Map.json", R"({"nodes": [{"pos": "here"}]})"); },
     "scene Map does not load: "},
    {"home art",
     [](engine::Harness& h) {
         h.write_asset("scenes/Home.json", replaced(real_text("scenes/Home.json"), "art/ui/", "art/nope/"));
     },
     "missing picture art/nope/"},
    {"home sound",
     [](engine::Harness& h) {
         h.write_asset("scenes/Home.json",
                       replaced(real_text("scenes/Home.json"), "sounds/menu_music.ogg", "sounds/nope.ogg"));
     },
     "missing sound sounds/nope.ogg (scene Home)"},
    {"handler typo",
     [](engine::Harness& h) {
         h.write_asset("scenes/Home.json",
                       replaced(real_text("scenes/Home.json"), "\"btnPlayClick\"", "\"btnPlayClik\""));
     },
     "button handler 'btnPlayClik' is no method of a component on Main Camera"},
    {"handler renamed in the room",
     [](engine::Harness& h) {
         h.write_asset("scenes/Room.json",
                       replaced(real_text("scenes/Room.json"), "\"btnPauseClick\"", "\"btnPauseClicked\""));
     },
     "scene Room: Canvas/TopBar/BtnPause: button handler 'btnPauseClicked' is no method of a component on Main Camera"},
    {"handler renamed on the map",
     [](engine::Harness& h) {
         h.write_asset("scenes/Map.json", replaced(real_text("scenes/Map.json"), "\"btnBackYes\"", "\"BtnBackYes\""));
     },
     "button handler 'BtnBackYes' is no method of a component on Main Camera"},
    {"animation event typo",
     [](engine::Harness& h) {
         h.write_asset("anim/popup.json", replaced(real_text("anim/popup.json"), "\"MenuOpened\"", "\"MenuOpend\""));
     },
     "animation event 'MenuOpend' of anim/popup.json is no method of a component on "},
    {"message without a taker",
     [](engine::Harness& h) {
         auto scene = real("scenes/Home.json");
         auto& comps = (*root(scene, "Canvas"))["components"];
         for (auto it = comps.begin(); it != comps.end(); ++it)
             if ((*it)["type"] == "MenuManager") {
                 comps.erase(it);
                 break;
             }
         h.write_asset("scenes/Home.json", scene.dump());
     },
     "scene Home: the game sends 'ClosePopUpMenuEsc' to Canvas, which has no component with that method"},
    {"store address",
     [](engine::Harness& h) { h.write_asset("data/links.json", R"j({"rateUrlAndroid": "market://tidy"})j"); },
     "data/links.json: rateUrlAndroid: 'market://tidy' is not an http or https address"},
};

void PrintTo(const Breakage& c, std::ostream* os) { *os << c.what; }

class ValidateBreakage : public testing::TestWithParam<Breakage> {};

TEST_P(ValidateBreakage, IsReported) {
    const Breakage& c = GetParam();
    roomtest::reset_class_state();
    engine::Harness h;
    c.breakIt(h);
    std::ostringstream out;
    const int problems = tidy::validate_content(out);
    EXPECT_GE(problems, 1);
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(ValidateContent, ValidateBreakage, testing::ValuesIn(kBreakages),
                         [](const testing::TestParamInfo<Breakage>& info) { return case_name(info.param.what); });

}  // namespace
