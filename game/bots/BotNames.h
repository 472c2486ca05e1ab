#pragma once
// The display names drawn for bots (assets/bots/BotNames.json). Names may repeat within a
// match; the list must not be empty, and each name is 1 to `kMaxNameLength` characters, short
// enough to sit over a fighter's head and on one leaderboard row.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BotNames {
public:
    static constexpr size_t kMaxNameLength = 32;
    std::vector<std::string> names;

    // A bad file throws engine::asset::AssetError naming file and field.
    static BotNames Parse(std::string_view text, const std::string& fileName);
    static BotNames Load(const std::filesystem::path& file);
    static std::shared_ptr<const BotNames> Default();
};
