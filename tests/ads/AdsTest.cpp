// The local ad service driven directly, and the wrapper over it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/FBAds.hpp"
#include "ads/LocalAdArt.hpp"
#include "devtools/StateReport.hpp"
#include "engine/LocalAds.hpp"
#include "engine/Log.hpp"
#include "engine/Motion.hpp"
#include "engine/UI.hpp"
#include "engine/headless/Harness.hpp"

namespace {

struct AdRun {
    std::unique_ptr<engine::Harness> h;
    std::unique_ptr<engine::LocalAdService> service;
    engine::Node* host = nullptr;
    std::vector<std::string> events;
    explicit AdRun(bool offline = false) {
        tidy::reset_class_state();
        h = std::make_unique<engine::Harness>();
        EXPECT_TRUE(h->load_empty_scene());
        service = std::make_unique<engine::LocalAdService>(tidy::local_ad_config(offline));
        engine::AdService::install(service.get());
        host = h->add_node("Host");
    }
    ~AdRun() {
        engine::AdService::install(nullptr);
        service.reset();
        h.reset();
        tidy::reset_class_state();
    }
    std::shared_ptr<engine::Ad> make(engine::AdKind kind) {
        auto ad = service->create(kind, "placement");
        ad->register_host(host);
        auto note = [this](const char* what) { return [this, what] { events.emplace_back(what); }; };
        ad->callbacks.loaded = note("loaded");
        ad->callbacks.failed = [this](const std::string& e) { events.push_back("failed:" + e); };
        ad->callbacks.impression = note("impression");
        ad->callbacks.clicked = note("clicked");
        ad->callbacks.closed = note("closed");
        ad->callbacks.reward_validated = note("validated");
        ad->callbacks.screen_destroyed = note("destroyed");
        return ad;
    }
    engine::Node* close_button() { return h->find("LocalAds/AdPanel/BtnClose"); }
};

using Events = std::vector<std::string>;

TEST(LocalAdsTest, AnInterstitialLoadsShowsAndClosesWhenTheUserCloses) {
    AdRun run;
    auto ad = run.make(engine::AdKind::Interstitial);
    ad->load();
    EXPECT_TRUE(run.events.empty());  // never within the call
    run.h->step_seconds(0.6f);
    EXPECT_EQ(run.events, Events{"loaded"});
    ad->show();
    run.h->step();
    EXPECT_EQ(run.events, (Events{"loaded", "impression"}));
    EXPECT_NE(run.h->find("LocalAds/AdPanel"), nullptr);
    EXPECT_EQ(run.close_button(), nullptr);  // not yet
    run.h->step_seconds(2.1f);
    ASSERT_NE(run.close_button(), nullptr);
    ASSERT_TRUE(run.h->tap("LocalAds/AdPanel/BtnClose"));
    EXPECT_EQ(run.events.back(), "closed");
    run.h->step();
    EXPECT_EQ(run.h->find("LocalAds/AdPanel"), nullptr);
}

// A full-screen ad holds game time while it shows; whichever way it goes, the
// hold goes with it, so a stuck hold can never freeze the game. A banner holds
// nothing.
TEST(LocalAdsTest, TheHoldOnGameTimeEndsWithTheAdWhicheverWayItGoes) {
    enum class Way { CloseButton, BackKey, Disposed, PanelDestroyed, RootDestroyed, ServiceGone };
    struct Case {
        const char* name;
        engine::AdKind kind;
        Way way;
        bool closed_heard;  // the game hears a close
    };
    using K = engine::AdKind;
    const Case cases[] = {{"interstitial closed", K::Interstitial, Way::CloseButton, true},
                          {"video closed", K::RewardedVideo, Way::CloseButton, true},
                          {"interstitial by the back key", K::Interstitial, Way::BackKey, true},
                          {"interstitial disposed while it shows", K::Interstitial, Way::Disposed, false},
                          {"video's panel destroyed from outside", K::RewardedVideo, Way::PanelDestroyed, true},
                          {"the service's node destroyed", K::Interstitial, Way::RootDestroyed, false},
                          {"the service torn down", K::RewardedVideo, Way::ServiceGone, false},
                          {"banner", K::Banner, Way::Disposed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdRun run;
        engine::Engine& e = run.h->engine();
        auto ad = run.make(c.kind);
        ad->load();
        run.h->step_seconds(0.6f);
        ad->show();
        const bool covers = c.kind != K::Banner;
        EXPECT_EQ(e.time_held(engine::TimeHold::AdCovers), covers) << "held from the show on";
        run.h->step();
        EXPECT_EQ(e.time_held(engine::TimeHold::AdCovers), covers);
        const double t = engine::Time::time;
        run.h->step_seconds(6);  // past the close button's 5 s, past the video's end
        if (covers) {
            EXPECT_EQ(engine::Time::time, t) << "game time ran under the ad";
            ASSERT_NE(run.close_button(), nullptr);
        }
        switch (c.way) {
            case Way::CloseButton:
                ASSERT_TRUE(run.h->tap("LocalAds/AdPanel/BtnClose"));
                break;
            case Way::BackKey:
                run.h->key(engine::Key::Escape);
                break;
            case Way::Disposed:
                ad->dispose();
                break;
            case Way::PanelDestroyed:
                run.h->find("LocalAds/AdPanel")->destroy();
                break;
            case Way::RootDestroyed:
                run.h->find("LocalAds")->destroy();
                break;
            case Way::ServiceGone:
                engine::AdService::install(nullptr);
                run.service.reset();
                break;
        }
        run.h->step(3);
        EXPECT_FALSE(e.time_held(engine::TimeHold::AdCovers)) << "the hold outlived the ad";
        const double after = engine::Time::time;
        run.h->step_seconds(1);
        EXPECT_NEAR(engine::Time::time - after, 1.0, 0.02) << "game time stands after the ad";
        const bool heard = std::find(run.events.begin(), run.events.end(), "closed") != run.events.end();
        EXPECT_EQ(heard, c.closed_heard);
    }
}

TEST(LocalAdsTest, ARewardedVideoPlaysThenRewardsThenCloses) {
    AdRun run;
    auto ad = run.make(engine::AdKind::RewardedVideo);
    ad->load();
    run.h->step_seconds(0.6f);
    ad->show();
    run.h->step_seconds(4.5f);
    EXPECT_EQ(run.close_button(), nullptr);
    EXPECT_EQ(run.events, (Events{"loaded", "impression"}));
    run.h->step_seconds(0.7f);
    EXPECT_EQ(run.events.back(), "validated");
    ASSERT_TRUE(run.h->tap("LocalAds/AdPanel/BtnClose"));
    EXPECT_EQ(run.events, (Events{"loaded", "impression", "validated", "closed", "destroyed"}));
}

// The video's figure hops across with full motion and waits still under calm;
// its progress bar fills either way.
TEST(LocalAdsTest, UnderCalmMotionTheVideosFigureStandsStillWhileItsBarFills) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "full");
        AdRun run;
        struct Calm {
            explicit Calm(bool on) { engine::motion::calm = on; }
            ~Calm() { engine::motion::calm = false; }
        } calm_motion(calm);
        auto ad = run.make(engine::AdKind::RewardedVideo);
        ad->load();
        run.h->step_seconds(0.6f);
        ad->show();
        run.h->step_seconds(0.2f);
        engine::Node* actor = run.h->find("LocalAds/AdPanel/Actor");
        engine::Node* fill = run.h->find("LocalAds/AdPanel/Progress/Fill");
        ASSERT_NE(actor, nullptr);
        ASSERT_NE(fill, nullptr);
        const engine::Vec3 first = actor->local_position;
        const float filled = fill->get_component<engine::Image>()->fill_amount;
        float moved = 0;
        for (int i = 0; i < 120; ++i) {
            run.h->step();
            moved = std::max({moved, (actor->local_position - first).length(), std::abs(actor->local_rotation) / 10});
        }
        if (calm)
            EXPECT_LT(moved, 1e-4f);
        else
            EXPECT_GT(moved, 0.5f);
        EXPECT_GT(fill->get_component<engine::Image>()->fill_amount, filled + 0.05f);
    }
}

