/*
 * Checks that Text::AsOneLine turns runs of blanks and line breaks into one space, trims both ends
 * and keeps an empty label empty.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

namespace {

TEST(TextTranscriptTest, ALabelReadsAsOneLineAsAPlayerSeesIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Players\n 5", "Players 5"},
        {"Fight!", "Fight!"},
        {"  Level\n\n2  ", "Level 2"},
        {"Tap to\r\ncontinue", "Tap to continue"},
        {"", ""},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(engine::ui::Text::AsOneLine(text), line) << text;
}

}  // namespace
