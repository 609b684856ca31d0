#include "devtools/Validate.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.hpp"
#include "tests/room/RoomTestSupport.hpp"

namespace {

nlohmann::json real(const std::string& rel) {
    return engine::read_json_file(std::filesystem::path(TIDY_ASSETS_DIR) / rel);
}

nlohmann::json* child(nlohmann::json& node, const std::string& name) {
    for (auto& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

nlohmann::json* root(nlohmann::json& scene, const std::string& name) {
    for (auto& n : scene["nodes"])
        if (n.value("name", "") == name) return &n;
    return nullptr;
}

void drop_child(nlohmann::json& node, const std::string& name) {
    auto& kids = node["children"];
    for (auto it = kids.begin(); it != kids.end(); ++it)
        if (it->value("name", "") == name) {
            kids.erase(it);
            return;
        }
}

TEST(ValidateContent, TheRealContentIsComplete) {
    roomtest::reset_class_state();
    engine::Harness h;
    std::ostringstream out;
    EXPECT_EQ(tidy::validate_content(out), 0) << out.str();
    EXPECT_EQ(out.str(), "");
}

TEST(ValidateContent, ReportsEachBreakage) {
    struct Case {
        const char* what;
        void (*breakIt)(engine::Harness&);
        const char* expected;
    };
    const Case cases[] = {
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
        {"store address",
         [](engine::Harness& h) { h.write_asset("data/links.json", R"j({"rateUrlAndroid": "market://tidy"})j"); },
         "data/links.json: rateUrlAndroid: 'market://tidy' is not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roomtest::reset_class_state();
        engine::Harness h;
        c.breakIt(h);
        std::ostringstream out;
        const int problems = tidy::validate_content(out);
        EXPECT_GE(problems, 1);
        EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    }
}

}  // namespace
