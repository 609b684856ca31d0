#include "ads/FBAds.hpp"

#include <nlohmann/json.hpp>

#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Registry.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<FBAds>("FBAds", [](engine::Fields<FBAds>& f) {
    f.add("istest_ad", &FBAds::istest_ad)
        .add("Bannerid", &FBAds::Bannerid)
        .add("Interstitialid", &FBAds::Interstitialid)
        .add("Rewardvideoid", &FBAds::Rewardvideoid)
        .add("TansPanel", &FBAds::TansPanel);
});

constexpr const char* kImagePrefix = "IMG_16_9_APP_INSTALL#";
constexpr const char* kVideoPrefix = "VID_HD_16_9_15S_APP_INSTALL#";
}  // namespace

void FBAds::awake() {
    if (instance && instance != this) {
        node()->destroy();
        return;
    }
    instance = this;
    node()->dont_destroy_on_load();
    if (engine::AdService* s = ads(); s && !s->is_initialised()) s->initialise();
}

void FBAds::on_destroy() {
    if (instance == this) instance = nullptr;
}

void FBAds::start() {
    if (instance != this) return;  // a later copy, on its way out
    set_tans_panel(false);
    if (!Interstitialid.empty()) LoadInterstitial();
    if (!Rewardvideoid.empty()) LoadRewardedVideo();
}

std::shared_ptr<engine::Ad> FBAds::create(engine::AdKind kind, const std::string& id) {
    engine::AdService* s = ads();
    if (!s) {
        engine::Log::once("ads: no ad service; ads are off");
        return nullptr;
    }
    std::shared_ptr<engine::Ad> ad = s->create(kind, id);
    if (ad) ad->register_host(node());
    return ad;
}

void FBAds::set_tans_panel(bool on) {
    if (engine::Node* p = TansPanel.get()) p->set_active(on);
}

void FBAds::LoadInterstitial() {
    const std::string id = istest_ad ? kImagePrefix + Interstitialid : Interstitialid;
    interstitialAd = create(engine::AdKind::Interstitial, id);
    engine::Log::line("here is worked!!");
    if (auto& ad = interstitialAd) {
        ad->callbacks.loaded = [this] {
            engine::Log::line("Interstitial ad loaded.");
            isInterstitialLoaded = true;
        };
        ad->callbacks.failed = [](const std::string& error) {
            engine::Log::line("Interstitial ad failed to load with error: " + error);
        };
        ad->callbacks.impression = [] { engine::Log::line("Interstitial ad logged impression."); };
        ad->callbacks.clicked = [] {
            engine::Log::line("Interstitial ad clicked.");
            AdClicked();
        };
        ad->callbacks.closed = [this] {
            engine::Log::line("Interstitial ad did close.");
            if (interstitialAd) interstitialAd->dispose();
            LoadInterstitial();
        };
        ad->load();
    }
    set_tans_panel(false);
}

void FBAds::ShowInterstitial() {
    if (engine::Time::unscaled_time < FirstInterstitialAfter) {
        engine::Log::line("Interstitial held: not in the first minute of play.");
        return;
    }
    if (isInterstitialLoaded && interstitialAd) {
        set_tans_panel(true);
        interstitialAd->show();
        isInterstitialLoaded = false;
    }
    LoadInterstitial();
}

void FBAds::AdClicked() {
    if (AdClickGate* gate = clickGate)
        gate->AskForAd();
    else
        engine::Log::line("ad clicked: no grown-ups' gate here, so nothing opens");
}

void FBAds::LoadBanner() {
    if (adView && adView->is_valid()) adView->dispose();
    const std::string id = istest_ad ? kImagePrefix + Bannerid : Bannerid;
    adView = create(engine::AdKind::Banner, id);
    if (auto& ad = adView) {
        ad->callbacks.loaded = [this] {
            engine::Log::line("Banner loaded.");
            if (adView) adView->show();
        };
        ad->callbacks.failed = [](const std::string& error) {
            engine::Log::line("Banner failed to load with error: " + error);
        };
        ad->callbacks.impression = [] { engine::Log::line("Banner logged impression."); };
        ad->callbacks.clicked = [] {
            engine::Log::line("Banner clicked.");
            AdClicked();
        };
        ad->load();
    }
}

void FBAds::Show_Banner_ADS() { LoadBanner(); }

void FBAds::HideBanner_ADS() {
    if (adView && adView->is_valid()) adView->dispose();
}

void FBAds::LoadRewardedVideo() {
    const std::string id = istest_ad ? kVideoPrefix + Rewardvideoid : Rewardvideoid;
    rewardedVideoAd = create(engine::AdKind::RewardedVideo, id);
    if (auto& ad = rewardedVideoAd) {
        ad->callbacks.loaded = [this] {
            engine::Log::line("RewardedVideo ad loaded.");
            isRewardvideoLoaded = true;
        };
        ad->callbacks.failed = [](const std::string& error) {
            engine::Log::line("RewardedVideo ad failed to load with error: " + error);
        };
        ad->callbacks.impression = [] { engine::Log::line("RewardedVideo ad logged impression."); };
        ad->callbacks.clicked = [] {
            engine::Log::line("RewardedVideo ad clicked.");
            AdClicked();
        };
        ad->callbacks.reward_validated = [] { engine::Log::line("Rewarded video ad validated by server"); };
        ad->callbacks.reward_not_validated = [] {
            engine::Log::line("Rewarded video ad not validated, or no response from server");
        };
        ad->callbacks.closed = [this] {
            engine::Log::line("Rewarded video ad did close.");
            // The room may be gone by now: then there is no one to reward.
            if (VideoRewardTaker* room = rewardTaker)
                room->GiveVideoReward();
            else
                engine::Log::line("Rewarded video closed with no room to reward");
            if (rewardedVideoAd) rewardedVideoAd->dispose();
            LoadRewardedVideo();
        };
        ad->callbacks.screen_destroyed = [] {};
        ad->load();
    }
}

void FBAds::ShowRewardedVideo() {
    if (isRewardvideoLoaded && rewardedVideoAd) {
        rewardedVideoAd->show();
        isRewardvideoLoaded = false;
        LoadRewardedVideo();
    } else {
        LoadRewardedVideo();
        engine::Log::line("Ad not loaded. Click load to request an ad.");
    }
}

const engine::MessageTableBase* FBAds::messages() const {
    static const auto table = engine::MessageTable<FBAds>()
                                  .on(names::LoadBanner, &FBAds::LoadBanner)
                                  .on(names::Show_Banner_ADS, &FBAds::Show_Banner_ADS)
                                  .on(names::HideBanner_ADS, &FBAds::HideBanner_ADS)
                                  .on(names::LoadInterstitial, &FBAds::LoadInterstitial)
                                  .on(names::ShowInterstitial, &FBAds::ShowInterstitial)
                                  .on(names::LoadRewardedVideo, &FBAds::LoadRewardedVideo)
                                  .on(names::ShowRewardedVideo, &FBAds::ShowRewardedVideo);
    return &table;
}

void FBAds::dump(nlohmann::json& out) const {
    out["isInterstitialLoaded"] = isInterstitialLoaded;
    out["isRewardvideoLoaded"] = isRewardvideoLoaded;
    out["banner"] = adView && adView->is_valid();
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch =
    engine::launch_values(FBAds::instance, FBAds::rewardTaker, FBAds::clickGate, FBAds::FirstInterstitialAfter);
}  // namespace

void FBAds::ResetForTests() { launch(); }

namespace {
const bool class_state_registered = engine::register_class_state("FBAds", &FBAds::ResetForTests);
}  // namespace

}  // namespace tidy
