#include "engine/LocalAds.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Motion.hpp"
#include "engine/UI.hpp"

namespace engine {

namespace {
class LocalAd;
}

struct LocalAdService::Core : std::enable_shared_from_this<LocalAdService::Core> {
    LocalAdConfig config;
    std::vector<std::weak_ptr<LocalAd>> ads;
    std::vector<std::shared_ptr<LocalAd>> showing;  // kept alive until closed
    NodeRef root;                                   // among the survivors; holds the driver and the panels
    int key_taker = 0;                              // in the input of root's engine
    NodeRef guard;                                  // takes every touch just after a close
    float guard_left = 0;
    void raise_guard();
    // Game time stands while a full-screen ad covers the game: no countdown, no
    // timed play goes on under it. Worked out again every frame from the panels
    // that still stand, so a hold never outlives its panel.
    void hold_game_time();
    void tick(float dt);
    bool back();
    Node* ensure_root();
};

namespace {

constexpr int kPanelOrder = 1000;
constexpr int kBannerOrder = 900;

// Ticks the service from the frame loop, on unscaled time: the ads run while
// game time stands under them.
class LocalAdDriver : public Component {
public:
    std::weak_ptr<LocalAdService::Core> core;
    void update() override {
        if (auto c = core.lock()) c->tick(Time::unscaled_delta);
    }
    // Nothing is left to let go of the hold once the driver goes.
    void on_destroy() override {
        if (Engine* e = try_engine()) e->hold_time(TimeHold::AdCovers, false);
    }
    std::string_view type_name() const override { return "LocalAdDriver"; }
};

// A shown panel: takes the taps on it.
class LocalAdPanel : public Component {
public:
    std::weak_ptr<LocalAd> ad;
    void AdClicked();
    void CloseAd();
    const MessageTableBase* messages() const override {
        static const auto table = MessageTable<LocalAdPanel>()
                                      .on("AdClicked", &LocalAdPanel::AdClicked)
                                      .on("CloseAd", &LocalAdPanel::CloseAd);
        return &table;
    }
    std::string_view type_name() const override { return "LocalAdPanel"; }
};

Image* add_image(Node* n, const std::string& art, Vec2 size, bool raycast) {
    auto* img = n->add_component<Image>();
    img->set_sprite(load_sprite(art));
    img->size = size;
    img->raycast_target = raycast;
    return img;
}

void add_button(Node* n, Node* target, const char* method) {
    auto* b = n->add_component<Button>();
    b->on_click.push_back({NodeRef(target), method, {}});
}

class LocalAd : public Ad, public std::enable_shared_from_this<LocalAd> {
public:
    LocalAd(AdKind kind, std::string placement, std::weak_ptr<LocalAdService::Core> core)
        : Ad(kind, std::move(placement)), core_(std::move(core)) {}

    void load() override {
        if (state_ == State::Disposed) return;
        state_ = State::Loading;
        t_ = 0;
    }
    void show() override {
        if (state_ != State::Loaded) {
            Log::line("local ads: nothing loaded to show for " + placement());
            return;
        }
        auto core = core_.lock();
        Node* root = core ? core->ensure_root() : nullptr;
        if (!root) return;
        state_ = State::Showing;
        core->showing.push_back(shared_from_this());
        t_ = 0;
        impression_ = false;
        clicked_ = false;
        rewarded_ = false;
        build_panel(*core, root);
        core->hold_game_time();
    }
    void dispose() override {
        auto keep = shared_from_this();
        state_ = State::Disposed;
        remove_panel();
    }
    bool is_valid() const override { return state_ != State::Disposed; }
    bool covers() const { return kind() != AdKind::Banner && panel_.get(); }

    // The panel went without a close (its node destroyed from outside): the ad
    // screen is gone all the same, so the game hears of its close.
    void lose_panel() {
        if (state_ != State::Showing || panel_.get()) return;
        Log::line("local ads: the panel of " + placement() + " went away; closed");
        if (kind() == AdKind::Banner) {
            state_ = State::Idle;
            remove_panel();
            return;
        }
        close();
    }

    void tick(const LocalAdConfig& cfg, float dt) {
        if (state_ == State::Showing && !panel_.get()) return lose_panel();
        if (state_ == State::Loading) {
            t_ += dt;
            if (t_ < cfg.load_seconds) return;
            if (cfg.offline) {
                state_ = State::Idle;
                deliver(callbacks.failed, cfg.offline_error);
            } else {
                state_ = State::Loaded;
                deliver(callbacks.loaded);
            }
        } else if (state_ == State::Showing) {
            t_ += dt;
            if (!impression_) {
                impression_ = true;
                deliver(callbacks.impression);
            }
            if (kind() != AdKind::Banner &&
                t_ >= std::min(cfg.close_within,
                               kind() == AdKind::Interstitial ? cfg.interstitial_close_after : cfg.video_seconds))
                reveal_close();
            if (kind() == AdKind::RewardedVideo) play_video(cfg);
        }
    }

