#pragma once
// The pictures of the local ad service: the game's own art, no outside content.
#include "engine/LocalAds.hpp"

namespace tidy {

engine::LocalAdConfig local_ad_config(bool offline);

}  // namespace tidy
