/*
 * Reads the bot name list from JSON and checks it while reading. Text and file input both go
 * through one conversion, so they obey the same rules, and the default list is loaded once and
 * then shared as read-only.
 */
#include "game/bots/BotNames.h"

#include <mutex>

#include "engine/asset/AssetReader.h"
#include "engine/platform/Paths.h"

namespace {

BotNames FromNode(const engine::asset::Node& root) {
    root.Only({"names"});
    const auto list = root["names"];
    if (list.size() == 0) list.Fail("a list of at least one name");
    BotNames n;
    for (const auto& item : list.Items()) {
        n.names.push_back(item.Name(BotNames::kMaxNameLength));
    }
    return n;
}

}  // namespace

BotNames BotNames::Parse(std::string_view text, const std::string& fileName) {
    return FromNode(engine::asset::Node::Parse(text, fileName));
}

BotNames BotNames::Load(const std::filesystem::path& file) {
    return FromNode(engine::asset::Node::Load(file));
}

std::shared_ptr<const BotNames> BotNames::Default() {
    // If loading throws, the flag stays unset and the next call tries again.
    static std::once_flag once;
    static std::shared_ptr<const BotNames> names;
    std::call_once(once, [] {
        names =
            std::make_shared<const BotNames>(Load(engine::platform::AssetsDir() / "bots" / "BotNames.json"));
    });
    return names;
}
