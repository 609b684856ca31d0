#include "ads/LocalAdArt.hpp"

namespace tidy {

engine::LocalAdConfig local_ad_config(bool offline) {
    engine::LocalAdConfig c;
    c.offline = offline;
    c.interstitial_art = "art/ads/interstitial.svg";
    c.video_art = "art/ads/video.svg";
    c.video_actor_art = "art/ads/video_actor.svg";
    c.banner_art = "art/ads/banner.svg";
    c.close_art = "art/ui/btn_close.svg";
    c.bar_back_art = "art/ui/bar_back.svg";
    c.bar_fill_art = "art/ui/bar_fill.svg";
    c.badge_art = "art/screens/pill_blue.svg";
    return c;
}

}  // namespace tidy
