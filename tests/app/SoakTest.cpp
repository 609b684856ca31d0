// Seeded random input across every room and scene, through the built program:
// taps, drags between items and tools, random points, unbalanced presses and
// releases, the back key, odd screen sizes and pauses. After each run the program
// has ended cleanly, the room's counts make sense, nothing is left dragged or
// moving, and the run's recording replays to the same state hash.
//
// Short here; long with `make soak SEED=N OPS=N` (TIDY_SOAK_SEED, TIDY_SOAK_OPS:
// input events in all).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/RunGame.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using tidy::test::RunResult;

RunResult run(const std::string& args) { return tidy::test::run_game(args); }

json read_json(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

struct Where {
    std::vector<std::array<float, 2>> grab;  // items and tools: world points
};

// Items and tools of the probe's state, where they stand.
Where targets(const json& state) {
    Where w;
    for (const auto& n : state["nodes"]) {
        if (!n.contains("components")) continue;
        for (const auto& c : n["components"])
            if (c["type"] == "Item" || c["type"] == "CleaningTool" || c["type"] == "Collider2D") {
                w.grab.push_back({n["position"][0].get<float>(), n["position"][1].get<float>()});
                break;
            }
    }
    return w;
}

// "world":[x,y] becomes "from":[x,y], "screen":[x,y] becomes "from_screen":[x,y].
std::string renamed(const std::string& point, const std::string& end) {
    const std::string world = "\"world\":", screen = "\"screen\":";
    if (point.compare(0, world.size(), world) == 0) return "\"" + end + "\":" + point.substr(world.size());
    return "\"" + end + "_screen\":" + point.substr(screen.size());
}

// A random script of about `events` input events; ends with a release and a pause.
std::string make_script(std::mt19937_64& rng, const Where& where, int width, int height, long events) {
    auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pair = [](double x, double y) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "[%.3f,%.3f]", x, y);
        return std::string(buf);
    };
    auto screen = [&] { return pair(real(-20, width + 20), real(-20, height + 20)); };
    auto grab = [&] {
        if (where.grab.empty()) return std::string("\"screen\":") + screen();
        const auto& p = where.grab[pick(static_cast<int>(where.grab.size()))];
        return "\"world\":" + pair(p[0] + real(-0.3, 0.3), p[1] + real(-0.3, 0.3));
    };
    std::string s = "{\"op\":\"wait\",\"seconds\":1.5}\n";
    long budget = events;
    while (budget > 0) {
        switch (pick(10)) {
            case 0:
            case 1:
                s += "{\"op\":\"tap\"," + grab() + "}\n";
                budget -= 2;
                break;
            case 2:
                s += "{\"op\":\"tap\",\"screen\":" + screen() + "}\n";
                budget -= 2;
                break;
            case 3:
            case 4: {
                // A drag between two items or tools, or onto a random point.
                std::string from = grab(), to = pick(3) ? grab() : std::string("\"screen\":") + screen();
                double secs = real(0.05, 0.8);
                s += "{\"op\":\"drag\"," + renamed(from, "from") + "," + renamed(to, "to") +
                     ",\"seconds\":" + std::to_string(secs) + "}\n";
                budget -= 2 + static_cast<long>(secs * 60);
                break;
            }
            case 5:  // presses and releases that do not pair up
                s += std::string("{\"op\":\"") + (pick(2) ? "press" : "release") + "\"," + grab() + "}\n";
                budget -= 1;
                break;
            case 6:
                s += "{\"op\":\"move\",\"screen\":" + screen() + "}\n";
                budget -= 1;
                break;
            case 7:
                s += pick(4) ? "{\"op\":\"key\",\"key\":\"Escape\"}\n" : "{\"op\":\"key_down\",\"key\":\"Escape\"}\n";
                budget -= 2;
                break;
            case 8:
                s += "{\"op\":\"wait\",\"seconds\":" + std::to_string(real(0, pick(8) ? 0.3 : 3)) + "}\n";
                break;
            default:
                s += "{\"op\":\"wait_frames\",\"frames\":" + std::to_string(pick(5)) + "}\n";
                break;
        }
    }
    // Let go of everything, then a few seconds without input.
    s += "{\"op\":\"key_up\",\"key\":\"Escape\"}\n{\"op\":\"release\",\"screen\":[1,1]}\n";
    s += "{\"op\":\"wait\",\"seconds\":4}\n";
    return s;
}

long count_events(const fs::path& recording) {
    std::ifstream in(recording);
    long n = 0;
    for (std::string line; std::getline(in, line);)
        for (const char* op : {"\"press\"", "\"move\"", "\"release\"", "\"key_down\"", "\"key_up\""})
            if (line.find(op) != std::string::npos) ++n;
    return n;
}

// What must hold once input has stopped for a while.
void check_settled(const json& state, const std::string& run_name) {
    SCOPED_TRACE(run_name);
    const json& s = state["state"];
    if (s.contains("GameData") && s.contains("RoomScene") && state["scene"] == "Room") {
        const json& g = s["GameData"];
        EXPECT_GE(g["CompletedTasks"].get<int>(), 0);
        EXPECT_LE(g["CompletedTasks"].get<int>(), g["TotalTasks"].get<int>());
        EXPECT_GE(g["TimeLeft"].get<double>(), 0);
        EXPECT_FALSE(s["RoomScene"]["bTaskAnim"].get<bool>()) << "a task animation never ended";
    }
    if (s.contains("Item")) {
        EXPECT_FALSE(s["Item"]["bCleaning"].get<bool>()) << "still cleaning";
    }
    if (s.contains("CleaningTool")) {
        EXPECT_FALSE(s["CleaningTool"]["bCleaning"].get<bool>()) << "a tool still cleans";
    }
    for (const auto& n : state["nodes"]) {
        if (!n.contains("components")) continue;
        for (const auto& c : n["components"]) {
            if (c["type"] != "Item" && c["type"] != "CleaningTool") continue;
            EXPECT_FALSE(c.value("bDrag", false)) << n["path"] << " is still dragged";
            EXPECT_FALSE(c.value("bMovingBack", false)) << n["path"] << " is still on its way back";
        }
    }
}

