#include "engine/headless/HeadlessPlatform.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/Engine.hpp"
#include "engine/Resources.hpp"

namespace engine {

float wav_length(const std::string& clip) {
    static std::unordered_map<std::string, float> cache;
    auto it = cache.find(clip);
    if (it != cache.end()) return it->second;
    float len = 0;
    std::ifstream in(Resources::root() / clip, std::ios::binary);
    char riff[12];
    if (in.read(riff, 12) && std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(riff + 8, "WAVE", 4) == 0) {
        std::uint32_t byte_rate = 0;
        char hdr[8];
        while (in.read(hdr, 8)) {
            std::uint32_t size;
            std::memcpy(&size, hdr + 4, 4);
            if (std::memcmp(hdr, "fmt ", 4) == 0) {
                char fmt[16] = {};
                in.read(fmt, std::min<std::uint32_t>(size, 16));
                std::memcpy(&byte_rate, fmt + 8, 4);
                if (size > 16) in.seekg(size - 16, std::ios::cur);
            } else if (std::memcmp(hdr, "data", 4) == 0) {
                if (byte_rate) len = static_cast<float>(size) / static_cast<float>(byte_rate);
                break;
            } else {
                in.seekg(size + (size & 1), std::ios::cur);
            }
        }
    }
    cache.emplace(clip, len);
    return len;
}

int SilentAudio::play(const std::string&, float, bool) { return next_++; }
void SilentAudio::stop(int) {}
float SilentAudio::clip_length(const std::string& clip) { return wav_length(clip); }

void HeadlessPlatform::poll_events(Engine& engine) {
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) {
        if (e.pointer)
            engine.input().pointer_event(e.id, static_cast<PointerPhase>(e.phase), e.screen);
        else
            engine.input().key_event(static_cast<Key>(e.key), e.down);
    }
}

}  // namespace engine
