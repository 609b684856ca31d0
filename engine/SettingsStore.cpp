#include "engine/SettingsStore.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/FileRead.hpp"
#include "engine/JsonText.hpp"
#include "engine/Log.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// In the page the files are in memory and the browser's database keeps them
// (app/WebSaves.js mounts it): each save is copied there, one copy at a time,
// and a save made during a copy is copied again after it.
// clang-format off
EM_JS(void, tidy_keep_in_browser, (), {
    var sync = function() {
        Module['tidySaving'] = 1;
        FS.syncfs(false, function(err) {
            if (err) console.warn('settings: the browser did not keep the saves (' + err + ')');
            if (Module['tidySaving'] === 2) sync(); else Module['tidySaving'] = 0;
        });
    };
    if (Module['tidySaving']) Module['tidySaving'] = 2; else sync();
});
// clang-format on
#endif

// File form: {"version":1,"ints":{"key":1,...},"texts":{"key":"value",...}}.
// Unknown top-level members are kept and written back unchanged, so an older build
// can read a newer file without erasing what it does not know; a version other
// than 1 makes the file unreadable, a value of the wrong kind only that member.
//
// The file is written with POSIX calls (open/fsync/rename): the standard library
// offers no way to sync a file or a directory, and without the syncs a power loss
// right after the rename can leave an empty file behind the new name.

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kVersion = 1;
// Far above any real settings file; a larger one is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

SettingsStore*& installed() {
    static SettingsStore* store = nullptr;
    return store;
}

std::string errno_text(int err) { return std::strerror(err); }

fs::path with_suffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

bool path_exists(const fs::path& p) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return fs::exists(fs::symlink_status(p, ec));
}

// Fills ints/texts from the parsed document; false with a reason when the file's
// shape is wrong. A single member of the wrong kind is left out and named in
// dropped: one odd value must not cost every other one.
bool read_document(const nlohmann::json& doc, std::map<std::string, int>& ints,
                   std::map<std::string, std::string>& texts, nlohmann::json& others, std::string& why,
                   std::vector<std::string>& dropped) {
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    if (auto v = doc.find("version"); v != doc.end()) {
        if (!v->is_number_integer() || v->get<long long>() != kVersion) {
            why = "unsupported version " + json_brief(*v);
            return false;
        }
    }
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) {
            why = "'ints' is not an object";
            return false;
        }
        for (const auto& [key, value] : it->items()) {
            bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= INT_MAX
                        : value.is_number_integer()
                            ? value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX
                            : false;
            if (!fits) {
                dropped.push_back("ints " + quote(key) + " is not a 32-bit integer: " + escape(json_brief(value)));
                continue;
            }
            ints[key] = value.get<int>();
        }
    }
    if (auto it = doc.find("texts"); it != doc.end()) {
        if (!it->is_object()) {
            why = "'texts' is not an object";
            return false;
        }
        for (const auto& [key, value] : it->items()) {
            if (!value.is_string()) {
                dropped.push_back("texts " + quote(key) + " is not a text: " + escape(json_brief(value)));
                continue;
            }
            texts[key] = value.get<std::string>();
        }
    }
    others = nlohmann::json::object();
    for (const auto& [key, value] : doc.items())
        if (key != "version" && key != "ints" && key != "texts") others[key] = value;
    return true;
}

// Temporary files of flushes: "<file>.tmp.<pid>" now, "<file>.tmp" from older builds.
bool is_temp_of(const fs::path& candidate, const fs::path& file) {
    std::string prefix = file.filename().string() + ".tmp";
    std::string name = candidate.filename().string();
    return name.compare(0, prefix.size(), prefix) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '.');
}

bool write_all(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
bool sync_directory(const fs::path& dir, std::string& why) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open the folder to sync it: " + errno_text(errno);
        return false;
    }
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is as safe as they allow.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        why = "cannot sync the folder: " + errno_text(err);
        return false;
    }
    return true;
}

}  // namespace

bool parse_settings(std::string_view text, SettingsData& out, std::string& why, std::vector<std::string>* dropped) {
    JsonError err;
    std::optional<nlohmann::json> doc = parse_json(text, &err);
    if (!doc) {
        why = "not valid JSON: " + err.what;
        return false;
    }
    SettingsData read;
    std::vector<std::string> left_out;
    if (!read_document(*doc, read.ints, read.texts, read.others, why, left_out)) {
        why = one_line(why);  // keys from the file go into the log
        return false;
    }
    out = std::move(read);
    if (dropped) *dropped = std::move(left_out);
    return true;
}

