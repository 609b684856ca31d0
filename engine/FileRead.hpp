#pragma once
// Every file the game reads comes in through here: settings, caches, content,
// scripts, links. The file is opened without blocking and only a regular file of
// a sane size is taken, so a FIFO, a device, a folder or a runaway file in any of
// those places gives a reason to report instead of a hang or an exhausted memory.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Far above any file the game ships or writes (the largest, music, is a few MB).
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

// The whole file, or nullopt with the reason in why ("cannot open it: No such
// file or directory", "it is a directory", "it is not a regular file", "it is
// larger than N bytes", "read error: ...").
std::optional<std::string> read_file(const std::filesystem::path& file, std::string* why = nullptr,
                                     std::size_t max_bytes = kMaxReadBytes);

// A file's bytes in a buffer of their own, not filled before the read: for a
// large file used in place (a kept raster's pixels become a surface's), where a
// zero-fill and a copy would cost more than the read.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};

// The same as read_file, in such a buffer.
std::optional<FileBytes> read_file_bytes(const std::filesystem::path& file, std::string* why = nullptr,
                                         std::size_t max_bytes = kMaxReadBytes);

// At most the first max_bytes of a regular file; a longer file is no error.
std::optional<std::string> read_file_head(const std::filesystem::path& file, std::size_t max_bytes,
                                          std::string* why = nullptr);

// Opens a file to write from the start (a log, a dump, a recording), without
// waiting: a regular file (made if missing) or a terminal or /dev/null. A FIFO,
// a folder or a socket is refused with the reason in why; nullptr then.
std::FILE* open_for_writing(const std::filesystem::path& file, std::string* why = nullptr);

// Writes bytes to a temporary file beside file, then renames it over file, so a
// reader sees the old file or the new one whole. The temporary name carries the
// process id (file.tmp<pid>-<n>) for remove_stale_temps(). False with the reason
// in why; nothing is left behind then.
bool write_file_replacing(const std::filesystem::path& file, const std::string& bytes, std::string* why = nullptr);

// Removes from dir the temporary files of write_file_replacing() whose process is
// gone (a kill while writing leaves them), and those of older builds.
void remove_stale_temps(const std::filesystem::path& dir);

}  // namespace engine
