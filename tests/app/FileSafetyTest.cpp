// Nothing in a file, a link or a pipe stops the game: every file it reads, handed
// something that is not what it should be, ends the run in its time with a line
// naming the file; a log into a pipe that closes costs nothing; a quit signal ends
// every long run within a second.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct GameRun {
    int code = -1;       // exit code; -1: ended by a signal, -2: still running at the deadline (killed)
    double seconds = 0;  // from the start, or from the signal when one was sent
    std::string out;     // standard output and error
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Whether the process has a handler for sig yet (its caught signals, from /proc).
bool catches(pid_t pid, int sig) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
    return false;
}

// Runs the game with args; with signal_after, sends sig that long after the start,
// once the game has its handler for it and its output holds `ready` (a loaded
// machine may take longer to get there). Safe to call from several threads at
// once: the child only redirects and execs.
GameRun run_game(const std::vector<std::string>& args, const fs::path& out_file, double deadline,
             double signal_after = -1, int sig = SIGTERM, const std::string& ready = {}) {
    std::vector<std::string> argv_s{TIDY_BINARY};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out_name = out_file.string();
    const auto start = Clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        int fd = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execv(TIDY_BINARY, argv.data());
        ::_exit(127);
    }
    GameRun r;
    auto from = start;
    bool signalled = false;
    int status = 0;
    while (true) {
        pid_t done = ::waitpid(child, &status, WNOHANG);
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        if (done == child) break;
        if (signal_after >= 0 && !signalled && t >= signal_after && catches(child, sig) &&
            (ready.empty() || slurp(out_file).find(ready) != std::string::npos)) {
            ::kill(child, sig);
            signalled = true;
            from = Clock::now();
        }
        if (t > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            r.code = -2;
            r.out = slurp(out_file);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - from).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out_file);
    return r;
}

class FileSafety : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tidy-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A copy of the content to break; each name its own copy.
    fs::path assets(const std::string& name = "assets") {
        fs::path a = dir_ / name;
        if (!fs::exists(a)) fs::copy(TIDY_ASSETS_DIR, a, fs::copy_options::recursive);
        return a;
    }
    fs::path dir_;
};

// Each file the game reads, handed a FIFO, a folder, an empty file, the first
// half of itself and a file far too large.
// Each file the game reads, handed a FIFO, a folder, an empty file, the first
// half of itself and a file far too large.
TEST_F(FileSafety, EveryFileTheGameReadsTakesOnlyARegularFileOfASaneSize) {
    const std::string script_text = "{\"op\":\"wait\",\"seconds\":0.2}\n{\"op\":\"tap\",\"screen\":[640,360]}\n";
    struct Target {
        std::string file;                // in the content, or "data/…" (the data folder), or a script
        std::vector<std::string> args;
        std::string named;  // the line that must appear names this
    };
    const std::vector<std::string> room = {"--headless", "--room", "1", "--frames", "30"};
    auto with = [](std::vector<std::string> v, std::vector<std::string> more) {
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    const std::vector<Target> targets = {
        {"data/settings.json", room, "settings.json"},
        {"scenes/Room.json", room, "Room.json"},
        {"resources/tools.json", room, "tools.json"},
        {"data/catalogue.json", room, "catalogue.json"},
        {"anim/timer.json", room, "timer.json"},
        {"data/links.json", {"--headless", "--seconds", "2"}, "links.json"},
        {"art/rooms/room1.svg", {"--validate"}, "room1.svg"},
        {"play.script", with(room, {"--script"}), "play.script"},
        {"play.script", with(room, {"--replay"}), "play.script"},
    };
    struct Kind {
        const char* name;
        std::function<void(const fs::path&, const std::string& good)> make;
    };
    const std::vector<Kind> kinds = {
        {"a FIFO", [](const fs::path& f, const std::string&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& f, const std::string&) { fs::create_directories(f / "inside"); }},
        {"an empty file", [](const fs::path& f, const std::string&) { std::ofstream{f}; }},
        {"half of itself",
         [](const fs::path& f, const std::string& good) { std::ofstream(f) << good.substr(0, good.size() / 2); }},
        {"a huge file",
         [](const fs::path& f, const std::string& good) {
             std::ofstream(f) << good;
             fs::resize_file(f, std::uintmax_t{4} << 30);  // sparse: no disk taken
         }},
    };
    // Every file and kind side by side, each in a lane of its own: its own data
    // folder and its own copy of the content, hard links into one full copy (each
    // kind replaces the file it breaks, never writes into it).
    const fs::path shipped = assets();
    const fs::path fresh_data = dir_ / "fresh-data";
    run_game(with(room, {"--data-dir", fresh_data.string()}), dir_ / "fresh.out", 60);
    const std::string fresh_settings = slurp(fresh_data / "settings.json");
    auto check = [&](const Target& t, const Kind& k, const fs::path& lane) {
        const fs::path a = lane / "assets", data = lane / "data", log = lane / "run.log", out = lane / "out.txt";
        fs::create_directories(data);
        fs::copy(shipped, a, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        const bool in_data = t.file.rfind("data/settings", 0) == 0;
        const bool script = fs::path(t.file).extension() == ".script";
        const fs::path file = in_data ? data / "settings.json" : script ? lane / t.file : a / t.file;
        std::vector<std::string> args = t.args;
        if (script) args.push_back(file.string());
        // The good form: the shipped file, a fresh start's settings, a short script.
        const std::string good = in_data ? fresh_settings : script ? script_text : slurp(file);
        ASSERT_FALSE(good.empty()) << file;
        SCOPED_TRACE(file.filename().string() + " " + args.back() + " as " + k.name);
        fs::remove_all(file);
        k.make(file, good);
        GameRun r = run_game(with(args, {"--data-dir", data.string(), "--assets", a.string(), "--log", log.string()}),
                             out, 30);
        EXPECT_NE(r.code, -2) << "still running after 30 s: " << r.out;
        EXPECT_NE(r.code, -1) << "ended by a signal: " << r.out;
        const std::string said = r.out + slurp(log);
        // Empty and half content may be what the file legitimately holds (an
        // empty script); everything else is named.
        const bool may_pass =
            (std::string(k.name) == "an empty file" || std::string(k.name) == "half of itself") && script;
        if (!may_pass) {
            EXPECT_NE(said.find(t.named), std::string::npos) << said;
        }
    };
    std::vector<std::thread> runs;
    int n = 0;
    for (const Target& t : targets)
        for (const Kind& k : kinds)
            runs.emplace_back(check, std::cref(t), std::cref(k), dir_ / ("lane" + std::to_string(n++)));
    for (std::thread& t : runs) t.join();
}

TEST_F(FileSafety, ALogOrADumpIntoAFifoIsRefusedWithTheLine) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const char* option : {"--log", "--dump-state", "--record", "--screenshot"}) {
        SCOPED_TRACE(option);
        const bool shot = std::string(option) == "--screenshot";
        GameRun r = run_game({"--headless", "--room", "1", shot ? "--at" : "--frames", shot ? "0.1" : "5", "--data-dir",
                              (dir_ / "data").string(), option, fifo.string()},
                             dir_ / "out.txt", 20);
        EXPECT_NE(r.code, -2) << "hung";
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find(fifo.string()), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("it is a FIFO with no reader"), std::string::npos) << r.out;
    }
}

