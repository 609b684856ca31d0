#pragma once
// Persistent integers and texts by key, kept in one JSON file.
//
// A flush writes a new file beside the old one, syncs it and renames it over the
// old one, so a crash at any moment leaves either the old or the new file whole.
// A file that cannot be read for any reason (not JSON, nested too deep, not a
// regular file, too large) is moved aside byte for byte (never deleted), reported
// once in the log, and the store starts from the defaults. A file with one member
// of the wrong kind keeps every other value: only that member is left out and
// logged, and the file as it was is copied aside.
//
// One store owns the data folder: it holds an advisory lock on the folder for its
// lifetime. A store that finds the folder taken (a second game on the same data)
// reads the values, says once that its progress will not be kept, and never
// writes. Temporary files carry the process id, so they never collide. A store
// opened read-only (a page whose saves another tab of the browser holds) is such
// a second store from the start, whoever holds the folder.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Far above any count a player makes (starts, rewards), and far enough below the
// largest int that adding one never overflows.
inline constexpr int kStoredCountMax = 1'000'000;

// What the file holds. Members of other builds are kept as read.
struct SettingsData {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    nlohmann::json others = nlohmann::json::object();
};

// The file form both ways; parse_settings gives false with the reason in why when
// the file as a whole cannot be read. A member of the wrong kind (a fraction, a
// number past 32 bits) is left out, its reason added to dropped, and the rest read.
bool parse_settings(std::string_view text, SettingsData& out, std::string& why,
                    std::vector<std::string>* dropped = nullptr);
std::string format_settings(const SettingsData& data);

class SettingsStore {
public:
    SettingsStore() = default;  // in memory only; flush() does nothing and succeeds
    enum class Access { owner, read_only };
    explicit SettingsStore(std::filesystem::path file, Access access = Access::owner);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool has_key(const std::string& key) const;
    int get_int(const std::string& key, int fallback = 0) const;
    // The one way a stored counter or flag is read: fallback when absent or a text,
    // otherwise the value held within lo..hi. A value outside (a negative count, a
    // count that adding one to would overflow) is said once in the log.
    int get_clamped(const std::string& key, int fallback, int lo, int hi) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    void set_int(const std::string& key, int value);
    void set_string(const std::string& key, const std::string& value);
    void delete_key(const std::string& key);
    void delete_all();

    // Returns false (and logs why) when the file could not be written; the values
    // stay in memory and the old file stays as it was.
    bool flush();
    bool dirty() const { return dirty_; }
    // Every value held now, saved or not.
    SettingsData values() const { return {ints_, texts_, others_}; }
    const std::filesystem::path& file() const { return file_; }
    // False when another store holds the data folder; this one then never writes.
    bool owns_folder() const { return owner_; }

    // The store the game uses. Always valid: an in-memory store until the app
    // installs one backed by a file.
    static SettingsStore& instance();
    static void install(SettingsStore* store);  // nullptr restores the in-memory one

private:
    void lock_folder();
    void load();
    void keep_copy_of(const std::string& text, const std::vector<std::string>& dropped);

    std::filesystem::path file_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> texts_;
    nlohmann::json others_;  // top-level members this build does not know, written back as read
    bool dirty_ = false;
    bool owner_ = true;
    int lock_fd_ = -1;
    bool keep_unreadable_ = false;  // an unreadable file that could not be moved aside
};

}  // namespace engine
