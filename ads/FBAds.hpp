#pragma once
// The game's one advertising wrapper over the engine's ad service: keeps an
// interstitial, a banner and a rewarded video ready, shows them when the screens
// ask, reloads each after use, and grants the room its reward when a rewarded
// video closes. Survives every scene switch; the first wrapper stays.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Ads.hpp"
#include "engine/Component.hpp"

namespace tidy {

// What a closed rewarded video rewards: the room, while one is loaded. The ad
// wrapper sits below the room, so the room registers itself (FBAds::rewardTaker).
class VideoRewardTaker {
public:
    virtual void GiveVideoReward() = 0;

protected:
    ~VideoRewardTaker() = default;
};

// Where a touch on an ad's card goes: the grown-ups' gate of the screen, which
// registers itself (FBAds::clickGate). With none, the touch leaves nothing.
class AdClickGate {
public:
    virtual void AskForAd() = 0;

protected:
    ~AdClickGate() = default;
};

class FBAds : public engine::Component {
public:
    static inline FBAds* instance = nullptr;
    static inline VideoRewardTaker* rewardTaker = nullptr;  // set and cleared by the room
    static inline AdClickGate* clickGate = nullptr;         // set and cleared by the gate
    // No interstitial before this many seconds of play since launch.
    static constexpr float kFirstInterstitialSeconds = 60;
    static inline float FirstInterstitialAfter = kFirstInterstitialSeconds;

    std::shared_ptr<engine::Ad> interstitialAd;
    std::shared_ptr<engine::Ad> adView;
    std::shared_ptr<engine::Ad> rewardedVideoAd;
    bool isInterstitialLoaded = false;
    bool isRewardvideoLoaded = false;
    bool istest_ad = false;
    std::string Bannerid;
    std::string Interstitialid = "YOUR_PLACEMENT_ID";
    std::string Rewardvideoid;
    engine::NodeRef TansPanel;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void LoadBanner();
    void Show_Banner_ADS();
    void HideBanner_ADS();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();
    static void AdClicked();  // an ad's card touched: to the gate, never straight out

    const engine::MessageTableBase* messages() const override;
    void dump(nlohmann::json& out) const override;
    std::string_view type_name() const override { return "FBAds"; }
    static void ResetForTests();

private:
    std::shared_ptr<engine::Ad> create(engine::AdKind kind, const std::string& id);
    void set_tans_panel(bool on);
};

}  // namespace tidy
