#include "devtools/LegibilityCheck.hpp"

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "devtools/Validate.hpp"
#include "engine/Resources.hpp"
#include "engine/sdl/SdlRasteriser.hpp"
#include "tests/devtools/ContentJson.hpp"
#include "tests/room/RoomTestSupport.hpp"

namespace {

constexpr float kContainer = 0.0125f;  // anchor containers: 1 world unit is 80

using namespace contentjson;

nlohmann::json& anchor(nlohmann::json& scene, const std::string& name) {
    return *child(*child(*root(scene, "ImageBG"), "Room1"), name);
}

std::string flat_svg(int w, int h, const char* fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + fill + "\"/></svg>";
}

// A line of the report that holds every one of the parts.
bool reported(const std::string& out, const std::vector<std::string>& parts) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        bool all = true;
        for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

void set_item(engine::Harness& h, const std::string& item, void (*edit)(nlohmann::json& node)) {
    auto items = real("resources/items_room1.json");
    edit(items["resources"]["Items/Room1/" + item]["node"]);
    h.write_asset("resources/items_room1.json", items.dump());
}

TEST(Legibility, TheRealRoomsPass) {
    roomtest::reset_class_state();
    engine::Harness h;
    engine::SdlRasteriser pictures;
    std::ostringstream out;
    tidy::LegibilityReport rep;
    EXPECT_EQ(tidy::check_legibility(out, pictures, &rep), 0) << out.str();
    ASSERT_EQ(rep.rooms.size(), 8u);
    for (const auto& r : rep.rooms) {
        SCOPED_TRACE(r.room);
        EXPECT_GE(r.smallest_target, tidy::kMinTouchSize);
        EXPECT_GE(r.lowest_dirt, tidy::kDirtContrast);
    }
    EXPECT_GE(rep.lowest_text, tidy::kTextContrast) << rep.lowest_text_node;
    // The validator runs the same check once the names resolve.
    std::ostringstream all;
    EXPECT_EQ(tidy::validate_content(all, &pictures), 0) << all.str();
}

struct BrokenRoom {
    const char* what;
    void (*breakIt)(engine::Harness&);
    std::vector<std::string> expected;
};

// One case a test, so that they run side by side: each checks all the rooms.
const BrokenRoom kBrokenRooms[] = {
    {"pale timer digits",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         auto& t = *child(*child(*child(*root(scene, "Canvas"), "TopBar"), "Timer"), "TimerText");
         (*component(t, "Text"))["color"] = "#ffffff";
         h.write_asset("scenes/Room.json", scene.dump());
     },
     {"Canvas/TopBar/Timer/TimerText", "text contrast", "(#ffffff)"}},
    {"a blink state that fades out",
     [](engine::Harness& h) {
         auto anim = real("anim/timer.json");
         for (auto& tr : anim["states"]["Blink"]["clip"]["tracks"])
             if (tr["property"] == "color") tr["keys"][1][1] = {1.0, 0.85, 0.85, 1.0};
         h.write_asset("anim/timer.json", anim.dump());
     },
     {"Canvas/TopBar/Timer/TimerText", "text contrast", "(#ffd9d9)"}},
    {"a pale pop-up label",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         auto& p = *child(*child(*root(scene, "Canvas"), "PopUps"), "PopUpPause");
         (*component(*child(p, "Title"), "Text"))["color"] = "#fff8e8";
         h.write_asset("scenes/Room.json", scene.dump());
     },
     {"PopUps/PopUpPause/Title", "text contrast"}},
    {"dirt the colour of the floor",
     [](engine::Harness& h) {
         h.write_asset("art/test/grey_room.svg", flat_svg(2000, 1000, "#808080"));
         h.write_asset("art/test/grey_item.svg", flat_svg(160, 120, "#808080"));
         auto rooms = real("resources/rooms.json");
         rooms["resources"]["BGCompressed/Room1"]["sprite"] = "art/test/grey_room.svg";
         h.write_asset("resources/rooms.json", rooms.dump());
         set_item(h, "Object3", [](nlohmann::json& n) {
             (*component(n, "SpriteRenderer"))["sprite"] = "art/test/grey_item.svg";
         });
     },
     {"room 1: Object3 (dirt)", "contrast 1.00:1 against what it lies on"}},
    {"a touch area too small for a finger",
     [](engine::Harness& h) {
         set_item(h, "Object3", [](nlohmann::json& n) { (*component(n, "Collider2D"))["size"] = {0.05, 0.05}; });
     },
     {"room 1 at 4:3", "Object3: touch area", "under 0.67"}},
    {"two touch areas on top of each other",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         anchor(scene, "A4")["pos"] = anchor(scene, "A3")["pos"];
         h.write_asset("scenes/Room.json", scene.dump());
     },
     {"room 1 at 21:9", "Object3", "Object4", "touch areas overlap by"}},
    {"two small things closer than a finger",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         auto& a3 = anchor(scene, "A3")["pos"];
         anchor(scene, "A4")["pos"] = {a3[0].get<float>() + 0.4f / kContainer, a3[1]};
         h.write_asset("scenes/Room.json", scene.dump());
         auto items = real("resources/items_room1.json");
         for (const char* n : {"Object3", "Object4"})
             (*component(items["resources"][std::string("Items/Room1/") + n]["node"], "Collider2D"))["size"] = {
                 0.3, 0.3};
         h.write_asset("resources/items_room1.json", items.dump());
     },
     {"room 1 at 16:9", "Object3", "Object4", "closer than a finger (0.67)"}},
    {"a thing outside the room",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         anchor(scene, "A3")["pos"] = {11.6f / kContainer, 0};  // past the widest view
         h.write_asset("scenes/Room.json", scene.dump());
     },
     {"room 1 at 21:9", "Object3: touch area reaches outside the visible room"}},
    {"a thing under the timer",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         anchor(scene, "A3")["pos"] = {0, 4.4f / kContainer};
         h.write_asset("scenes/Room.json", scene.dump());
     },
     {"room 1 at 16:9", "Object3: lies under Canvas/TopBar/Timer"}},
    {"a thing under the tool tray",
     [](engine::Harness& h) {
         auto scene = real("scenes/Room.json");
         anchor(scene, "A3")["pos"] = {-6.6f / kContainer, -4.1f / kContainer};
         h.write_asset("scenes/Room.json", scene.dump());
     },
     {"room 1 at 16:9", "Object3: lies under Canvas/ToolTray/Tool02Mask"}},
};

void PrintTo(const BrokenRoom& c, std::ostream* os) { *os << c.what; }

class LegibilityFails : public testing::TestWithParam<BrokenRoom> {};

TEST_P(LegibilityFails, OnARoomThatBreaksTheCheck) {
    const BrokenRoom& c = GetParam();
    engine::SdlRasteriser pictures;
    roomtest::reset_class_state();
    engine::Harness h;
    c.breakIt(h);
    std::ostringstream out;
    EXPECT_GE(tidy::check_legibility(out, pictures), 1);
    EXPECT_TRUE(reported(out.str(), c.expected)) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Legibility, LegibilityFails, testing::ValuesIn(kBrokenRooms),
                         [](const testing::TestParamInfo<BrokenRoom>& info) { return case_name(info.param.what); });

}  // namespace
