// A file is read straight into a buffer of the size its folder entry gives; the
// bytes must come out the same whatever that size says.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileRead.hpp"

namespace {

namespace fs = std::filesystem;

// Byte i is (i * 131 + i / 7) modulo 256, so byte 0 is 0 and byte 7 is 918 & 0xff = 150. The i / 7
// term breaks the plain 256-byte cycle, so a block that is dropped, doubled or shifted changes the
// result. Zero bytes also occur, so lengths must not come from a terminator.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return s;
}

class FileRead : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tidy-file-read-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& bytes) {
        fs::path f = dir_ / "file";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned. Truncation matters because successive cases reuse one name.
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
        return f;
    }
    fs::path dir_;
};

TEST_F(FileRead, WholeFilesAndHeadsComeOutByteForByte) {
    struct Case {
        std::size_t size, max;
        bool fits;  // a whole read takes it
    };
    // Sizes sit on both sides of the caps: 100 fits in 100, 101 does not, and 300000 fails by one
    // byte against 299999. An empty file must give an empty value, not a failed read.
    const std::vector<Case> cases = {
        {0, 100, true},          {1, 100, true},         {100, 100, true},       {101, 100, false},
        {16383, 1 << 20, true},  {16384, 1 << 20, true}, {16385, 1 << 20, true}, {300000, 1 << 20, true},
        {300000, 299999, false}, {5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, at most " + std::to_string(c.max));
        const std::string bytes = pattern(c.size);
        const fs::path f = write(bytes);
        std::string why;
        std::optional<std::string> text = engine::read_file(f, &why, c.max);
        std::optional<engine::FileBytes> raw = engine::read_file_bytes(f, nullptr, c.max);
        ASSERT_EQ(text.has_value(), c.fits);
        ASSERT_EQ(raw.has_value(), c.fits);
        if (c.fits) {
            EXPECT_TRUE(*text == bytes);
            EXPECT_TRUE(raw->view() == bytes);
        } else {
            EXPECT_EQ(why, "it is larger than " + std::to_string(c.max) + " bytes");
        }
        // The head read cuts where the whole read refuses: for 5 bytes with a cap of 0 it still
        // succeeds, with an empty string.
        std::optional<std::string> head = engine::read_file_head(f, c.max);
        ASSERT_TRUE(head);
        EXPECT_TRUE(*head == bytes.substr(0, c.max));
    }
}

// A file whose entry says 0 bytes but that has more (the kernel's, say): the
// buffer grows to hold it, and the cap still holds.
TEST_F(FileRead, AFileLongerThanItsEntrySaysIsReadWhole) {
    const fs::path f = "/proc/self/cmdline";
    std::error_code ec;
    if (fs::file_size(f, ec) != 0 || ec) GTEST_SKIP() << "no file that claims to be empty here";
    std::optional<std::string> text = engine::read_file(f);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("tidy_engine_tests"), std::string::npos) << "the program's name, in its path";
    EXPECT_EQ(text->back(), '\0') << "to its end";
    std::string why;
    // The entry's size of 0 would pass a cap of 3, so this refusal has to come from the bytes
    // actually read.
    EXPECT_FALSE(engine::read_file(f, &why, 3));
    EXPECT_EQ(why, "it is larger than 3 bytes");
    std::optional<std::string> head = engine::read_file_head(f, 5);
    ASSERT_TRUE(head);
    EXPECT_TRUE(*head == text->substr(0, 5));
}

}  // namespace