    void clicked() {
        if (state_ != State::Showing || clicked_) return;
        clicked_ = true;
        deliver(callbacks.clicked);
    }

    // The back key, as on a phone: what the close button does, once it shows.
    void back() {
        if (Node* c = close_.get(); c && c->active_self()) close();
    }

    void close() {
        if (state_ != State::Showing || kind() == AdKind::Banner) return;
        // The callbacks may dispose this ad or drop the last reference to it.
        auto keep = shared_from_this();
        state_ = State::Idle;
        remove_panel();
        if (auto core = core_.lock()) core->raise_guard();
        deliver(callbacks.closed);
        if (kind() == AdKind::RewardedVideo) deliver(callbacks.screen_destroyed);
    }

private:
    enum class State { Idle, Loading, Loaded, Showing, Disposed };

    void build_panel(const LocalAdService::Core& core, Node* root) {
        const LocalAdConfig& cfg = core.config;
        Camera* cam = Camera::main();
        const float w = cam ? cam->view_width() : 17.8f;
        const float h = cam ? 2 * cam->view_half_height() : 10.0f;
        Node* p = root->create_child(kind() == AdKind::Banner ? "Banner" : "AdPanel");
        panel_ = p;
        auto* canvas = p->add_component<Canvas>();
        canvas->sorting_layer = "POPUP";
        auto* anchor = p->add_component<UIAnchor>();
        if (kind() == AdKind::Banner) {
            canvas->order = kBannerOrder;
            anchor->anchor = {0.5f, 0};
            anchor->offset = {0, cfg.banner_height / 2};
            add_image(p, cfg.banner_art, {w, cfg.banner_height}, true);
            add_button(p, p, "AdClicked");
        } else {
            canvas->order = kPanelOrder;
            // Nothing below the panel takes a touch while it shows.
            auto* block = p->add_component<InputBlocker>();
            block->alpha = 1;
            block->full_screen = true;
            const bool video = kind() == AdKind::RewardedVideo;
            add_image(p, video ? cfg.video_art : cfg.interstitial_art, {w, h}, true);
            add_button(p, p, "AdClicked");
            if (video) {
                Node* actor = p->create_child("Actor");
                add_image(actor, cfg.video_actor_art, {2.6f, 2.6f}, false);
                actor_ = actor;
                Node* bar = p->create_child("Progress");
                bar->local_position = {0, -h / 2 + 1.0f, 0};
                add_image(bar, cfg.bar_back_art, {8, 0.6f}, false);
                Node* fill = bar->create_child("Fill");
                fill_ = add_image(fill, cfg.bar_fill_art, {8, 0.6f}, false);
                fill_->fill_amount = 0;
                fill_node_ = fill;
            }
            Node* badge = p->create_child("AdBadge");
            badge->local_position = {-w / 2 + 1.1f, h / 2 - 0.6f, 0};
            add_image(badge, cfg.badge_art, {1.5f, 0.75f}, false);
            Node* word = badge->create_child("Label");
            auto* label = word->add_component<Text>();
            label->text = "Ad";
            label->font_size = 0.45f;
            label->size = {1.3f, 0.6f};
            Node* close = p->create_child("BtnClose");
            close->local_position = {cfg.close_at.x, std::min(cfg.close_at.y, h / 2 - 0.7f), 0};
            add_image(close, cfg.close_art, {1.2f, 1.2f}, true);
            add_button(close, p, "CloseAd");
            close->set_active(false);
            close_ = close;
        }
        auto* taps = p->add_component<LocalAdPanel>();
        taps->ad = shared_from_this();
    }

    void reveal_close() {
        if (Node* c = close_.get(); c && !c->active_self()) c->set_active(true);
    }

