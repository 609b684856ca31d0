#pragma once
// Lengths of sound files read from their headers, without decoding: what a silent
// run needs to time the game exactly as one with sound.
#include <filesystem>
#include <string>

namespace engine {

// Seconds of PCM WAV or Ogg Vorbis (told apart by their first bytes); 0 when the
// file is missing, neither, or damaged.
float sound_file_seconds(const std::filesystem::path& file);

// Length of a WAV or Ogg Vorbis file under the assets folder, read once per clip;
// 0 when unreadable. What both platforms give as a clip's length.
float wav_length(const std::string& clip);

}  // namespace engine
