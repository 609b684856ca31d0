#pragma once
// A headless engine for the content loaders, made once per fuzzing process, with
// the built-in content (prefabs, layers) that scenes refer to.
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

namespace fuzz {

inline engine::Engine& engine_once() {
    static engine::HeadlessPlatform platform;
    static engine::Engine* e = [] {
        engine::load_layers();
        return new engine::Engine(platform);  // lives as long as the process
    }();
    return *e;
}

}  // namespace fuzz
