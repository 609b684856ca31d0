#pragma once
// The ad service that ships: local, no network, no identifier kept. An ad
// "loads" after a short delay; an interstitial is a full-screen panel of the
// game's own art whose close button appears after a while; a rewarded video is a
// short animated panel with a progress bar, then the reward and a close button;
// a banner is a strip at the bottom of the view. Every full-screen ad carries an
// "Ad" badge, shows its close button within a few seconds at the top middle,
// and leaves a short guard behind it when it closes. While a full-screen ad shows it
// takes the back key: a press closes it as its close button does, once that shows,
// and reaches nothing else. Offline, every load fails with
// an error text instead, as without a network.
//
// It runs on the frame loop (a node among the survivors), so every callback
// arrives on the main thread in a later frame.
#include <memory>
#include <string>

#include "engine/Ads.hpp"
#include "engine/Math.hpp"

namespace engine {

struct LocalAdConfig {
    bool offline = false;
    std::string offline_error = "Network Error";
    float load_seconds = 0.5f;
    float interstitial_close_after = 2.0f;
    float video_seconds = 5.0f;
    float banner_height = 0.7f;  // world units: 50 points of a phone's screen
    // A full-screen ad's close button shows within this many seconds, whatever
    // the ad: a child is never held long.
    float close_within = 5.0f;
    // After a full-screen ad closes, touches reach nothing for this long: a second
    // tap on its close button must not land on what lay under it.
    float touch_guard_seconds = 0.3f;
    // Where the close button sits, in world units from the view's centre: top
    // middle, where no screen of the game has a button.
    Vec2 close_at{0, 4.1f};
    // Pictures under assets/; badge_art carries the word "Ad" on every full-screen ad.
    std::string interstitial_art, video_art, video_actor_art, banner_art, close_art, bar_back_art, bar_fill_art,
        badge_art;
};

class LocalAdService : public AdService {
public:
    explicit LocalAdService(LocalAdConfig config = {});
    ~LocalAdService() override;
    bool is_initialised() const override { return initialised_; }
    void initialise() override { initialised_ = true; }
    std::shared_ptr<Ad> create(AdKind kind, const std::string& placement_id) override;

    // Advances loads and shown panels; the service's node calls it every frame.
    void tick(float dt);
    const LocalAdConfig& config() const;
    struct Core;

private:
    std::shared_ptr<Core> core_;
    bool initialised_ = false;
};

}  // namespace engine
