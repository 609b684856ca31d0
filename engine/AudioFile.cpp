#include "engine/AudioFile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FileRead.hpp"
#include "engine/Resources.hpp"

namespace engine {
namespace {

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t le64(const unsigned char* p) { return le32(p) | static_cast<std::uint64_t>(le32(p + 4)) << 32; }

float wav_seconds(std::istream& in) {
    std::uint32_t byte_rate = 0;
    unsigned char hdr[8];
    while (in.read(reinterpret_cast<char*>(hdr), 8)) {
        std::uint32_t size = le32(hdr + 4);
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            unsigned char fmt[16] = {};
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            byte_rate = le32(fmt + 8);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            return byte_rate ? static_cast<float>(size) / static_cast<float>(byte_rate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

// The sample rate from the identification header on the first page, and the
// last page's granule position (the count of samples) of the same stream.
float ogg_seconds(std::istream& in) {
    unsigned char page[27 + 255 + 30];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(page), 27)) return 0;
    const std::uint32_t serial = le32(page + 14);
    int segments = page[26];
    if (!in.read(reinterpret_cast<char*>(page + 27), segments + 30)) return 0;
    const unsigned char* id = page + 27 + segments;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return 0;
    const std::uint32_t rate = le32(id + 12);
    if (rate == 0) return 0;

    // A page is at most 65307 bytes: the last one starts in the file's tail.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65536 + 27);
    if (tail < 27) return 0;
    std::vector<unsigned char> buf(static_cast<std::size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(buf.data()), tail)) return 0;
    for (std::size_t i = buf.size() - 27 + 1; i-- > 0;) {
        if (std::memcmp(&buf[i], "OggS", 4) != 0 || buf[i + 4] != 0 || le32(&buf[i + 14]) != serial) continue;
        std::uint64_t granule = le64(&buf[i + 6]);
        if (granule == ~std::uint64_t{0}) continue;  // a page where no packet ends
        return static_cast<float>(static_cast<double>(granule) / rate);
    }
    return 0;
}

}  // namespace

float sound_file_seconds(const std::filesystem::path& file) {
    std::optional<std::string> bytes = read_file(file);
    if (!bytes) return 0;
    std::istringstream in(std::move(*bytes));
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return 0;
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return wav_seconds(in);
    if (std::memcmp(head, "OggS", 4) == 0) return ogg_seconds(in);
    return 0;
}

float wav_length(const std::string& clip) {
    static std::unordered_map<std::string, float> cache;
    auto it = cache.find(clip);
    if (it != cache.end()) return it->second;
    return cache.emplace(clip, sound_file_seconds(Resources::root() / clip)).first->second;
}

}  // namespace engine
