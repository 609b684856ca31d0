#include "engine/sdl/SdlTextures.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace engine {
namespace {

constexpr std::uint64_t kKeepFrames = 600;
constexpr std::size_t kMaxLoadThreads = 8;

bool is_svg(const std::string& image) {
    if (image.size() < 4) return false;
    std::string ext = image.substr(image.size() - 4);
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".svg";
}

std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    return ss.str();
}

// Safe off the main thread: memory, nanosvg and a new surface only.
SDL_Surface* rasterise(const std::string& bytes, int w, int h) {
    // Not an SVG at all: SDL_image would fail too, and leak the empty parse.
    if (bytes.find("<svg") == std::string::npos) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

SDL_Texture* make_placeholder(SDL_Renderer* r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : r_(renderer), placeholder_(make_placeholder(renderer)) {}

SdlTextures::~SdlTextures() {
    for (auto& [k, e] : textures_)
        if (e.owned && e.texture) SDL_DestroyTexture(e.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

SdlTextures::Want SdlTextures::want(const std::string& image, float px_w, float px_h) const {
    Want out;
    out.svg = is_svg(image);
    int bucket = 0;
    if (out.svg) {
        Sprite s = load_sprite(image);
        float nat_w = s.size.x * 100, nat_h = s.size.y * 100;
        float k = 1;
        if (nat_w > 0 && nat_h > 0) k = std::max(px_w / nat_w, px_h / nat_h);
        float long_px = nat_w > 0 && nat_h > 0 ? k * std::max(nat_w, nat_h) : std::max(px_w, px_h);
        bucket = std::clamp(static_cast<int>(std::ceil(long_px / 32)) * 32, 32, 4096);
        out.w = bucket;
        if (nat_w > 0 && nat_h > 0) {
            if (nat_w >= nat_h) {
                out.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(bucket) * nat_h / nat_w)));
            } else {
                out.h = bucket;
                out.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(bucket) * nat_w / nat_h)));
            }
        }
    }
    out.key = image;
    out.key += '@';
    out.key += std::to_string(bucket);
    return out;
}

SDL_Texture* SdlTextures::add(const std::string& image, const std::string& key, SDL_Surface* surf) {
    Entry e;
    e.last_used = frame_;
    if (surf) {
        e.texture = SDL_CreateTextureFromSurface(r_, surf);
        SDL_FreeSurface(surf);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    if (!e.texture) {
        Log::once("FILEIO: [" + image + "] failed to open");
        e.texture = placeholder_;
        e.owned = false;
    }
    textures_.emplace(key, e);
    return e.texture;
}

SDL_Texture* SdlTextures::get(const std::string& image, float px_w, float px_h) {
    Want w = want(image, px_w, px_h);
    auto it = textures_.find(w.key);
    if (it != textures_.end()) {
        it->second.last_used = frame_;
        return it->second.texture;
    }
    SDL_Surface* surf = nullptr;
    if (w.svg) {
        auto data = svg_data_.find(image);
        if (data == svg_data_.end()) data = svg_data_.emplace(image, read_bytes(Resources::root() / image)).first;
        surf = rasterise(data->second, w.w, w.h);
    } else {
        surf = IMG_Load((Resources::root() / image).c_str());
    }
    return add(image, w.key, surf);
}

void SdlTextures::prefetch(const std::vector<Request>& requests) {
    struct Job {
        const std::string* image = nullptr;
        Want want;
        const std::string* bytes = nullptr;  // the cached file, or own once a worker read it
        std::filesystem::path file;
        std::string own;
        SDL_Surface* surf = nullptr;
    };
    std::vector<Job> jobs;
    std::unordered_set<std::string> seen;
    for (const Request& rq : requests) {
        // PNGs still load while drawing: SDL_image's PNG reader goes through its
        // shared init flags, and the game's pictures are SVGs anyway.
        if (!rq.image || !is_svg(*rq.image)) continue;
        Want w = want(*rq.image, rq.px_w, rq.px_h);
        if (textures_.count(w.key) || !seen.insert(w.key).second) continue;
        Job j;
        j.image = rq.image;
        j.want = std::move(w);
        if (auto d = svg_data_.find(*rq.image); d != svg_data_.end()) j.bytes = &d->second;
        jobs.push_back(std::move(j));
    }
    last_batch_ = jobs.size() >= 2 ? jobs.size() : 0;
    if (jobs.size() < 2) return;  // one picture: drawing loads it as before

    // Biggest first, so the room picture does not start last.
    std::vector<Job*> order;
    for (Job& j : jobs) order.push_back(&j);
    auto area = [](const Job* j) { return static_cast<long>(j->want.w) * (j->want.h > 0 ? j->want.h : j->want.w); };
    std::stable_sort(order.begin(), order.end(), [&](const Job* a, const Job* b) { return area(a) > area(b); });
    const std::filesystem::path root = Resources::root();
    for (Job& j : jobs)
        if (!j.bytes) j.file = root / *j.image;
    std::atomic<std::size_t> next{0};
    // Workers touch only their own job: file bytes and SDL_image's SVG reader (which
    // keeps no shared state). No video calls here: textures come after the join.
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < order.size();) {
            Job& j = *order[i];
            if (!j.bytes) {
                j.own = read_bytes(j.file);
                j.bytes = &j.own;
            }
            j.surf = rasterise(*j.bytes, j.want.w, j.want.h);
        }
    };
    unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    std::size_t threads = std::min<std::size_t>({hw, kMaxLoadThreads, jobs.size()});
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back([&] {
                work();
                SDL_TLSCleanup();  // SDL's error buffer of a thread SDL did not start
            });
        } catch (const std::system_error&) {
            break;  // no more threads: this one does the rest
        }
    }
    work();
    for (auto& t : pool) t.join();

    for (Job& j : jobs) {
        if (j.bytes == &j.own) svg_data_.emplace(*j.image, std::move(j.own));
        add(*j.image, j.want.key, j.surf);
    }
}

void SdlTextures::evict() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames) {
            if (it->second.owned && it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextures::end_frame() {
    ++frame_;
    if (frame_ % 60 == 0) evict();
}

}  // namespace engine
