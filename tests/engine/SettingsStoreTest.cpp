/*
 * These tests run the settings store against a real folder on disk: values are set and flushed,
 * then read back through another store or straight from the file's bytes. Every test starts with
 * an empty folder and a cleared log, so log lines can be counted from zero. The constructor does
 * the reading, sets aside a file it cannot use and takes ownership of the folder, so prepared
 * files must be in place before a store is built. Inner scopes matter for the same reason: they
 * end one store's ownership before the next store opens.
 */
#include "engine/SettingsStore.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.hpp"

namespace fs = std::filesystem;
using engine::Log;
using engine::SettingsStore;

namespace {

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, the same
// as an empty file, so a test that must tell them apart asks fs::exists first.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes on return, so the bytes are written out
// before a store opens the path; the parent folder must already exist.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Counts lines, not occurrences: a line holding the needle twice adds one.
int count_lines_with(const std::string& needle) {
    int n = 0;
    for (const auto& l : Log::lines())
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // The process id keeps runs that go on side by side apart, and the removal clears what an
    // earlier process with the same id may have left. The settings file itself is not created, so
    // a test starts from the missing-file state unless it writes one.
    void SetUp() override {
        // A case of a table is named "Test/3": one folder per case, not a folder left behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "settings.json";
        Log::clear();
    }
    // Runs even when an ASSERT ends the test early. The installed store may have been a local of
    // the test body, already destroyed by now, so the global pointer is reset first. The
    // error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        SettingsStore::install(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Appends to the file name itself, where operator/ would add a path component: ".tmp" gives
    // settings.json.tmp beside the settings file.
    fs::path with(const std::string& suffix) const {
        fs::path p = file_;
        p += suffix;
        return p;
    }
    fs::path dir_, file_;
};

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndReload) {
    {
        SettingsStore s(file_);
        s.set_int("LastLevel", 5);
        s.set_int("min", INT_MIN);
        s.set_int("max", INT_MAX);
        s.set_string("VremeQuit", "2026-12-23 17:05:00");
        // The quote, newline, tab and backslash need escaping in JSON, while the two-byte UTF-8
        // letters must come back unchanged.
        s.set_string("quote", "say \"hi\"\n\tback\\slash, \xC3\xA9t\xC3\xA9");
        s.set_string("empty", "");
        EXPECT_TRUE(s.dirty());
        ASSERT_TRUE(s.flush());
        EXPECT_FALSE(s.dirty());
    }
    SettingsStore s(file_);
    EXPECT_EQ(s.get_int("LastLevel"), 5);
    EXPECT_EQ(s.get_int("min"), INT_MIN);
    EXPECT_EQ(s.get_int("max"), INT_MAX);
    EXPECT_EQ(s.get_string("VremeQuit"), "2026-12-23 17:05:00");
    EXPECT_EQ(s.get_string("quote"), "say \"hi\"\n\tback\\slash, \xC3\xA9t\xC3\xA9");
    // Asked with has_key because get_string gives "" for a missing key too, which would hide a
    // lost empty value.
    EXPECT_TRUE(s.has_key("empty"));
    EXPECT_FALSE(s.dirty());
    EXPECT_FALSE(fs::exists(with(".tmp")));

    // Parsed without the store, so the layout on disk is pinned as well: a matching mistake in
    // writing and reading would still pass the checks above.
    auto doc = nlohmann::json::parse(slurp(file_));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["ints"]["LastLevel"], 5);
    EXPECT_EQ(doc["texts"]["VremeQuit"], "2026-12-23 17:05:00");
}

// A missing file is a normal first start: nothing is logged, nothing needs saving, and reading
// defaults does not create the file.
TEST_F(SettingsStoreTest, MissingFileGivesDefaultsSilently) {
    SettingsStore s(file_);
    EXPECT_FALSE(s.has_key("LastLevel"));
    EXPECT_EQ(s.get_int("LastLevel", 1), 1);
    EXPECT_EQ(s.get_int("LastLevel"), 0);
    EXPECT_EQ(s.get_string("VremeQuit", "never"), "never");
    EXPECT_EQ(s.get_string("VremeQuit"), "");
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(Log::lines().empty());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeletedAfterReload) {
    {
        SettingsStore s(file_);
        s.set_int("a", 1);
        s.set_int("b", 2);
        s.set_string("c", "three");
        ASSERT_TRUE(s.flush());
        // The keys are already on disk at this point, so the second flush has to take them out of
        // the file, not merely out of memory.
        s.delete_key("a");
        s.delete_key("c");
        s.delete_key("never-there");
        EXPECT_FALSE(s.has_key("a"));
        EXPECT_FALSE(s.has_key("c"));
        EXPECT_EQ(s.get_int("a", 7), 7);
        ASSERT_TRUE(s.flush());
    }
    {
        SettingsStore s(file_);
        EXPECT_FALSE(s.has_key("a"));
        EXPECT_TRUE(s.has_key("b"));
        EXPECT_FALSE(s.has_key("c"));
        s.delete_all();
        ASSERT_TRUE(s.flush());
    }
    SettingsStore s(file_);
    EXPECT_FALSE(s.has_key("b"));
}