TEST(LocalAdsTest, OfflineEveryLoadFailsWithAnErrorText) {
    AdRun run(true);
    for (auto kind : {engine::AdKind::Interstitial, engine::AdKind::Banner, engine::AdKind::RewardedVideo}) {
        run.events.clear();
        auto ad = run.make(kind);
        ad->load();
        run.h->step_seconds(0.6f);
        EXPECT_EQ(run.events, Events{"failed:Network Error"});
        ad->show();  // nothing to show
        run.h->step();
        EXPECT_EQ(run.h->find("LocalAds/AdPanel"), nullptr);
    }
}

TEST(LocalAdsTest, NoCallbackReachesAHostThatIsGoneOrADisposedAd) {
    AdRun run;
    auto ad = run.make(engine::AdKind::Interstitial);
    auto other = run.make(engine::AdKind::Interstitial);
    other->register_host(run.h->add_node("Short-lived"));
    ad->load();
    other->load();
    ad->dispose();
    run.h->find("Short-lived")->destroy();
    run.h->step_seconds(1);
    EXPECT_TRUE(run.events.empty());
    EXPECT_FALSE(ad->is_valid());
}

TEST(LocalAdsTest, ABannerStandsAtTheBottomUntilDisposed) {
    AdRun run;
    auto ad = run.make(engine::AdKind::Banner);
    ad->load();
    run.h->step_seconds(0.6f);
    ad->show();
    run.h->step();
    engine::Node* strip = run.h->find("LocalAds/Banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_NEAR(strip->world_position().y, -5 + 0.35f, 0.01f);
    EXPECT_NEAR(strip->get_component<engine::Image>()->size.y, 0.7f, 1e-4f);
    ad->dispose();
    run.h->step();
    EXPECT_EQ(run.h->find("LocalAds/Banner"), nullptr);
}

// The wrapper on its own scene object, as the screens hold it.
struct WrapperRun : AdRun {
    tidy::FBAds* ads = nullptr;
    explicit WrapperRun(bool test_mode = false, bool offline = false) : AdRun(offline) {
        engine::Node* n = h->add_node("FBAds");
        ads = n->add_component<tidy::FBAds>();
        ads->istest_ad = test_mode;
        ads->Rewardvideoid = "video";
        h->step();
    }
};

TEST(FBAdsTest, TestModePrefixesThePlacementIds) {
    WrapperRun run(true);
    ASSERT_TRUE(run.ads->rewardedVideoAd);
    EXPECT_EQ(run.ads->rewardedVideoAd->placement(), "VID_HD_16_9_15S_APP_INSTALL#video");
    EXPECT_EQ(run.ads->interstitialAd->placement(), "IMG_16_9_APP_INSTALL#YOUR_PLACEMENT_ID");
}

TEST(FBAdsTest, TwoShowsWithOneLoadedInterstitialShowItOnceAndReload) {
    WrapperRun run;
    tidy::FBAds::FirstInterstitialAfter = 0;
    run.h->step_seconds(0.6f);
    EXPECT_TRUE(run.h->logged("Interstitial ad loaded."));
    run.ads->ShowInterstitial();
    run.ads->ShowInterstitial();
    EXPECT_FALSE(run.ads->isInterstitialLoaded);
    run.h->step();
    int panels = 0;
    if (engine::Node* root = run.h->find("LocalAds"))
        for (auto& c : root->children()) panels += c->name == "AdPanel" && !c->destroying();
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(run.h->logged("Interstitial ad logged impression."));
    run.h->step_seconds(2.1f);
    ASSERT_TRUE(run.h->tap("LocalAds/AdPanel/BtnClose"));
    EXPECT_TRUE(run.h->logged("Interstitial ad did close."));
    run.h->step_seconds(0.6f);
    EXPECT_TRUE(run.ads->isInterstitialLoaded);  // the next one
}

TEST(FBAdsTest, AVideoAskedForBeforeItLoadedOnlyReloads) {
    WrapperRun run;
    run.ads->ShowRewardedVideo();
    EXPECT_TRUE(run.h->logged("Ad not loaded. Click load to request an ad."));
    run.h->step();
    EXPECT_EQ(run.h->find("LocalAds/AdPanel"), nullptr);
}

TEST(FBAdsTest, AVideoClosedWithNoRoomGrantsNothingAndLoadsTheNext) {
    WrapperRun run;
    run.h->step_seconds(0.6f);
    ASSERT_TRUE(run.ads->isRewardvideoLoaded);
    run.ads->ShowRewardedVideo();
    run.h->step_seconds(5.2f);
    EXPECT_TRUE(run.h->logged("Rewarded video ad validated by server"));
    ASSERT_TRUE(run.h->tap("LocalAds/AdPanel/BtnClose"));
    EXPECT_TRUE(run.h->logged("Rewarded video ad did close."));
    EXPECT_TRUE(run.h->logged("Rewarded video closed with no room to reward"));
    run.h->step_seconds(0.6f);
    EXPECT_TRUE(run.ads->isRewardvideoLoaded);
}

TEST(FBAdsTest, OfflineLoadsAreLoggedAndNothingElseHappens) {
    WrapperRun run(false, true);
    run.ads->LoadBanner();
    run.h->step_seconds(0.6f);
    EXPECT_TRUE(run.h->logged("Interstitial ad failed to load with error: Network Error"));
    EXPECT_TRUE(run.h->logged("RewardedVideo ad failed to load with error: Network Error"));
    EXPECT_TRUE(run.h->logged("Banner failed to load with error: Network Error"));
    run.ads->ShowInterstitial();
    run.ads->ShowRewardedVideo();
    run.h->step();
    EXPECT_EQ(run.h->find("LocalAds/AdPanel"), nullptr);
}

TEST(FBAdsTest, ASecondWrapperGoesAndTheFirstStays) {
    WrapperRun run;
    tidy::FBAds* first = run.ads;
    run.h->add_node("FBAds2")->add_component<tidy::FBAds>();
    run.h->step(2);
    EXPECT_EQ(tidy::FBAds::instance, first);
    EXPECT_EQ(run.h->find("FBAds2"), nullptr);
}

}  // namespace

