#pragma once
// One finished match as a line of JSON, for `--json` runs.
#include <string>

struct MatchRecord;

std::string MatchJsonLine(const MatchRecord& record);
