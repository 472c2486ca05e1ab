#include "game/fighters/InteractableTags.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "game/fighters/FighterAssetError.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw FighterAssetError(file.string(), "(file)", "a readable tag list file");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw FighterAssetError(file.string(), "(file)", std::string("valid JSON (") + e.what() + ")");
    }
}

std::vector<std::string> StringList(const nlohmann::json& j, const char* key, const std::string& file) {
    if (!j.is_object() || !j.contains(key))
        throw FighterAssetError(file, key, "a list of tag names, found nothing");
    const auto& list = j.at(key);
    if (!list.is_array()) throw FighterAssetError(file, key, "a list of tag names, found " + list.dump());
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string())
            throw FighterAssetError(file, std::string(key) + "[" + std::to_string(i) + "]",
                                    "a tag name, found " + list[i].dump());
        out.push_back(list[i].get<std::string>());
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != key)
            throw FighterAssetError(file, it.key(), std::string("no such field (only \"") + key + "\")");
    return out;
}

}  // namespace

bool InteractableTags::HasTag(const std::string& tag) const {
    return std::find(TagsToInteract.begin(), TagsToInteract.end(), tag) != TagsToInteract.end();
}

InteractableTags InteractableTags::FromJson(const nlohmann::json& j, const std::string& file,
                                            const std::vector<std::string>& knownTags) {
    InteractableTags t;
    t.TagsToInteract = StringList(j, "TagsToInteract", file);
    for (size_t i = 0; i < t.TagsToInteract.size(); ++i)
        if (std::find(knownTags.begin(), knownTags.end(), t.TagsToInteract[i]) == knownTags.end()) {
            std::string list;
            for (const auto& k : knownTags) list += (list.empty() ? "" : ", ") + k;
            throw FighterAssetError(file, "TagsToInteract[" + std::to_string(i) + "]",
                                    "a known tag (" + list + "), found \"" + t.TagsToInteract[i] + "\"");
        }
    return t;
}

InteractableTags InteractableTags::Load(const std::filesystem::path& file,
                                        const std::vector<std::string>& knownTags) {
    return FromJson(ReadJson(file), file.string(), knownTags);
}

std::vector<std::string> InteractableTags::LoadKnownTags(const std::filesystem::path& file) {
    return StringList(ReadJson(file), "tags", file.string());
}

const std::vector<std::string>& InteractableTags::KnownTags() {
    static const std::vector<std::string> tags =
        LoadKnownTags(engine::platform::AssetsDir() / "tags" / "Tags.json");
    return tags;
}

std::shared_ptr<const InteractableTags> InteractableTags::Named(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const InteractableTags>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto t = std::make_shared<const InteractableTags>(
        Load(engine::platform::AssetsDir() / "tags" / (name + ".json"), KnownTags()));
    cache.emplace(name, t);
    return t;
}
