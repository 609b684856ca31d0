// Every picture of the game, drawn by the game's SVG reader and by librsvg's
// rsvg-convert at the size a 1280 x 720 window draws it: where the two differ
// by more than 2 of 255 on average in a channel, the picture does not look as
// it was drawn (a gradient read wrongly, a shape the reader skips). A result is
// kept by a hash of the picture, its size and the renderer's version, so only
// changed pictures are drawn again.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <tuple>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdl/SdlTextures.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kMaxMeanDiff = 2.0;  // of 255, per channel
constexpr double kPxPerDesignPx = 0.72;  // pictures are drawn at 100 px a unit; 720 px show 10 units

const fs::path kAssets = TIDY_ASSETS_DIR;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string run(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::uint64_t fnv1a(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

struct Rgba {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
};

std::optional<Rgba> to_rgba(SDL_Surface* s) {
    if (!s) return std::nullopt;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return std::nullopt;
    Rgba out;
    out.w = c->w;
    out.h = c->h;
    out.px.resize(static_cast<std::size_t>(c->w) * c->h * 4);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch,
                    static_cast<std::size_t>(c->w) * 4, out.px.begin() + static_cast<long>(y) * c->w * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return out;
}

// The worst colour channel's mean difference over the pixels both cover, the
// pictures seen over black and over white: what a player sees over anything
// lies between the two.
double mean_diff(const Rgba& a, const Rgba& b) {
    std::array<double, 6> sum{};
    const int w = std::min(a.w, b.w), h = std::min(a.h, b.h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* pa = &a.px[(static_cast<std::size_t>(y) * a.w + x) * 4];
            const std::uint8_t* pb = &b.px[(static_cast<std::size_t>(y) * b.w + x) * 4];
            const double aa = pa[3] / 255.0, ab = pb[3] / 255.0;
            for (int c = 0; c < 3; ++c) {
                const double over_black = pa[c] * aa - pb[c] * ab;
                sum[c] += std::fabs(over_black);
                sum[3 + c] += std::fabs(over_black + 255.0 * (ab - aa));
            }
        }
    return *std::max_element(sum.begin(), sum.end()) / (static_cast<double>(w) * h);
}

// Drawn sizes, in pixels: every size a scene or resource gives a picture (an
// Image's size), items at the world size the layout gives them; a picture
// named with no size is drawn at its own size in design pixels.
using Sizes = std::map<std::string, std::set<std::pair<int, int>>>;

std::pair<int, int> px(double w, double h) {
    return {static_cast<int>(std::lround(w * 72)), static_cast<int>(std::lround(h * 72))};
}

void sizes_in(const nlohmann::json& j, Sizes& out) {
    if (j.is_object()) {
        auto sprite = j.find("sprite");
        auto size = j.find("size");
        if (sprite != j.end() && sprite->is_string() && size != j.end() && size->is_array() && size->size() == 2 &&
            (*size)[0].is_number() && (*size)[1].is_number())
            out[sprite->get<std::string>()].insert(px((*size)[0].get<double>(), (*size)[1].get<double>()));
        for (const auto& [k, v] : j.items()) sizes_in(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) sizes_in(v, out);
    }
}

Sizes drawn_sizes() {
    Sizes out;
    for (const char* dir : {"scenes", "resources"})
        for (const auto& f : fs::directory_iterator(kAssets / dir))
            if (f.path().extension() == ".json") {
                std::ifstream in(f.path());
                auto j = nlohmann::json::parse(in, nullptr, false);
                if (!j.is_discarded()) sizes_in(j, out);
            }
    std::ifstream in(kAssets / "data/room_layout.json");
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded())
        for (const auto& room : j["rooms"])
            for (const auto& [name, it] : room["items"].items())
                out[it["art"].get<std::string>()] = {px(it["world"][0].get<double>(), it["world"][1].get<double>())};
    return out;
}

// The picture's own width and height; 0 when it names none.
std::pair<double, double> natural_size(const std::string& svg) {
    const std::size_t begin = svg.find("<svg"), end = svg.find('>', begin);
    if (begin == std::string::npos || end == std::string::npos) return {0, 0};
    const std::string tag = svg.substr(begin, end - begin);
    auto number = [&](const char* key) {
        const std::size_t at = tag.find(key);
        return at == std::string::npos ? 0.0 : std::strtod(tag.c_str() + at + std::strlen(key), nullptr);
    };
    return {number(" width=\""), number(" height=\"")};
}

// Folders of art/ with pictures in them, one test each so they run side by side.
std::vector<std::string> folders() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(kAssets / "art", ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (!it->is_directory()) continue;
        for (const auto& f : fs::directory_iterator(it->path()))
            if (f.path().extension() == ".svg") {
                out.push_back(fs::relative(it->path(), kAssets).generic_string());
                break;
            }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class PictureReference : public testing::TestWithParam<std::string> {};

TEST_P(PictureReference, EveryPictureLooksAsLibrsvgDrawsIt) {
    const std::string version = run("rsvg-convert --version 2>/dev/null");
    ASSERT_FALSE(version.empty()) << "rsvg-convert is missing: scripts/setup.sh installs librsvg2-bin";
    const std::string folder = GetParam();
    std::string tag = folder;
    std::replace(tag.begin(), tag.end(), '/', '_');
    const fs::path cache_dir = fs::path(TIDY_TEST_CACHE_DIR) / "picture-reference";
    fs::create_directories(cache_dir);
    const fs::path cache_file = cache_dir / (tag + ".txt");
    std::map<std::uint64_t, double> cache;
    {
        std::ifstream in(cache_file);
        std::uint64_t k;
        double d;
        while (in >> k >> d) cache[k] = d;
    }
    const Sizes sizes = drawn_sizes();
    struct Job {
        fs::path file;
        std::pair<int, int> size;  // 0 x 0: its own
    };
    std::vector<Job> jobs;
    for (const auto& f : fs::directory_iterator(kAssets / folder)) {
        if (f.path().extension() != ".svg") continue;
        auto found = sizes.find(fs::relative(f.path(), kAssets).generic_string());
        if (found == sizes.end() || found->second.empty())
            jobs.push_back({f.path(), {0, 0}});
        else
            for (const auto& sz : found->second) jobs.push_back({f.path(), sz});
    }
    std::sort(jobs.begin(), jobs.end(),
              [](const Job& a, const Job& b) { return std::tie(a.file, a.size) < std::tie(b.file, b.size); });

    struct Result {
        std::string name;
        std::uint64_t key = 0;
        double diff = -1;
        std::string error;
        std::pair<int, int> size;
    };
    std::vector<Result> results(jobs.size());
    std::atomic<std::size_t> next{0};
    const fs::path tmp = fs::temp_directory_path() / ("tidy_picref_" + std::to_string(::getpid()) + "_" + tag);
    fs::create_directories(tmp);
    auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            Result& r = results[i];
            r.name = fs::relative(jobs[i].file, kAssets).generic_string();
            const std::string svg = read_all(jobs[i].file);
            const auto [nat_w, nat_h] = natural_size(svg);
            r.size = jobs[i].size.first > 0 ? jobs[i].size
                                            : std::pair{static_cast<int>(std::lround(nat_w * kPxPerDesignPx)),
                                                        static_cast<int>(std::lround(nat_h * kPxPerDesignPx))};
            if (r.size.first <= 0 || r.size.second <= 0 || nat_w <= 0 || nat_h <= 0) {
                r.error = "no size";
                continue;
            }
            r.key = fnv1a(version, fnv1a(svg + "@" + std::to_string(r.size.first) + "x" +
                                         std::to_string(r.size.second)));
            if (auto c = cache.find(r.key); c != cache.end()) {
                r.diff = c->second;
                continue;
            }
            auto game = to_rgba(engine::SdlTextures::rasterise_svg(svg, r.size.first, r.size.second, 1));
            if (!game) {
                r.error = "the game cannot draw it";
                continue;
            }
            // The same scale as the game's reader takes (it keeps the shape).
            const float scale = std::min(static_cast<float>(r.size.first) / static_cast<float>(nat_w),
                                         static_cast<float>(r.size.second) / static_cast<float>(nat_h));
            char zoom[32];
            std::snprintf(zoom, sizeof zoom, "%.9g", static_cast<double>(scale));
            const fs::path png = tmp / (std::to_string(i) + ".png");
            run(std::string("rsvg-convert -z ") + zoom + " -o " + quoted(png.string()) + " " +
                quoted(jobs[i].file.string()) + " 2>&1");
            auto ref = to_rgba(IMG_Load(png.c_str()));
            if (!ref || std::abs(ref->w - game->w) > 1 || std::abs(ref->h - game->h) > 1) {
                r.error = std::string("rsvg-convert did not draw it at ") + zoom;
                continue;
            }
            r.diff = mean_diff(*game, *ref);
            // TIDY_PICTURE_DUMP=DIR keeps both drawings of a picture over the limit, to look at.
            if (const char* dump = std::getenv("TIDY_PICTURE_DUMP"); dump && r.diff > kMaxMeanDiff) {
                std::string base = r.name + "@" + std::to_string(r.size.first);
                std::replace(base.begin(), base.end(), '/', '_');
                fs::create_directories(dump);
                fs::copy_file(png, fs::path(dump) / (base + ".rsvg.png"), fs::copy_options::overwrite_existing);
                SDL_Surface* g = SDL_CreateRGBSurfaceWithFormatFrom(game->px.data(), game->w, game->h, 32,
                                                                     game->w * 4, SDL_PIXELFORMAT_RGBA32);
                if (g) IMG_SavePNG(g, (fs::path(dump) / (base + ".game.png")).c_str());
                SDL_FreeSurface(g);
            }
        }
    };
    std::vector<std::thread> pool;
    const unsigned n = std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u);
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    fs::remove_all(tmp);

    std::ofstream out(cache_file.string() + ".tmp");
    double worst = 0;
    std::string worst_name;
    for (const Result& r : results) {
        EXPECT_TRUE(r.error.empty()) << r.name << ": " << r.error;
        if (!r.error.empty()) continue;
        EXPECT_LE(r.diff, kMaxMeanDiff) << r.name << " at " << r.size.first << "x" << r.size.second
                                        << " differs from librsvg's by " << r.diff << " of 255";
        // Only a picture that passes is remembered, so a failure shows every run.
        if (r.diff <= kMaxMeanDiff) out << r.key << " " << r.diff << "\n";
        if (r.diff >= worst) worst = r.diff, worst_name = r.name;
    }
    out.close();
    fs::rename(cache_file.string() + ".tmp", cache_file);
    std::printf("picture reference: %s: worst %s, %.3f of 255\n", folder.c_str(), worst_name.c_str(), worst);
}

INSTANTIATE_TEST_SUITE_P(Art, PictureReference, testing::ValuesIn(folders()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
