#include "engine/FileRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::optional<std::string> read_regular(const std::filesystem::path& file, std::size_t max_bytes, bool head,
                                        std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO with no writer would wait for one for ever.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(std::string("cannot open it: ") + std::strerror(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot examine it: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a directory");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    const std::string too_large = "it is larger than " + std::to_string(max_bytes) + " bytes";
    if (!head && static_cast<std::size_t>(st.st_size) > max_bytes) return fail(too_large);
    std::string text;
    text.reserve(std::min(static_cast<std::size_t>(st.st_size), max_bytes));
    char buf[16384];
    while (text.size() < max_bytes || !head) {
        const std::size_t want = head ? std::min(sizeof buf, max_bytes - text.size()) : sizeof buf;
        ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("read error: ") + std::strerror(errno));
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (!head && text.size() > max_bytes) return fail(too_large);  // it grew while being read
    }
    return text;
}

}  // namespace

std::optional<std::string> read_file(const std::filesystem::path& file, std::string* why, std::size_t max_bytes) {
    return read_regular(file, max_bytes, false, why);
}

std::optional<std::string> read_file_head(const std::filesystem::path& file, std::size_t max_bytes, std::string* why) {
    return read_regular(file, max_bytes, true, why);
}

}  // namespace engine