    void play_video(const LocalAdConfig& cfg) {
        const float len = std::max(cfg.video_seconds, 0.01f);
        const float k = std::min(t_ / len, 1.0f);
        if (fill_node_) fill_->fill_amount = k;
        if (Node* a = actor_.get()) {
            if (motion::calm) {
                // It waits in the middle; the bar below still fills.
                a->local_position = {0.0f, 0.4f, 0};
                a->local_rotation = 0;
            } else {
                // A hop across the panel, a turn on each landing.
                a->local_position = {-5.0f + 10.0f * k, 0.4f + 1.2f * std::abs(std::sin(t_ * 3.2f)), 0};
                a->local_rotation = 12.0f * std::sin(t_ * 6.4f);
            }
        }
        if (t_ >= len && !rewarded_) {
            rewarded_ = true;
            deliver(callbacks.reward_validated);
            reveal_close();
        }
    }

    void remove_panel() {
        if (Node* p = panel_.get()) p->destroy();
        panel_ = {};
        if (auto core = core_.lock()) {
            std::erase(core->showing, shared_from_this());
            core->hold_game_time();
        }
    }

    std::weak_ptr<LocalAdService::Core> core_;
    State state_ = State::Idle;
    float t_ = 0;
    bool impression_ = false, clicked_ = false, rewarded_ = false;
    NodeRef panel_, close_, actor_, fill_node_;
    Image* fill_ = nullptr;  // valid while fill_node_ lives
};

void LocalAdPanel::AdClicked() {
    if (auto a = ad.lock()) a->clicked();
}

void LocalAdPanel::CloseAd() {
    if (auto a = ad.lock()) a->close();
}

}  // namespace

void LocalAdService::Core::hold_game_time() {
    Node* r = root.get();
    Engine* e = r ? r->engine() : nullptr;
    if (!e) return;
    const bool covered =
        std::any_of(showing.begin(), showing.end(), [](const auto& ad) { return ad->covers(); });
    e->hold_time(TimeHold::AdCovers, covered);
}

void LocalAdService::Core::raise_guard() {
    if (config.touch_guard_seconds <= 0) return;
    guard_left = config.touch_guard_seconds;
    if (guard.get()) return;
    Node* r = ensure_root();
    if (!r) return;
    Node* g = r->create_child("TouchGuard");
    auto* canvas = g->add_component<Canvas>();
    canvas->sorting_layer = "POPUP";
    canvas->order = kPanelOrder;
    auto* block = g->add_component<InputBlocker>();
    block->alpha = 0;
    block->full_screen = true;
    guard = g;
}

void LocalAdService::Core::tick(float dt) {
    if (Node* g = guard.get()) {
        guard_left -= dt;
        if (guard_left <= 0) {
            g->destroy();
            guard = {};
        }
    }
    // Snapshot: a callback may create or drop ads.
    std::vector<std::shared_ptr<LocalAd>> live;
    for (auto& w : ads)
        if (auto a = w.lock()) live.push_back(std::move(a));
    std::erase_if(ads, [](auto& w) { return w.expired(); });
    for (auto& a : live) a->tick(config, dt);
    hold_game_time();
}

bool LocalAdService::Core::back() {
    // The newest full-screen ad takes the key, even before its close button shows.
    for (auto it = showing.rbegin(); it != showing.rend(); ++it) {
        if ((*it)->kind() == AdKind::Banner) continue;
        auto ad = *it;  // closing drops it from showing
        ad->back();
        return true;
    }
    return false;
}

Node* LocalAdService::Core::ensure_root() {
    if (Node* r = root.get()) return r;
    Engine* e = Engine::current();
    if (!e) return nullptr;
    Node* r = e->scenes().survivors().create_root("LocalAds");
    r->dont_destroy_on_load();
    root = r;
    // Made with the root, so a root made again (the last one destroyed) ticks too.
    r->add_component<LocalAdDriver>()->core = shared_from_this();
    std::weak_ptr<Core> self = weak_from_this();
    key_taker = e->input().add_key_taker([self](Key k) {
        auto c = self.lock();
        return c && k == Key::Escape && c->back();
    });
    return r;
}

LocalAdService::LocalAdService(LocalAdConfig config) : core_(std::make_shared<Core>()) {
    core_->config = std::move(config);
}

LocalAdService::~LocalAdService() {
    if (Node* r = core_->root.get()) {
        if (Engine* e = r->engine()) {
            e->input().remove_key_taker(core_->key_taker);
            e->hold_time(TimeHold::AdCovers, false);
        }
        r->destroy();
    }
}

const LocalAdConfig& LocalAdService::config() const { return core_->config; }

std::shared_ptr<Ad> LocalAdService::create(AdKind kind, const std::string& placement_id) {
    auto ad = std::make_shared<LocalAd>(kind, placement_id, core_);
    core_->ads.push_back(ad);
    core_->ensure_root();
    return ad;
}

void LocalAdService::tick(float dt) { core_->tick(dt); }

}  // namespace engine