namespace {

// Ads that respect a child: none in the first minute of play; every full-screen
// ad wears an "Ad" badge and shows its close button within 5 s; the touches
// just after it closes reach nothing.
TEST(FBAdsTest, NoInterstitialInTheFirstMinuteOfPlay) {
    WrapperRun run;
    run.h->step_seconds(0.6f);
    ASSERT_TRUE(run.ads->isInterstitialLoaded);
    run.ads->ShowInterstitial();
    run.h->step();
    EXPECT_EQ(run.h->find("LocalAds/AdPanel"), nullptr);
    EXPECT_TRUE(run.h->logged("Interstitial held: not in the first minute of play."));
    run.h->step_seconds(tidy::FBAds::kFirstInterstitialSeconds);
    run.ads->ShowInterstitial();
    run.h->step();
    EXPECT_NE(run.h->find("LocalAds/AdPanel"), nullptr);
}

TEST(LocalAdsTest, EveryFullScreenAdWearsABadgeAndOffersToCloseWithinFiveSeconds) {
    struct Case {
        const char* name;
        engine::AdKind kind;
        float close_after, video_seconds;
    };
    const Case cases[] = {{"interstitial", engine::AdKind::Interstitial, 2, 5},
                          {"slow interstitial", engine::AdKind::Interstitial, 12, 5},
                          {"video", engine::AdKind::RewardedVideo, 2, 5},
                          {"long video", engine::AdKind::RewardedVideo, 2, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tidy::reset_class_state();
        engine::Harness h;
        ASSERT_TRUE(h.load_empty_scene());
        engine::LocalAdConfig cfg = tidy::local_ad_config(false);
        cfg.interstitial_close_after = c.close_after;
        cfg.video_seconds = c.video_seconds;
        engine::LocalAdService service(cfg);
        engine::AdService::install(&service);
        auto ad = service.create(c.kind, "p");
        ad->load();
        h.step_seconds(0.6f);
        ad->show();
        h.step();
        engine::Node* badge = h.find("LocalAds/AdPanel/AdBadge");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(h.get<engine::Text>("LocalAds/AdPanel/AdBadge/Label")->text, "Ad");
        float shown = -1;
        for (float t = 0; t < 8 && shown < 0; t += h.dt) {
            h.step();
            if (h.find("LocalAds/AdPanel/BtnClose")) shown = t;
        }
        EXPECT_GE(shown, 0.0f) << "no close button";
        EXPECT_LE(shown, 5.05f);
        engine::AdService::install(nullptr);
    }
}

}  // namespace
