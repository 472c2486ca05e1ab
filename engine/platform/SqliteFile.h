#pragma once
// Opens (or creates) one of the profile's SQLite stores with crash-safe settings and its schema.
#include <filesystem>

struct sqlite3;

namespace engine::platform {

// `what` names the store in messages ("event store"). Throws std::runtime_error naming the
// file when it cannot be opened or its schema cannot be written.
sqlite3* OpenSqliteStore(const std::filesystem::path& file, const char* what, const char* schema);

}  // namespace engine::platform