TEST(SoakTest, RandomInputAcrossEveryRoomAndSceneEndsCleanAndReplays) {
    const std::uint64_t seed = static_cast<std::uint64_t>(env_number("TIDY_SOAK_SEED", 1));
    const long wanted = env_number("TIDY_SOAK_OPS", 3000);
    std::mt19937_64 rng(seed);
    const fs::path dir = fs::temp_directory_path() / ("tidy-soak-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    std::vector<std::string> places;
    for (int room = 1; room <= 8; ++room) places.push_back("--room " + std::to_string(room));
    for (const char* scene : {"Splash", "Home", "Map"})
        if (fs::exists(fs::path(TIDY_ASSETS_DIR) / "scenes" / (std::string(scene) + ".json")))
            places.push_back(std::string("--scene ") + scene);
    const std::array<std::array<int, 2>, 7> sizes = {
        {{1280, 720}, {1024, 768}, {2400, 1080}, {720, 1280}, {200, 200}, {8192, 200}, {333, 4097}}};

    // Each place at least once, then until the events are spent. The runs of a
    // round go side by side, each in its own folder with its own random numbers,
    // drawn in turn from the seed before the round starts.
    const long per_run = std::max(40L, std::min(6000L, wanted / static_cast<long>(places.size())));
    struct Run {
        std::string name;
        int width = 0, height = 0;
        std::uint64_t script_seed = 0;
        long events = 0;
    };
    auto play = [&](Run& r, const fs::path& folder) {
        SCOPED_TRACE("soak seed " + std::to_string(seed) + ": " + r.name);
        fs::create_directories(folder);
        const std::string data = " --data-dir " + (folder / "data").string();
        RunResult probe =
            run("--headless " + r.name + data + " --seconds 1.5 --dump-state " + (folder / "p.json").string());
        ASSERT_EQ(probe.code, 0) << probe.out;
        std::mt19937_64 script_rng(r.script_seed);
        std::ofstream(folder / "soak.script")
            << make_script(script_rng, targets(read_json(folder / "p.json")), r.width, r.height, per_run);

        fs::remove_all(folder / "data");
        RunResult played =
            run("--headless " + r.name + data + " --script " + (folder / "soak.script").string() + " --record " +
                (folder / "rec.script").string() + " --dump-state " + (folder / "a.json").string());
        ASSERT_EQ(played.code, 0) << played.out;
        json a = read_json(folder / "a.json");
        check_settled(a, r.name);

        fs::remove_all(folder / "data");
        RunResult again = run("--headless " + r.name + data + " --replay " + (folder / "rec.script").string() +
                              " --dump-state " + (folder / "b.json").string());
        ASSERT_EQ(again.code, 0) << again.out;
        EXPECT_EQ(read_json(folder / "b.json")["hash"], a["hash"]) << "the replay went elsewhere";
        r.events = count_events(folder / "rec.script");
    };
    long events = 0;
    int runs = 0;
    while (runs < static_cast<int>(places.size()) || events < wanted) {
        // A round: every place the first time, then about as many runs as the events left need.
        const long left = wanted - events;
        const int round = runs == 0 ? static_cast<int>(places.size())
                                    : static_cast<int>(std::max(1L, (left + per_run - 1) / per_run));
        std::vector<Run> batch(static_cast<std::size_t>(round));
        for (int i = 0; i < round; ++i) {
            Run& r = batch[static_cast<std::size_t>(i)];
            const std::string& place = places[static_cast<std::size_t>(runs + i) % places.size()];
            const auto size = sizes[rng() % sizes.size()];
            r.width = size[0];
            r.height = size[1];
            r.name = place + " --window " + std::to_string(size[0]) + "x" + std::to_string(size[1]) + " --seed " +
                     std::to_string(rng() % 1000000);
            r.script_seed = rng();
        }
        std::vector<std::thread> lanes;
        for (int i = 0; i < round; ++i)
            lanes.emplace_back([&, i] {
                Run& r = batch[static_cast<std::size_t>(i)];
                play(r, dir / ("run" + std::to_string(runs + i)));
            });
        for (std::thread& t : lanes) t.join();
        if (::testing::Test::HasFailure()) {
            // The scripts of the round are kept, each under its run's number.
            for (int i = 0; i < round; ++i) {
                const fs::path script = dir / ("run" + std::to_string(runs + i)) / "soak.script";
                const fs::path kept =
                    fs::temp_directory_path() / ("tidy-soak-failed-" + std::to_string(runs + i) + ".script");
                std::error_code ec;
                fs::copy_file(script, kept, fs::copy_options::overwrite_existing, ec);
                if (!ec) ADD_FAILURE() << "script of " << batch[static_cast<std::size_t>(i)].name << " kept as " << kept;
            }
            break;
        }
        for (const Run& r : batch) events += r.events;
        runs += round;
    }
    std::printf("soak seed %llu: %d runs, %ld input events\n", static_cast<unsigned long long>(seed), runs, events);
    fs::remove_all(dir);
}

}  // namespace
