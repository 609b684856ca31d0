#include "engine/headless/HeadlessPlatform.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/AudioFile.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"

namespace engine {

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
