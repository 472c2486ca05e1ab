#pragma once
// Persistent store of integer preferences, one SQLite database in the profile directory.
// Every write is its own committed transaction, so a crash never loses an acknowledged one.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Prefs {
public:
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens or creates the store. A file that SQLite finds corrupt is moved aside (renamed
    // with a time stamp) and a fresh one is started; `notice` then says so. Throws PrefsError,
    // naming the file, when the store cannot be created or written (full disk, I/O error,
    // lock, permission): the file is then left as it was.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file, std::string* notice = nullptr);
    // An in-memory copy of the store's values: reads the file without creating, moving or
    // changing anything; writes go to the copy only. No file: no values. Throws PrefsError
    // naming the file when it cannot be read.
    static std::unique_ptr<Prefs> Snapshot(const std::filesystem::path& file);
    static std::unique_ptr<Prefs> InMemory();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::pair<std::string, int>> Entries() const;
    const std::filesystem::path& path() const { return path_; }
    // True once a write could not be stored (it was reported once).
    bool writeFailed() const { return writeFailed_; }

    // Observes every write (tests record them).
    void SetWriteListener(std::function<void(const std::string& key, int value)> l) {
        listener_ = std::move(l);
    }

    // The process-wide store used by the game; an in-memory one until the app opens the profile's.
    static Prefs& Instance();
    static void SetInstance(std::unique_ptr<Prefs> prefs);

private:
    Prefs() = default;
    void Exec(const char* sql);
    void Load();

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::map<std::string, int> cache_;
    std::function<void(const std::string&, int)> listener_;
    bool writeFailed_ = false;
};

}  // namespace engine
