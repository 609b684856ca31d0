#pragma once
// Persistent integers and texts by key, kept in one JSON file.
//
// A flush writes a new file beside the old one, syncs it and renames it over the
// old one, so a crash at any moment leaves either the old or the new file whole.
// A file that cannot be read is moved aside (never deleted), reported once in the
// log, and the store starts from the defaults.
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    SettingsStore() = default;  // in memory only; flush() does nothing and succeeds
    explicit SettingsStore(std::filesystem::path file);

    bool has_key(const std::string& key) const;
    int get_int(const std::string& key, int fallback = 0) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    void set_int(const std::string& key, int value);
    void set_string(const std::string& key, const std::string& value);
    void delete_key(const std::string& key);
    void delete_all();

    // Returns false (and logs why) when the file could not be written; the values
    // stay in memory and the old file stays as it was.
    bool flush();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

    // The store the game uses. Always valid: an in-memory store until the app
    // installs one backed by a file.
    static SettingsStore& instance();
    static void install(SettingsStore* store);  // nullptr restores the in-memory one

private:
    void load();

    std::filesystem::path file_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> texts_;
    bool dirty_ = false;
    bool keep_unreadable_ = false;  // an unreadable file that could not be moved aside
};

}  // namespace engine
