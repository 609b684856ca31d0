// Broken content: every fault is a load error naming the file and the field, the
// scene that was playing stays, and nothing crashes.
#include <gtest/gtest.h>

#include "engine/Resources.hpp"
#include "engine/headless/Harness.hpp"
#include "tests/engine/EngineTestSupport.hpp"

using namespace engine;

namespace {

// Loads deliberately faulty scenes and prefabs through the headless harness and checks what the
// errors say and what survives. Each row pairs the full text of a scene with fragments its error
// must contain. The parameterised test loads a good empty scene, writes the row as
// scenes/Bad.json, tries to load that, and then expects the empty scene to be current still. Two
// separate tests cover a scene file that does not exist and faults in resource files, where one
// bad entry must not spoil its neighbour.
struct BadScene {
    const char* name;
    const char* text;                   // the whole scene file
    std::vector<const char*> expected;  // parts of the error, besides the file name
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadScene; failures then show the row's name instead of its raw bytes.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }

class LoadErrorTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(LoadErrorTest, NamesTheFileAndTheField) {
    const auto& c = GetParam();
    Harness h;
    // The checks after the failed load need a scene that was already playing, so without this one
    // there is nothing to compare and the test stops.
    ASSERT_TRUE(h.load_empty_scene());
    h.write_asset("scenes/Bad.json", c.text);
    EXPECT_FALSE(h.load_scene("Bad"));
    const std::string& err = h.last_error();
    EXPECT_NE(err.find("Bad.json"), std::string::npos) << err;
    // Each fragment is searched for separately, so the wording and order around them may change as
    // long as the path and the offending value both appear.
    for (const char* part : c.expected) EXPECT_NE(err.find(part), std::string::npos) << "'" << part << "' in: " << err;
    EXPECT_TRUE(h.logged(err));
    // A failed load must not be half applied: both the scene's name and its camera node have to be
    // those from before.
    EXPECT_EQ(h.engine().scenes().current_name(), "HarnessEmpty");
    EXPECT_NE(h.find("Main Camera"), nullptr);
    // Two more frames show that the scene left in place can still run after the failure.
    h.step(2);
}

// Adjacent literals join, so PROBE(R"("count": 1.5)") ends in {"type": "TestProbe", "count":
// 1.5}}]}]}. A raw string is one token, so commas inside it do not split the macro argument. The
// probe sits at nodes[0].components[0], which the expected paths rely on.
#define PROBE(fields) R"({"nodes": [{"name": "A", "components": [{"type": "TestProbe", )" fields "}]}]}"

// Paths count from zero and grow with nesting, as in nodes[0].children[0].components[0].count. The
// malformed text has its double comma on its third line, hence "Bad.json:3:". Row names become
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoadErrorTest,
    ::testing::Values(
        BadScene{
            "malformed_json", "{\n  \"nodes\": [\n    {\"name\": \"A\",,}\n  ]\n}", {"Bad.json:3:", "not valid JSON"}},
        BadScene{"empty_file", "", {"not valid JSON"}}, BadScene{"no_nodes", R"([1, 2])", {"\"nodes\""}},
        BadScene{"nodes_not_objects", R"({"nodes": [3]})", {"nodes[0]"}},
        BadScene{"unknown_type",
                 R"({"nodes": [{"components": [{"type": "NoSuchType"}]}]})",
                 {"nodes[0].components[0].type", "NoSuchType"}},
        BadScene{"component_without_type",
                 R"({"nodes": [{"components": [{"count": 1}]}]})",
                 {"nodes[0].components[0]", "\"type\""}},
        BadScene{"unknown_field", PROBE(R"("cout": 1)"), {"nodes[0].components[0].cout", "TestProbe"}},
        BadScene{"text_for_number", PROBE(R"("count": "five")"), {"nodes[0].components[0].count", "whole number"}},
        BadScene{"fraction_for_whole_number", PROBE(R"("count": 1.5)"), {"components[0].count"}},
        BadScene{"bad_vector", PROBE(R"("offset": [1, "a"])"), {"components[0].offset"}},
        BadScene{"number_for_text", PROBE(R"("label": 3)"), {"components[0].label", "text"}},
        BadScene{"bad_enabled", PROBE(R"("enabled": 1)"), {"components[0].enabled"}},
        BadScene{"reference_not_resolving",
                 PROBE(R"("target": "Nowhere/Node")"),
                 {"nodes[0].components[0].target", "Nowhere/Node"}},
        BadScene{"reference_in_array_not_resolving",
                 PROBE(R"("targets": ["A", "Missing"])"),
                 {"components[0].targets", "Missing"}},
        BadScene{"reference_not_a_path", PROBE(R"("target": 5)"), {"components[0].target", "node path"}},
        BadScene{
            "button_target_not_resolving",
            R"({"nodes": [{"components": [{"type": "Button", "on_click": [{"target": "Nope", "method": "X"}]}]}]})",
            {"components[0].on_click", "Nope"}},
        BadScene{"custom_reader_throwing",
                 R"({"nodes": [{"components": [{"type": "TestCustomReader", "raw": "x"}]}]})",
                 {"nodes[0].components[0].raw"}},
        BadScene{"unknown_node_field", R"({"nodes": [{"name": "A", "colour": 1}]})", {"nodes[0].colour"}},
        BadScene{"name_not_text", R"({"nodes": [{"name": 5}]})", {"nodes[0].name"}},
        BadScene{"bad_position", R"({"nodes": [{"pos": "here"}]})", {"nodes[0].pos"}},
        // Numbers past what content holds; casting them would be undefined.
        BadScene{"whole_number_past_int", PROBE(R"("count": 30000000000)"),
                 {"components[0].count", "from -1000000 to 1000000", "30000000000"}},
        BadScene{"whole_number_as_huge_float", PROBE(R"("count": 1e300)"), {"components[0].count", "1e+300"}},
        BadScene{"position_past_a_float", R"({"nodes": [{"pos": [1e300, 0]}]})", {"nodes[0].pos", "1e+300"}},
        BadScene{"scale_past_a_float", R"({"nodes": [{"scale": -1e39}]})", {"nodes[0].scale", "-1e+39"}},
        BadScene{"vector_part_too_large", PROBE(R"("offset": [1, -2147483649])"), {"components[0].offset"}},
        BadScene{"colour_part_past_one", R"({"nodes": [{"components": [{"type": "SpriteRenderer", "color": [1, 1, 300]}]}]})",
                 {"components[0].color", "from 0 to 1"}},
        BadScene{"bad_scale", R"({"nodes": [{"scale": [1]}]})", {"nodes[0].scale"}},
        BadScene{"unknown_layer", R"({"nodes": [{"layer": "Nope"}]})", {"nodes[0].layer", "Nope"}},
        BadScene{"survive_not_bool", R"({"nodes": [{"survive": "yes"}]})", {"nodes[0].survive"}},
        BadScene{
            "add_not_bool", R"({"nodes": [{"components": [{"type": "TestProbe", "add": 2}]}]})", {"components[0].add"}},
        BadScene{"missing_prefab", R"({"nodes": [{"prefab": "Prefabs/Nope"}]})", {"nodes[0].prefab", "Prefabs/Nope"}},
        BadScene{"children_not_array", R"({"nodes": [{"children": {}}]})", {"nodes[0].children"}},
        BadScene{
            "fault_in_a_child",
            R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestProbe", "count": true}]}]}]})",
            {"nodes[0].children[0].components[0].count"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadErrorMissingFileTest, NamesTheFile) {
    Harness h;
    ASSERT_TRUE(h.load_empty_scene());
    // Only the scene's name is passed in, yet the error must give the file name with its
    // extension.
    EXPECT_FALSE(h.load_scene("DoesNotExist"));
    EXPECT_NE(h.last_error().find("DoesNotExist.json"), std::string::npos) << h.last_error();
}

TEST(LoadErrorPrefabTest, BrokenPrefabIsReportedAndSkipped) {
    Harness h;
    // One file holds a faulty and a sound entry, to show that the fault costs only the entry it is
    // in.
    h.write_asset("resources/broken_test.json",
                  R"({"resources": {"Test/Broken": {"node": {"components": [{"type": "TestProbe", "count": "x"}]}},
                                    "Test/Fine": {"node": {"name": "Fine"}}}})");
    h.write_asset("resources/unreadable_test.json", "{ not json");
    ASSERT_TRUE(h.load_empty_scene());
    // The fault comes back as a null node, so the file and field can only be learnt from the log.
    EXPECT_EQ(Resources::instantiate("Test/Broken"), nullptr);
    EXPECT_TRUE(h.logged("broken_test.json"));
    EXPECT_TRUE(h.logged("count"));
    EXPECT_NE(Resources::instantiate("Test/Fine"), nullptr);
    bool reported = false;
    // Text that is not JSON yields no entry to instantiate, so its fault is looked for among the
    // index errors. The whole list is scanned because its order and other contents do not matter
    // here.
    for (auto& e : Resources::index_errors()) reported |= e.find("unreadable_test.json") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
