/*
 * Writes one-line trace messages about store writes to stderr when an environment variable
 * switches them on.
 */
#include "engine/prefs/CommitLog.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace engine::commitlog {

bool Enabled() {
    // Read once, so later changes to the variable have no effect.
    static const bool on = [] {
        const char* v = std::getenv("WOBBLETON_COMMIT_LOG");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return on;
}

void Write(const char* phase, const std::filesystem::path& store, const std::string& what) {
    if (!Enabled() || store.empty() || store == ":memory:") return;
    std::string line = std::string("[commit] ") + phase + " " + store.filename().string() + " " + what;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    line += '\n';
    const char* p = line.data();
    size_t left = line.size();
    // A write may take only part of the line, so the rest is sent again from where it stopped.
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace engine::commitlog
