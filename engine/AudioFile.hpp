#pragma once
// Lengths of sound files read from their headers, without decoding: what a silent
// run needs to time the game exactly as one with sound.
#include <filesystem>

namespace engine {

// Seconds of PCM WAV or Ogg Vorbis (told apart by their first bytes); 0 when the
// file is missing, neither, or damaged.
float sound_file_seconds(const std::filesystem::path& file);

}  // namespace engine