// Both kinds share one set of names, so the later set replaces the earlier value: after the int is
// stored, the text lookup falls back to its default.
TEST_F(SettingsStoreTest, AKeyHoldsOneKindAtATime) {
    SettingsStore s(file_);
    s.set_string("k", "text");
    s.set_int("k", 3);
    EXPECT_EQ(s.get_string("k", "none"), "none");
    EXPECT_EQ(s.get_int("k"), 3);
    s.delete_key("k");
    EXPECT_FALSE(s.has_key("k"));
}

TEST_F(SettingsStoreTest, FlushCreatesMissingFolders) {
    fs::path deep = dir_ / "a" / "b" / "settings.json";
    SettingsStore s(deep);
    s.set_int("x", 1);
    ASSERT_TRUE(s.flush());
    // The first store is still alive, so this temporary one does not own the folder; it can still
    // read what was flushed.
    EXPECT_EQ(SettingsStore(deep).get_int("x"), 1);
}

TEST_F(SettingsStoreTest, StaleTempFileFromAnInterruptedFlushIsIgnoredAndRemoved) {
    {
        SettingsStore s(file_);
        s.set_int("LastLevel", 3);
        ASSERT_TRUE(s.flush());
    }
    // Cut off in the middle of a value, so a store that took this for the settings would lose
    // LastLevel. The leftover must also not count as damage: no copy is kept and nothing is
    // logged.
    spit(with(".tmp"), "{\"version\":1,\"ints\":{\"LastLevel\":");
    SettingsStore s(file_);
    EXPECT_EQ(s.get_int("LastLevel"), 3);
    EXPECT_FALSE(fs::exists(with(".tmp")));
    EXPECT_FALSE(fs::exists(with(".corrupt")));
    EXPECT_TRUE(Log::lines().empty());
}

// Root ignores permission bits, so failures are forced by shape: a parent that is a
// regular file, or a folder sitting where the temporary file must go.
TEST_F(SettingsStoreTest, FailedFlushIntoAnImpossiblePathKeepsValuesAndSaysWhy) {
    spit(dir_ / "not-a-folder", "x");
    fs::path file = dir_ / "not-a-folder" / "settings.json";
    SettingsStore s(file);
    s.set_int("LastLevel", 4);
    EXPECT_FALSE(s.flush());
    // A failed flush must leave the store dirty, or the values would look saved and never be tried
    // again.
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(s.get_int("LastLevel"), 4);
    // The count covers the constructor too: opening under this path says nothing, and only the
    // flush reports.
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find(file.string()), std::string::npos) << Log::lines()[0];
}

TEST_F(SettingsStoreTest, FailedFlushLeavesTheOldFileAndALaterFlushSavesTheValues) {
    {
        SettingsStore s(file_);
        s.set_int("LastLevel", 2);
        ASSERT_TRUE(s.flush());
    }
    const std::string old_bytes = slurp(file_);

    SettingsStore s(file_);
    s.set_int("LastLevel", 6);
    s.set_string("VremeQuit", "later");
    const std::string tmp = ".tmp." + std::to_string(::getpid());
    // The folder takes the name the flush needs for its temporary file, which carries the process
    // id. The child inside keeps it from being removed as an empty folder would be.
    fs::create_directories(with(tmp) / "blocker");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(slurp(file_), old_bytes);
    EXPECT_EQ(s.get_int("LastLevel"), 6);
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(count_lines_with(file_.string()), 1);

    fs::remove_all(with(tmp));
    // No value is set again before this retry, so it saves only what the failed flush kept in
    // memory.
    ASSERT_TRUE(s.flush());
    SettingsStore again(file_);
    EXPECT_EQ(again.get_int("LastLevel"), 6);
    EXPECT_EQ(again.get_string("VremeQuit"), "later");
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8StillFlushes) {
    SettingsStore s(file_);
    s.set_int("LastLevel", 8);
    // The bytes FF and FE never occur in UTF-8, and nlohmann's dump throws on such text by
    // default, so one bad string could stop all values from being saved. Only the neighbouring int
    // is checked; what the bad text turns into is left open.
    s.set_string("bad", std::string("a\xFF\xFE", 3));
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(file_).get_int("LastLevel"), 8);
}