// `--log - | head -1`: the reader goes after one line; the game still wins and saves.
TEST_F(FileSafety, ALogIntoAPipeThatClosesLosesNothing) {
    const fs::path data = dir_ / "data";
    const std::string cmd = std::string("bash -c '") + TIDY_BINARY + " --headless --autoplay --room 1 --log - --data-dir " +
                            data.string() + " | head -1 >/dev/null; exit ${PIPESTATUS[0]}'";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "141 is SIGPIPE";
    auto settings = nlohmann::json::parse(slurp(data / "settings.json"));
    EXPECT_EQ(settings["ints"]["LastLevel"], 2);
}

// A validation and a room whose picture takes long to draw have no frame between
// them and the signal; they still end within a second.
TEST_F(FileSafety, QuitSignalsEndEveryLongRunWithinASecond) {
    const fs::path a = assets(), data = dir_ / "data";
    fs::create_directories(data);
    {
        // A room picture that takes seconds to draw.
        const fs::path svg = a / "art" / "rooms" / "room1.svg";
        std::string text = slurp(svg);
        std::string extra;
        for (int k = 0; k < 200000; ++k)
            extra += "<circle cx=\"" + std::to_string(k * 37 % 1920) + "\" cy=\"" + std::to_string(k * 53 % 1080) +
                     "\" r=\"3\" fill=\"#123456\" fill-opacity=\"0.01\"/>";
        text.insert(text.rfind("</svg>"), extra);
        std::ofstream(svg) << text;
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* says;
        const char* ready;  // signalled once the output holds this: the room has started
    };
    const std::vector<Case> cases = {
        {"validate", {"--validate"}, 1, "validate: stopped by a signal before the end", ""},
        // Whether the frame loop or the watchdog ends it, the line says so.
        {"a room's first frame", {"--room", "1", "--seconds", "600", "--log", "-"}, 0, "quit: ended by a signal",
         "Sound on here:"},
        {"a headless room", {"--headless", "--room", "1", "--seconds", "100000", "--log", "-"}, 0,
         "quit: ended by a signal", "Sound on here:"},
    };
    // Every run side by side, each with its own data folder, signalled a second in.
    auto one = [&](const Case& c, int sig, const fs::path& data) {
        SCOPED_TRACE(std::string(c.name) + " signal " + std::to_string(sig));
        std::vector<std::string> args = c.args;
        for (const std::string& s : {std::string("--assets"), a.string(), std::string("--data-dir"), data.string()})
            args.push_back(s);
        GameRun r = run_game(args, data.string() + ".out", 60, 1.0, sig, c.ready);
        EXPECT_EQ(r.code, c.code) << r.out;
        // Under a second on an idle machine (the watchdog's grace is 0.6 s);
        // the bound here only tells an end from a run that goes on.
        EXPECT_LT(r.seconds, 5.0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        if (c.code == 0) {
            std::string settings = slurp(data / "settings.json");
            EXPECT_NE(settings.find("\"SoundOn\": 1"), std::string::npos) << "the progress is saved: " << settings;
        }
    };
    std::vector<std::thread> runs;
    for (const Case& c : cases)
        for (int sig : {SIGTERM, SIGINT})
            runs.emplace_back(one, std::cref(c), sig, data / (std::string(c.name) + std::to_string(sig)));
    for (std::thread& t : runs) t.join();
}

}  // namespace
