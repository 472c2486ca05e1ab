#pragma once
// `wobbleton tournament`: plays every level x seed x skill asked for as its own headless,
// autoplayed run of this program (a fresh profile each), several at a time, and prints what
// came of them (app/TournamentTable.h).
#include <string>

struct CommandLine;

// 0 when every match gave a result (never-ending ones included), 1 when a match failed or a
// file could not be written, 2 for a level past the last one (with `usage`), 130 when stopped.
int RunTournamentCommand(const CommandLine& line, const std::string& usage);
