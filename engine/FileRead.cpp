#include "engine/FileRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Read straight into a buffer of the file's size (one more byte, to see it grew),
// so the bytes are copied once; a file that grows while read gets a bigger one.
std::optional<FileBytes> read_regular(const std::filesystem::path& file, std::size_t max_bytes, bool head,
                                      std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<FileBytes> {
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
    const auto stat_size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    if (!head && stat_size > max_bytes) return fail(too_large);
    // A whole read goes one byte past the cap, to tell a file that grew beyond it.
    const std::size_t limit = head || max_bytes == SIZE_MAX ? max_bytes : max_bytes + 1;
    std::size_t cap = std::min(stat_size + 1, limit);
    FileBytes out;
    out.data.reset(new char[std::max<std::size_t>(cap, 1)]);
    while (out.size < limit) {
        if (out.size == cap) {
            const std::size_t bigger = cap > limit / 2 ? limit : std::min(limit, std::max<std::size_t>(cap * 2, 16384));
            std::unique_ptr<char[]> grown(new char[bigger]);
            std::memcpy(grown.get(), out.data.get(), out.size);
            out.data = std::move(grown);
            cap = bigger;
        }
        ssize_t n = ::read(fd, out.data.get() + out.size, cap - out.size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("read error: ") + std::strerror(errno));
        }
        if (n == 0) break;
        out.size += static_cast<std::size_t>(n);
    }
    if (!head && out.size > max_bytes) return fail(too_large);  // it grew while being read
    return out;
}

std::optional<std::string> as_text(std::optional<FileBytes> bytes) {
    if (!bytes) return std::nullopt;
    return std::string(bytes->data.get(), bytes->size);
}

}  // namespace

std::optional<std::string> read_file(const std::filesystem::path& file, std::string* why, std::size_t max_bytes) {
    return as_text(read_regular(file, max_bytes, false, why));
}

std::optional<FileBytes> read_file_bytes(const std::filesystem::path& file, std::string* why, std::size_t max_bytes) {
    return read_regular(file, max_bytes, false, why);
}

std::optional<std::string> read_file_head(const std::filesystem::path& file, std::size_t max_bytes, std::string* why) {
    return as_text(read_regular(file, max_bytes, true, why));
}

std::FILE* open_for_writing(const std::filesystem::path& file, std::string* why) {
    auto fail = [&](std::string reason) -> std::FILE* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    // Not O_TRUNC yet: what is there is looked at first.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (errno == ENXIO) return fail("it is a FIFO with no reader");
        return fail(std::string("cannot open it: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        ::close(fd);
        return fail("it is not a regular file");
    }
    if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(std::string("cannot empty it: ") + std::strerror(err));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        return fail(std::string("cannot open it: ") + std::strerror(errno));
    }
    return f;
}

bool write_file_replacing(const std::filesystem::path& file, const std::string& bytes, std::string* why) {
    static std::atomic<unsigned> serial{0};
    std::filesystem::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // O_EXCL | O_NOFOLLOW: never write through a link or into a FIFO left under that name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot create ") + tmp.filename().string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const int write_errno = done == bytes.size() ? 0 : (errno ? errno : EIO);
    std::error_code ec;
    if (::close(fd) != 0 || write_errno) {
        std::filesystem::remove(tmp, ec);
        return fail(std::string("cannot write ") + tmp.filename().string() + ": " +
                    std::strerror(write_errno ? write_errno : errno));
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return fail("cannot replace " + file.filename().string() + ": " + ec.message());
    }
    return true;
}

void remove_stale_temps(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t at = name.rfind(".tmp");
        if (at == std::string::npos || at + 4 >= name.size()) continue;
        std::size_t end = at + 4;
        unsigned long long pid = 0;
        bool big = false;
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') {
            pid = pid * 10 + static_cast<unsigned>(name[end] - '0');
            if (pid > INT_MAX) big = true;
            ++end;
        }
        if (end == at + 4) continue;
        const bool ours = end < name.size() && name[end] == '-';
        if (!ours && end != name.size()) continue;
        // Ours name a process; an older build's named a thread and is always stale.
        bool gone = !ours || big || pid == 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (gone) stale.push_back(it->path());
    }
    for (const auto& p : stale) std::filesystem::remove(p, ec);
}

}  // namespace engine