std::string format_settings(const SettingsData& data) {
    nlohmann::json doc = data.others.is_object() ? data.others : nlohmann::json::object();
    doc["version"] = kVersion;
    doc["ints"] = nlohmann::json::object();
    doc["texts"] = nlohmann::json::object();
    for (const auto& [key, value] : data.ints) doc["ints"][key] = value;
    for (const auto& [key, value] : data.texts) doc["texts"][key] = value;
    // Bytes that are not UTF-8 cannot go into JSON; replacing them keeps every other
    // value saveable instead of failing every flush from then on.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

SettingsStore::SettingsStore(std::filesystem::path file, Access access) : file_(std::move(file)) {
    if (file_.empty()) return;
    if (access == Access::read_only) {
        owner_ = false;
        Log::line("settings: another tab is using the saves; playing on, but progress made now will not be kept");
    } else {
        lock_folder();
    }
    load();
}

SettingsStore::~SettingsStore() {
    if (lock_fd_ >= 0) ::close(lock_fd_);  // releases the folder
}

void SettingsStore::lock_folder() {
    fs::path dir = file_.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows at the first flush
    lock_fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_fd_ < 0) return;
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) return;
    int err = errno;
    ::close(lock_fd_);
    lock_fd_ = -1;
    // A file system without locks cannot tell; the unique temporary names still keep
    // two writers from tearing each other's file.
    if (err != EWOULDBLOCK) return;
    owner_ = false;
    Log::line("settings: another game is using " + dir.string() +
              "; playing on, but progress made now will not be kept");
}

bool SettingsStore::has_key(const std::string& key) const { return ints_.count(key) > 0 || texts_.count(key) > 0; }

int SettingsStore::get_int(const std::string& key, int fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

int SettingsStore::get_clamped(const std::string& key, int fallback, int lo, int hi) const {
    auto said = [&](const std::string& what, int read) {
        Log::once("settings: " + quote(key) + " " + what + " is not from " + std::to_string(lo) + " to " +
                  std::to_string(hi) + "; read as " + std::to_string(read));
        return read;
    };
    if (auto it = ints_.find(key); it != ints_.end()) {
        const int v = it->second;
        const int held = v < lo ? lo : v > hi ? hi : v;
        return held == v ? v : said(std::to_string(v), held);
    }
    if (auto it = texts_.find(key); it != texts_.end()) return said(quote(it->second), fallback);
    return fallback;
}

std::string SettingsStore::get_string(const std::string& key, const std::string& fallback) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? fallback : it->second;
}

// A key holds one kind at a time: writing an integer drops a text of the same key.
void SettingsStore::set_int(const std::string& key, int value) {
    auto it = ints_.find(key);
    if (it != ints_.end() && it->second == value) return;
    ints_[key] = value;
    texts_.erase(key);
    dirty_ = true;
}

void SettingsStore::set_string(const std::string& key, const std::string& value) {
    auto it = texts_.find(key);
    if (it != texts_.end() && it->second == value) return;
    texts_[key] = value;
    ints_.erase(key);
    dirty_ = true;
}

void SettingsStore::delete_key(const std::string& key) {
    if (ints_.erase(key) + texts_.erase(key) > 0) dirty_ = true;
}

void SettingsStore::delete_all() {
    if (ints_.empty() && texts_.empty()) return;
    ints_.clear();
    texts_.clear();
    dirty_ = true;
}