// The name becomes the test's suffix, so it must keep to characters GoogleTest accepts there.
struct CorruptCase {
    const char* name;
    std::string bytes;
};

class SettingsStoreCorruptTest : public SettingsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SettingsStoreCorruptTest, UnreadableFileIsSetAsideKeptAndReportedOnce) {
    const std::string bytes = GetParam().bytes;
    spit(file_, bytes);

    SettingsStore s(file_);
    EXPECT_FALSE(s.has_key("LastLevel"));
    EXPECT_EQ(s.get_int("LastLevel", 1), 1);
    // The unusable file is moved, not copied. Where only a single member is bad, the original
    // stays in place and a copy is made instead.
    EXPECT_FALSE(fs::exists(file_));
    // Needed for the Empty case, where a missing copy would also read as "" and match.
    ASSERT_TRUE(fs::exists(with(".corrupt")));
    EXPECT_EQ(slurp(with(".corrupt")), bytes);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find(file_.string()), std::string::npos) << Log::lines()[0];
    EXPECT_NE(Log::lines()[0].find("set aside"), std::string::npos) << Log::lines()[0];

    // Fresh values go to a new file; the set-aside one is not touched.
    s.set_int("LastLevel", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(slurp(with(".corrupt")), bytes);
    EXPECT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(SettingsStore(file_).get_int("LastLevel"), 2);
}

