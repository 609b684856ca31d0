// The built program, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/InputScript.hpp"

#include "engine/LocalClock.hpp"
#include "engine/SettingsStore.hpp"
#include "tests/RunGame.hpp"

namespace {

namespace fs = std::filesystem;

using tidy::test::RunResult;

RunResult run(const std::string& args) { return tidy::test::run_game(args); }

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() / ("tidy-app-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string data() const { return "--data-dir " + (dir_ / "data").string(); }
    fs::path file(const std::string& name) const { return dir_ / name; }
    static nlohmann::json read_json(const fs::path& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    }
    fs::path dir_;
};

TEST_F(AppTest, HeadlessFramesExitsCleanly) {
    RunResult r = run("--headless --frames 10 --room 1 " + data());
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(AppTest, HelpListsEveryOption) {
    RunResult r = run("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* opt : {"--headless", "--frames", "--seconds", "--data-dir", "--scene", "--script", "--record",
                            "--replay", "--seed", "--log", "--dump-state", "--room", "--autoplay", "--validate",
                            "--screenshot", "--tutorial", "--fullscreen", "--window"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST_F(AppTest, BadCommandLinesEndWithOneLineAndCodeTwo) {
    for (const char* args : {"--bogus", "--frames x", "--room 9", "--room 0", "--window 10x10",
                             "--headless --scene NoSuchScene --frames 1", "--headless --script /nonexistent"}) {
        RunResult r = run(std::string(args) + " " + data());
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
        EXPECT_FALSE(r.out.empty()) << args;
    }
}

TEST_F(AppTest, ValidateAcceptsTheShippedContent) {
    RunResult r = run("--validate");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(AppTest, DumpStateAfterOneSecondOfRoomThreeKeepsOnlyItsContainers) {
    RunResult r = run("--headless --room 3 --seconds 1 " + data() + " --dump-state " + file("state.json").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto state = read_json(file("state.json"));
    std::set<std::string> containers;
    for (auto& n : state["nodes"]) {
        std::string path = n["path"];
        for (const char* layer : {"ImageBG/", "HelpImageBG/"}) {
            auto at = path.find(layer);
            if (at == std::string::npos || (at != 0 && path[at - 1] != '/')) continue;
            std::string rest = path.substr(at + std::string(layer).size());
            containers.insert(rest.substr(0, rest.find('/')));
        }
    }
    EXPECT_EQ(containers, (std::set<std::string>{"BG", "Room3"}));
}

TEST_F(AppTest, DumpStateToStandardOutputIsTheFileDumpAndNothingElse) {
    // Each run on fresh settings, so both dumps hold the same ones.
    const std::string args = "--headless --room 2 --frames 30 --dump-state ";
    ASSERT_EQ(run(args + file("state.json").string() + " --data-dir " + file("a").string()).code, 0);
    RunResult r = tidy::test::run_game(args + "- --data-dir " + file("b").string(), /*with_stderr=*/false);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(fs::exists("-")) << "written to a file named -";
    auto printed = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(printed.is_discarded()) << r.out.substr(0, 400);
    EXPECT_EQ(printed, read_json(file("state.json")));
}

TEST_F(AppTest, DumpStateHoldsTheSettingsTheNextStartReads) {
    ASSERT_EQ(run("--headless --room 1 --autoplay " + data()).code, 0);
    ASSERT_EQ(run("--headless --frames 5 " + data() + " --dump-state " + file("state.json").string()).code, 0);
    auto state = read_json(file("state.json"));
    EXPECT_EQ(state["settings"]["ints"]["LastLevel"], 2) << state["settings"].dump();
}

TEST_F(AppTest, ReplayReproducesARecordedSession) {
    // A scripted session in room 1: throw two pieces of rubbish away, tap about,
    // drop a third nowhere useful.
    std::ofstream(file("play.script")) << R"({"op":"wait","seconds":2.5}
{"op":"drag","from_node":"ImageBG/Room1/A9/Object9","to_node":"Trash","seconds":0.5}
{"op":"wait","seconds":1}
{"op":"tap","screen":[640,360]}
{"op":"drag","from_node":"ImageBG/Room1/A10/Object10","to_node":"Trash","seconds":0.4}
{"op":"wait","seconds":1}
{"op":"drag","from_node":"ImageBG/Room1/A11/Object11_A","to":[0,0],"seconds":0.3}
)";
    RunResult rec =
        run("--headless --room 1 --seed 7 --seconds 8 " + data() + " --script " + file("play.script").string() +
            " --record " + file("rec.script").string() + " --dump-state " + file("a.json").string());
    ASSERT_EQ(rec.code, 0) << rec.out;
    fs::remove_all(dir_ / "data");
    RunResult rep = run("--headless --room 1 --seed 7 --seconds 8 " + data() + " --replay " +
                        file("rec.script").string() + " --dump-state " + file("b.json").string());
    ASSERT_EQ(rep.code, 0) << rep.out;
    auto a = read_json(file("a.json")), b = read_json(file("b.json"));
    EXPECT_EQ(a["state"]["GameData"]["CompletedTasks"], 2);
    EXPECT_EQ(a["nodes"], b["nodes"]);
    EXPECT_EQ(a["state"], b["state"]);
    EXPECT_EQ(a["frame"], b["frame"]);
    EXPECT_EQ(a["hash"], b["hash"]);
}

// A session that went away (the window minimised) for two seconds: game time
// stood there, so its replay stands there too and ends two seconds behind.
TEST_F(AppTest, AReplayHoldsGameTimeWhereTheSessionWentAway) {
    auto replay = [&](bool away) {
        std::ofstream rec(file("away.rec"));
        rec << "# r\n{\"frame\":0,\"count\":60,\"dt\":0.0166666675,\"op\":\"frames\"}\n";
        if (away) rec << "{\"frame\":60,\"dt\":0.0166666675,\"op\":\"away\"}\n";
        rec << "{\"frame\":" << (away ? 61 : 60) << ",\"count\":" << (away ? 119 : 120)
            << ",\"dt\":0.0166666675,\"op\":\"frames\"}\n";
        if (away) rec << "{\"frame\":180,\"dt\":0.0166666675,\"op\":\"back\"}\n";
        rec << "{\"frame\":" << (away ? 181 : 180) << ",\"count\":" << (away ? 119 : 120)
            << ",\"dt\":0.0166666675,\"op\":\"frames\"}\n";
        rec.close();
        fs::remove_all(dir_ / "data");
        RunResult r = run("--headless --room 1 --seed 7 " + data() + " --replay " + file("away.rec").string() +
                          " --dump-state " + file("state.json").string());
        EXPECT_EQ(r.code, 0) << r.out;
        return read_json(file("state.json"));
    };
    auto stayed = replay(false), went = replay(true);
    EXPECT_EQ(stayed["frame"], went["frame"]);
    EXPECT_NEAR(stayed["time"].get<double>() - went["time"].get<double>(), 2.0, 0.05);
    EXPECT_LT(stayed["state"]["GameData"]["TimeLeft"].get<int>(), went["state"]["GameData"]["TimeLeft"].get<int>());
}

// The state hash holds the random generator too: a replay under another seed is
// told apart in every room, though most rooms draw nothing visible from it.
TEST_F(AppTest, ReplayMatchesTheStateHashInEveryRoomAndOnlyUnderItsSeed) {
    std::ofstream(file("play.script")) << R"({"op":"wait","seconds":2}
{"op":"tap","screen":[640,360]}
{"op":"drag","from":[-2,-1],"to":[3,1],"seconds":0.4}
{"op":"key","key":"Escape"}
{"op":"tap","screen":[100,650]}
)";
    // The rooms side by side, each with its own files; a room's runs in turn.
    auto one_room = [&](int room) {
        SCOPED_TRACE("room " + std::to_string(room));
        const std::string n = std::to_string(room);
        const fs::path data_dir = dir_ / ("data" + n);
        const std::string base = "--headless --room " + n + " --data-dir " + data_dir.string();
        const fs::path rec_file = file("rec" + n + ".script"), a_file = file("a" + n + ".json"),
                       b_file = file("b" + n + ".json");
        RunResult rec = run(base + " --seed 7 --script " + file("play.script").string() + " --record " +
                            rec_file.string() + " --dump-state " + a_file.string());
        ASSERT_EQ(rec.code, 0) << rec.out;
        std::map<int, std::string> hash;
        for (int seed : {7, 8}) {
            fs::remove_all(data_dir);
            RunResult rep = run(base + " --seed " + std::to_string(seed) + " --replay " + rec_file.string() +
                                " --dump-state " + b_file.string());
            ASSERT_EQ(rep.code, 0) << rep.out;
            hash[seed] = read_json(b_file)["hash"];
        }
        auto a = read_json(a_file);
        EXPECT_EQ(hash[7], a["hash"]);
        EXPECT_NE(hash[8], a["hash"]);
    };
    std::vector<std::thread> rooms;
    for (int room = 1; room <= 8; ++room) rooms.emplace_back(one_room, room);
    for (std::thread& t : rooms) t.join();
}

TEST_F(AppTest, AutoplayClearsARoomOnATabletShapedScreen) {
    RunResult r = run("--headless --autoplay --room 2 --window 1024x768 " + data());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("tasks 23/23"), std::string::npos) << r.out;
}

TEST_F(AppTest, ProgressSurvivesARelaunch) {
    // Winning room 1 by autoplay unlocks room 2 in the stored settings.
    RunResult first = run("--headless --autoplay --room 1 " + data());
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(first.out.find("autoplay: room 1 tasks 14/14"), std::string::npos) << first.out;
    auto settings = read_json(dir_ / "data" / "settings.json");
    EXPECT_EQ(settings["ints"]["LastLevel"], 2);
}

TEST_F(AppTest, WhatTheGameStoresAtEitherEndOfItsRangeTheNextStartReads) {
    // A start counter at the largest int, a clock a minute before the last moment
    // the stored form holds: neither may overflow or be written past what reads back.
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "settings.json") << R"({"version":1,"ints":{"appStartedNumber":2147483647}})";
    RunResult r = run("--headless --now 9999-12-31T23:59 --seconds 90 " + data());
    ASSERT_EQ(r.code, 0) << r.out;
    auto settings = read_json(dir_ / "data" / "settings.json");
    const int started = settings["ints"]["appStartedNumber"].get<int>();
    EXPECT_GE(started, 0);
    EXPECT_LE(started, engine::kStoredCountMax);
    ASSERT_TRUE(settings["texts"].contains("VremeQuit")) << settings.dump();
    const std::string quit = settings["texts"]["VremeQuit"].get<std::string>();
    EXPECT_TRUE(engine::LocalClock::parse(quit)) << quit;
    RunResult next = run("--headless --frames 120 " + data());
    EXPECT_EQ(next.out.find("is not a date and time"), std::string::npos) << next.out;
}

TEST_F(AppTest, SettingsReachTheDiskWhileTheGameRuns) {
    // The sound manager stores its switches at the room start; a run killed long
    // before it would quit (it would play a day) must still have written them. It
    // is killed as soon as they are there, or after 20 s.
    const fs::path settings_file = dir_ / "data" / "settings.json";
    std::vector<std::string> args = {TIDY_BINARY, "--headless", "--room", "1", "--seconds", "100000",
                                     "--data-dir", (dir_ / "data").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execv(TIDY_BINARY, argv.data());
        ::_exit(127);
    }
    auto written = [&] {
        std::ifstream in(settings_file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return text.find("\"SoundOn\"") != std::string::npos && text.find("\"MusicOn\"") != std::string::npos;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!written() && std::chrono::steady_clock::now() < until && ::waitpid(child, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended by itself";
    auto settings = read_json(settings_file);
    EXPECT_EQ(settings["ints"]["SoundOn"], 1);
    EXPECT_EQ(settings["ints"]["MusicOn"], 1);
}

TEST_F(AppTest, AWindowedRunEndsAtOnceWithEverythingSaved) {
    // A windowed run does not tear its scene down or drain the sound card at the
    // end: the settings, the recording and the log must be complete before it goes.
    RunResult r = run("--room 1 --frames 20 " + data() + " --record " + file("rec.script").string() + " --log " +
                      file("run.log").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto settings = read_json(dir_ / "data" / "settings.json");
    EXPECT_EQ(settings["ints"]["SoundOn"], 1);
    EXPECT_EQ(settings["ints"]["MusicOn"], 1);
    std::string err;
    auto rec = engine::InputScript::load(file("rec.script"), &err);
    ASSERT_TRUE(rec) << err;
    EXPECT_TRUE(rec->recorded_dt(19)) << "the last frame is in the recording";
    std::ifstream log(file("run.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("startup: first frame presented"), std::string::npos) << text.str();
}

// A job that forgets --seconds still ends: a second of game time after the last
// step of a script, with the last recorded frame of a replay.
TEST_F(AppTest, AHeadlessScriptOrReplayEndsASecondAfterItsLastStep) {
    std::ofstream(file("short.script")) << R"({"op":"wait","seconds":0.5}
{"op":"tap","screen":[640,360]}
)";
    RunResult rec = run("--headless --room 1 " + data() + " --script " + file("short.script").string() + " --record " +
                        file("rec.script").string() + " --dump-state " + file("a.json").string());
    ASSERT_EQ(rec.code, 0) << rec.out;
    // 0.5 s of waiting, the tap's two frames, then one second.
    EXPECT_NEAR(read_json(file("a.json"))["time"].get<double>(), 1.5 + 1.0 / 60, 0.02);

    RunResult rep = run("--headless --room 1 " + data() + " --replay " + file("rec.script").string() +
                        " --dump-state " + file("b.json").string());
    ASSERT_EQ(rep.code, 0) << rep.out;
    // The recording holds the whole session, its last second included.
    EXPECT_EQ(read_json(file("b.json"))["frame"], read_json(file("a.json"))["frame"]);
    EXPECT_EQ(read_json(file("b.json"))["hash"], read_json(file("a.json"))["hash"]);
}

TEST_F(AppTest, ScriptsAndRecordingsOutOfRangeAreRefusedWithTheLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* option;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"frame.rec", "# r\n{\"frame\":2147483647,\"op\":\"press\",\"screen\":[1,1]}\n", "--replay",
         "frame.rec:2: field 'frame': must be a whole number from 0 to"},
        {"huge.script", "{\"op\":\"wait\",\"seconds\":1e309}\n", "--script", "huge.script:1: not valid JSON"},
        {"deep.script", "{\"op\":\"tap\",\"screen\":" + std::string(60000, '[') + "}\n", "--script",
         "deep.script:1: not valid JSON: nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        std::ofstream(file(c.name)) << c.text;
        RunResult r = run(std::string("--headless --room 1 ") + data() + " " + c.option + " " + file(c.name).string());
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
    }
}

TEST_F(AppTest, ASettingsFileTooDeepIsSetAsideAndTheGameStarts) {
    fs::create_directories(dir_ / "data");
    const std::string bytes = "{\"version\":1,\"ints\":{\"LastLevel\":" + std::string(60000, '[') + "}}";
    std::ofstream(dir_ / "data" / "settings.json") << bytes;
    for (int start = 0; start < 2; ++start) {
        RunResult r = run("--headless --room 1 --frames 5 " + data());
        EXPECT_EQ(r.code, 0) << r.out;
    }
    std::ifstream in(dir_ / "data" / "settings.json.corrupt");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), bytes);
}

// SIGTERM, SIGINT and SIGHUP end the run as its own end would: settings flushed,
// the state written, exit code 0.
TEST_F(AppTest, QuitSignalsSaveAndExitZero) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        fs::remove_all(dir_ / "data");
        fs::remove(file("state.json"));
        std::string data_dir = (dir_ / "data").string(), state = file("state.json").string();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(TIDY_BINARY, TIDY_BINARY, "--headless", "--room", "1", "--seconds", "100000", "--data-dir",
                    data_dir.c_str(), "--dump-state", state.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The room has started once its sound switches are on the disk.
        for (int i = 0; i < 200 && !fs::exists(dir_ / "data" / "settings.json"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::exists(file("state.json")));
        EXPECT_EQ(read_json(dir_ / "data" / "settings.json")["ints"]["SoundOn"], 1);
    }
}

class AppAssetsTest : public AppTest {
protected:
    // A private copy of the content to break.
    fs::path assets() {
        fs::path a = dir_ / "assets";
        if (!fs::exists(a)) fs::copy(TIDY_ASSETS_DIR, a, fs::copy_options::recursive);
        return a;
    }
    nlohmann::json tools() { return read_json(assets() / "resources" / "tools.json"); }
    void write_tools(const nlohmann::json& j) { std::ofstream(assets() / "resources" / "tools.json") << j.dump(); }
};

TEST_F(AppAssetsTest, TheGameAndTheValidatorTakeTheirContentFromAssets) {
    RunResult ok = run("--validate --assets " + assets().string());
    EXPECT_EQ(ok.code, 0) << ok.out;
    RunResult none = run("--validate --assets " + (dir_ / "nowhere").string());
    EXPECT_EQ(none.code, 2) << none.out;
    EXPECT_NE(none.out.find("not a folder"), std::string::npos) << none.out;

    fs::remove(assets() / "scenes" / "Room.json");
    RunResult room = run("--headless --frames 2 --room 1 " + data() + " --assets " + assets().string());
    EXPECT_EQ(room.code, 2) << room.out;
    EXPECT_NE(room.out.find("Room"), std::string::npos) << room.out;
}

TEST_F(AppAssetsTest, AStartUpSceneThatCannotLoadEndsTheGameWithAReasonNotAFullSplashBarForEver) {
    fs::remove(assets() / "scenes" / "Home.json");
    RunResult validate = run("--validate --assets " + assets().string());
    EXPECT_EQ(validate.code, 1) << validate.out;
    EXPECT_NE(validate.out.find("missing scene Home"), std::string::npos) << validate.out;
    // Unbounded in time: before, the splash sat with its bar full until the timeout.
    const std::string cmd = "timeout 60 " + std::string(TIDY_BINARY) + " --headless --autoplay " + data() +
                            " --assets " + assets().string() + " >" + file("out").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(file("out"));
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << out;
    EXPECT_NE(out.find("tidy-rooms: start-up: scene Home cannot be loaded"), std::string::npos) << out;
}

TEST_F(AppAssetsTest, BrokenContentIsReportedNeverACrash) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* says;
    };
    const nlohmann::json pristine = tools();
    const std::vector<Case> cases = {
        {"a component type that is not a text",
         [](nlohmann::json& j) { j["resources"]["Prefabs/Tools/Brush"]["node"]["components"][0]["type"] = 5; },
         "Prefabs/Tools/Brush"},
        {"a prefab that holds itself",
         [](nlohmann::json& j) {
             j["resources"]["Prefabs/Tools/Brush"]["node"]["children"][0]["prefab"] = "Prefabs/Tools/Brush";
         },
         "nested deeper"},
    };
    for (const auto& c : cases) {
        nlohmann::json j = pristine;
        c.spoil(j);
        write_tools(j);
        RunResult r = run("--validate --assets " + assets().string());
        EXPECT_EQ(r.code, 1) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
    }
    // A node 20,000 deep: refused while the file is read.
    std::string deep = R"({"resources":{"Prefabs/Tools/Brush":{"node":)";
    for (int i = 0; i < 20000; ++i) deep += R"({"name":"n","children":[)";
    std::ofstream(assets() / "resources" / "tools.json") << deep;
    RunResult r = run("--validate --assets " + assets().string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("nested deeper than 64 levels"), std::string::npos) << r.out.substr(0, 2000);
    RunResult game = run("--headless --room 1 --frames 30 " + data() + " --assets " + assets().string());
    EXPECT_NE(game.code, -1) << game.out.substr(0, 2000);
}

}  // namespace
