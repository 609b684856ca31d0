// Sound lengths read from file headers, for the shipped clips and for files that
// are not what they claim.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AudioFile.hpp"

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AudioFile, ShippedClipsHaveTheirLengths) {
    const fs::path sounds = fs::path(TIDY_ASSETS_DIR) / "sounds";
    struct Case {
        const char* file;
        float seconds;
    };
    for (Case c : {Case{"coin.wav", 0.3f}, Case{"menu_music.ogg", 18.286f}, Case{"gameplay_music.ogg", 28.8f}})
        EXPECT_NEAR(engine::sound_file_seconds(sounds / c.file), c.seconds, 0.002f) << c.file;
}

TEST(AudioFile, DamagedOrForeignFilesAreZero) {
    const fs::path dir = fs::temp_directory_path() / ("tidy-audiofile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string ogg = bytes_of(fs::path(TIDY_ASSETS_DIR) / "sounds/menu_music.ogg");
    const std::string wav = bytes_of(fs::path(TIDY_ASSETS_DIR) / "sounds/coin.wav");
    ASSERT_GT(ogg.size(), 4096u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string other_serial = ogg;
    other_serial[14] ^= 0x5a;  // the first page's stream is not the last page's
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a sound at all"},
        {"ogg header only", ogg.substr(0, 20)},
        {"ogg without its identification", ogg.substr(0, 28) + std::string(200, '\0')},
        {"ogg of another stream", other_serial},
        {"wav cut in its header", wav.substr(0, 30)},
        {"wav without data", wav.substr(0, 36)},
    };
    for (const Case& c : cases) {
        fs::path f = dir / "clip";
        std::ofstream(f, std::ios::binary) << c.bytes;
        EXPECT_EQ(engine::sound_file_seconds(f), 0.0f) << c.name;
    }
    EXPECT_EQ(engine::sound_file_seconds(dir / "missing.ogg"), 0.0f);
    fs::remove_all(dir);
}

}  // namespace
