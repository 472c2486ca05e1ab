#pragma once
// An optional trace of the profile stores' writes, for scripts/kill-test: with WOBBLETON_COMMIT_LOG
// set (to anything but "" or "0") every write of a store file says on stderr when it starts and
// once it is committed, one line each:
//   [commit] begin prefs.db set coins=40
//   [commit] done prefs.db set coins=40
// A line is one write(2), so a kill never leaves half of one, and "done" comes only after SQLite
// has returned from the commit. In-memory stores say nothing.
#include <filesystem>
#include <string>

namespace engine::commitlog {

bool Enabled();
// `phase` is "begin" or "done"; `store` is the store's file.
void Write(const char* phase, const std::filesystem::path& store, const std::string& what);

}  // namespace engine::commitlog
