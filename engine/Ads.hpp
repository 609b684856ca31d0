#pragma once
// The advertising interface the game calls: a service that creates ads for a
// placement id, and per ad load, show, dispose and its callbacks.
//
//   auto ad = AdService::instance()->create(AdKind::Interstitial, id);
//   ad->register_host(node());                 // callbacks die with this node
//   ad->callbacks.loaded = [this] { ready = true; };
//   ad->load();                                // later: loaded or failed
//   ad->show();                                // later: impression, closed
//
// Callbacks arrive on the main thread, in a later frame than the call that
// causes them, and only while the host node lives and the ad is not disposed.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/Node.hpp"

namespace engine {

enum class AdKind { Interstitial, Banner, RewardedVideo };

struct AdCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> closed;                // interstitial, rewarded video
    std::function<void()> reward_validated;      // rewarded video
    std::function<void()> reward_not_validated;  // rewarded video
    std::function<void()> screen_destroyed;      // rewarded video
};

class Ad {
public:
    Ad(AdKind kind, std::string placement) : kind_(kind), placement_(std::move(placement)) {}
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& placement() const { return placement_; }
    void register_host(const Node* host) { host_ = host; }
    AdCallbacks callbacks;

    virtual void load() = 0;
    virtual void show() = 0;  // a banner shows at the bottom of the screen
    virtual void dispose() = 0;
    // Not disposed (a banner: still there to show or hide).
    virtual bool is_valid() const = 0;

protected:
    // Calls fn when the host lives and the ad is valid.
    template <class Fn, class... A>
    void deliver(const Fn& fn, A&&... args) {
        if (fn && host_ && is_valid()) fn(std::forward<A>(args)...);
    }

private:
    AdKind kind_;
    std::string placement_;
    NodeRef host_;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual bool is_initialised() const = 0;
    virtual void initialise() = 0;
    virtual std::shared_ptr<Ad> create(AdKind kind, const std::string& placement_id) = 0;

    // The service the game uses; nullptr when none is installed.
    static AdService* instance();
    static void install(AdService* service);  // not owned
};

}  // namespace engine