void SettingsStore::load() {
    std::error_code ec;
    // Leftovers of flushes that never reached their rename; the main file wins. Only
    // the owner may sweep: another owner's flush could be under way.
    if (owner_ && lock_fd_ >= 0) {
        fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
        std::vector<fs::path> stale;
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (is_temp_of(it->path(), file_)) stale.push_back(it->path());
        for (const auto& p : stale) fs::remove(p, ec);
    }

    if (!path_exists(file_)) return;

    std::string why;
    std::optional<std::string> text = read_file(file_, &why, kMaxFileBytes);
    if (text) {
        SettingsData read;
        std::vector<std::string> dropped;
        if (parse_settings(*text, read, why, &dropped)) {
            ints_ = std::move(read.ints);
            texts_ = std::move(read.texts);
            others_ = std::move(read.others);
            if (!dropped.empty()) keep_copy_of(*text, dropped);
            return;
        }
    }
    if (!owner_) {
        Log::line("settings: " + file_.string() + " could not be read (" + why + "); starting from defaults");
        return;
    }

    // Keep the unreadable file for a person to look at; never delete it. The rename
    // moves the name itself, so a link or a FIFO is kept as it was.
    fs::path aside = with_suffix(file_, ".corrupt");
    for (int n = 1; path_exists(aside); ++n) aside = with_suffix(file_, ".corrupt." + std::to_string(n));
    fs::rename(file_, aside, ec);
    if (!ec) {
        Log::line("settings: " + file_.string() + " could not be read (" + why + "); set aside as " + aside.string() +
                  ", starting from defaults");
        return;
    }
    // It could not be moved: refuse to write over it rather than lose it.
    keep_unreadable_ = true;
    Log::line("settings: " + file_.string() + " could not be read (" + why + ") nor set aside (" + ec.message() +
              "); starting from defaults, it will not be overwritten");
}

// The members that read are kept; the file as it was is copied aside for a person
// to look at, and the next flush writes the values without the dropped ones.
void SettingsStore::keep_copy_of(const std::string& text, const std::vector<std::string>& dropped) {
    for (const std::string& d : dropped)
        Log::line("settings: " + file_.string() + ": " + d + "; left out, the other values are kept");
    if (!owner_) return;
    dirty_ = true;
    fs::path aside = with_suffix(file_, ".corrupt");
    for (int n = 1; path_exists(aside); ++n) aside = with_suffix(file_, ".corrupt." + std::to_string(n));
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    int err = fd < 0 ? errno : 0;
    bool copied = false;
    if (fd >= 0) {
        copied = write_all(fd, text) && ::fsync(fd) == 0;
        if (!copied) err = errno;
        if (::close(fd) != 0 && copied) {
            copied = false;
            err = errno;
        }
        if (!copied) ::unlink(aside.c_str());
    }
    if (copied) {
        Log::line("settings: " + file_.string() + " as it was is copied to " + aside.string());
        return;
    }
    // Without a copy the file is not overwritten: what it held stays for a person.
    keep_unreadable_ = true;
    Log::line("settings: " + file_.string() + " could not be copied aside (" + errno_text(err) +
              "); it will not be overwritten");
}

bool SettingsStore::flush() {
    // Another game owns the folder: said once at the start, and nothing is written.
    if (file_.empty() || !owner_) {
        dirty_ = false;
        return true;
    }
    if (!dirty_ && path_exists(file_)) return true;

    auto fail = [&](const std::string& why) {
        Log::line("settings: cannot write " + file_.string() + ": " + why);
        return false;
    };
    if (keep_unreadable_) return fail("the unreadable old file is still in the way");

    fs::path dir = file_.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) return fail("cannot create the folder " + dir.string() + ": " + ec.message());
    }

    std::string data = format_settings({ints_, texts_, others_});

    fs::path tmp = with_suffix(file_, ".tmp." + std::to_string(::getpid()));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail("cannot create " + tmp.string() + ": " + errno_text(errno));
    std::string why;
    if (!write_all(fd, data))
        why = "write failed: " + errno_text(errno);
    else if (::fsync(fd) != 0)
        why = "sync failed: " + errno_text(errno);
    if (::close(fd) != 0 && why.empty()) why = "close failed: " + errno_text(errno);
    if (why.empty() && ::rename(tmp.c_str(), file_.c_str()) != 0)
        why = "cannot rename " + tmp.string() + " over it: " + errno_text(errno);
    if (!why.empty()) {
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // The new file is in place; without the folder sync a power loss could still undo it.
    if (!sync_directory(dir, why)) return fail(why);
#if defined(__EMSCRIPTEN__)
    tidy_keep_in_browser();
#endif
    dirty_ = false;
    return true;
}

SettingsStore& SettingsStore::instance() {
    static SettingsStore in_memory;
    SettingsStore* s = installed();
    return s ? *s : in_memory;
}

void SettingsStore::install(SettingsStore* store) { installed() = store; }

}  // namespace engine