// Some shapes fail to parse, others are valid JSON of the wrong form. 1e309 lies beyond the
// largest double, about 1.8e308. The deeply nested cases close every bracket, so it is their depth
// that is refused: once in a member the store does not know, and once inside ints, whose values it
// checks.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SettingsStoreCorruptTest,
    ::testing::Values(CorruptCase{"Garbage", "\x01\x02 not json at all"}, CorruptCase{"Empty", ""},
                      CorruptCase{"Truncated", "{\"version\":1,\"ints\":{\"LastLevel\":3,\"TUT"},
                      CorruptCase{"NotAnObject", "[1,2,3]"},
                      CorruptCase{"IntsNotAnObject", "{\"version\":1,\"ints\":[1]}"},
                      CorruptCase{"UnknownVersion", "{\"version\":2,\"ints\":{}}"},
                      CorruptCase{"NumberTooLargeForADouble", "{\"version\":1,\"ints\":{\"LastLevel\":1e309}}"},
                      CorruptCase{"NestedTooDeep", "{\"version\":1,\"later\":" + std::string(60000, '[') +
                                                       std::string(60000, ']') + "}"},
                      CorruptCase{"TooDeepInACheckedField",
                                  "{\"version\":1,\"ints\":{\"LastLevel\":" + std::string(10000, '[') +
                                      std::string(10000, ']') + "}}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, OneMemberOfTheWrongKindIsLeftOutAndEveryOtherValueKept) {
    struct Case {
        const char* name;
        std::string bad;  // the odd member, as written in the file
        const char* logged;
    };
    // 3.0 is refused although it is whole, 4294967296 is 2^32, and -2147483649 is one below
    // INT_MIN. The fragments for ints leave that object open, and the text joined on below adds
    // LastLevel and closes it.
    const Case cases[] = {
        {"IntIsFraction", "\"ints\":{\"coins\":3.0", "ints 'coins' is not a 32-bit integer: 3.0"},
        {"IntTooLarge", "\"ints\":{\"coins\":4294967296", "ints 'coins' is not a 32-bit integer"},
        {"IntTooSmall", "\"ints\":{\"coins\":-2147483649", "ints 'coins' is not a 32-bit integer"},
        {"IntIsText", "\"ints\":{\"coins\":\"3\"", "ints 'coins' is not a 32-bit integer"},
        {"IntIsNull", "\"ints\":{\"coins\":null", "ints 'coins' is not a 32-bit integer"},
        {"TextIsNumber", "\"ints\":{\"a\":0,\"texts\":{\"coins\":12", "texts 'coins' is not a text: 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not once per row, so the log and the folder are
        // reset here; an old .corrupt file would shift the name of the next copy.
        Log::clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Good members on either side of the bad one.
        std::string bytes = "{\"version\":1,\"texts\":{\"VremeQuit\":\"2026-05-14T09:30:00\"}," + c.bad +
                            ",\"LastLevel\":5},\"later\":[1]}";
        // The shared ending closes an ints object, so a bad member inside texts needs the whole
        // file spelled out.
        if (std::string(c.name) == "TextIsNumber")
            bytes = "{\"version\":1,\"ints\":{\"LastLevel\":5},\"texts\":{\"coins\":12,\"VremeQuit\":"
                    "\"2026-05-14T09:30:00\"},\"later\":[1]}";
        spit(file_, bytes);
        {
            SettingsStore s(file_);
            EXPECT_EQ(s.get_int("LastLevel"), 5);
            EXPECT_EQ(s.get_string("VremeQuit"), "2026-05-14T09:30:00");
            EXPECT_FALSE(s.has_key("coins"));
            EXPECT_TRUE(Log::contains(c.logged)) << (Log::lines().empty() ? "" : Log::lines()[0]);
            EXPECT_EQ(slurp(with(".corrupt")), bytes);  // the whole file, byte for byte
            EXPECT_EQ(slurp(file_), bytes);             // until the next save
            // Nothing was set since opening, yet this flush has to rewrite the file without the
            // bad member, or the next store would report it again.
            ASSERT_TRUE(s.flush());
        }
        Log::clear();
        SettingsStore again(file_);  // the rewritten file reads whole: no second copy
        EXPECT_EQ(again.get_int("LastLevel"), 5);
        // Members the store does not know are kept in others; version, ints and texts are not
        // among them.
        EXPECT_EQ(again.values().others, nlohmann::json::parse("{\"later\":[1]}"));
        EXPECT_TRUE(Log::lines().empty());
        // The first opening already made .corrupt, so a second copy would have taken this name.
        EXPECT_FALSE(fs::exists(with(".corrupt.1")));
    }
}

// With .corrupt and .corrupt.1 taken, the next free name is .corrupt.2, and the log must give the
// name really used.
TEST_F(SettingsStoreTest, EarlierSetAsideFilesAreNeverOverwritten) {
    spit(with(".corrupt"), "first");
    spit(with(".corrupt.1"), "second");
    spit(file_, "third");
    SettingsStore s(file_);
    EXPECT_EQ(slurp(with(".corrupt")), "first");
    EXPECT_EQ(slurp(with(".corrupt.1")), "second");
    EXPECT_EQ(slurp(with(".corrupt.2")), "third");
    EXPECT_NE(Log::lines().at(0).find(with(".corrupt.2").string()), std::string::npos);
}

// Opening a FIFO or a device for reading would block or never end.
TEST_F(SettingsStoreTest, AFileThatIsNotARegularFileIsSetAsideAsItIs) {
    struct Case {
        const char* name;
        // Puts the odd object at the settings path before the store opens; kept_as is the type it
        // must still have after being set aside.
        std::function<void(const fs::path&)> make;
        fs::file_type kept_as;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, fs::file_type::directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        {
            SettingsStore s(file_);
            EXPECT_FALSE(s.has_key("LastLevel"));
            // symlink_status does not follow links, so the link to /dev/zero shows as a symlink,
            // proof that the link itself was moved and not its target read.
            EXPECT_EQ(fs::symlink_status(with(".corrupt")).type(), c.kept_as);
            EXPECT_EQ(count_lines_with("set aside"), 1);
            s.set_int("LastLevel", 3);
            ASSERT_TRUE(s.flush());
        }
        EXPECT_EQ(SettingsStore(file_).get_int("LastLevel"), 3);
    }
}

TEST_F(SettingsStoreTest, MembersOfANewerBuildSurviveAWrite) {
    // nlohmann makes an object of a brace list whose items are all pairs starting with a string,
    // and an array of other lists, so seen becomes [1,2,3] while rooms and "9" are objects.
    const nlohmann::json later = {{"rooms", {{"9", {{"stars", 3}, {"seen", {1, 2, 3}}}}}}, {"name", "x"}};
    nlohmann::json doc = {{"version", 1}, {"ints", {{"LastLevel", 2}}}, {"later", later}, {"zz", 5}};
    spit(file_, doc.dump());
    {
        SettingsStore s(file_);
        EXPECT_EQ(s.get_int("LastLevel"), 2);
        s.set_int("LastLevel", 3);
        ASSERT_TRUE(s.flush());
    }
    auto written = nlohmann::json::parse(slurp(file_));
    EXPECT_EQ(written["ints"]["LastLevel"], 3);
    EXPECT_EQ(written["later"], later);
    EXPECT_EQ(written["zz"], 5);
    EXPECT_EQ(SettingsStore(file_).get_int("LastLevel"), 3);
}

// Ownership lasts as long as the first store lives, and the rule holds within one process too.
TEST_F(SettingsStoreTest, ASecondStoreOnTheFolderReadsButNeverWrites) {
    SettingsStore first(file_);
    first.set_int("LastLevel", 4);
    ASSERT_TRUE(first.flush());
    EXPECT_TRUE(first.owns_folder());
    const std::string bytes = slurp(file_);

    {
        SettingsStore second(file_);
        EXPECT_FALSE(second.owns_folder());
        EXPECT_EQ(second.get_int("LastLevel"), 4);
        // The warning comes at opening, before anything is set, and the two flushes below must not
        // repeat it.
        EXPECT_EQ(count_lines_with("will not be kept"), 1);
        second.set_int("LastLevel", 7);
        // A store that may not write still reports success, so a true result from flush does not
        // prove the values reached the disk.
        EXPECT_TRUE(second.flush());
        second.set_int("LastLevel", 8);
        EXPECT_TRUE(second.flush());
        EXPECT_EQ(slurp(file_), bytes);
        EXPECT_EQ(count_lines_with("will not be kept"), 1);
    }
    // The owner's own temporary name is untouched by the other game's start.
    first.set_int("LastLevel", 5);
    ASSERT_TRUE(first.flush());
    EXPECT_EQ(SettingsStore(file_).get_int("LastLevel"), 5);
}

TEST_F(SettingsStoreTest, AReadOnlyStoreReadsButNeverWritesNorSetsAside) {
    spit(file_, R"({"version":1,"ints":{"LastLevel":3},"texts":{}})");
    const std::string bytes = slurp(file_);
    {
        SettingsStore tab(file_, SettingsStore::Access::read_only);
        // The folder is free here, so it is the access mode alone that keeps this store from
        // owning it.
        EXPECT_FALSE(tab.owns_folder());
        EXPECT_EQ(tab.get_int("LastLevel"), 3);
        tab.set_int("LastLevel", 6);
        EXPECT_TRUE(tab.flush());
        EXPECT_EQ(slurp(file_), bytes);
        EXPECT_EQ(count_lines_with("will not be kept"), 1);
        // It holds nothing: a store opened after it owns the folder.
        EXPECT_TRUE(SettingsStore(file_).owns_folder());
    }
    // An unreadable file is left where it is, for the owner to deal with.
    spit(file_, "not json");
    SettingsStore tab(file_, SettingsStore::Access::read_only);
    // The default comes back as for any unusable file, but the file is neither moved nor copied.
    EXPECT_EQ(tab.get_int("LastLevel", 1), 1);
    EXPECT_EQ(slurp(file_), "not json");
    EXPECT_FALSE(fs::exists(with(".corrupt")));
}

// Destroying the owner is enough to release the folder; no flush or other call is needed.
TEST_F(SettingsStoreTest, TheFolderIsFreeAgainOnceItsOwnerIsGone) {
    { SettingsStore first(file_); }
    SettingsStore next(file_);
    EXPECT_TRUE(next.owns_folder());
}

TEST_F(SettingsStoreTest, InstanceIsInMemoryUntilOneIsInstalled) {
    SettingsStore& fallback = SettingsStore::instance();
    EXPECT_TRUE(fallback.file().empty());
    fallback.set_int("k", 1);
    // With no file behind it, flush has nowhere to write and still returns true.
    EXPECT_TRUE(fallback.flush());

    SettingsStore mine(file_);
    // The store is installed by address, not copied, so it must be uninstalled before it goes out
    // of scope.
    SettingsStore::install(&mine);
    EXPECT_EQ(&SettingsStore::instance(), &mine);
    EXPECT_FALSE(SettingsStore::instance().has_key("k"));

    SettingsStore::install(nullptr);
    EXPECT_EQ(&SettingsStore::instance(), &fallback);
    // The fallback outlives this test, so its key is cleared to keep later users of instance()
    // from seeing it.
    fallback.delete_all();
}

}  // namespace
