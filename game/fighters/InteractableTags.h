#pragma once
// Data asset: the object tags a trigger volume reacts to. Shared read-only by every volume
// that references it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetReader.h"

class InteractableTags {
public:
    std::vector<std::string> TagsToInteract;

    // Exact, case-sensitive.
    bool HasTag(const std::string& tag) const;

    // Every tag must be one of `knownTags`. Throws engine::asset::AssetError naming file and field.
    static InteractableTags Read(const engine::asset::Node& root, const std::vector<std::string>& knownTags);
    static InteractableTags Load(const std::filesystem::path& file,
                                 const std::vector<std::string>& knownTags);
    // The game's tag vocabulary (assets/tags/Tags.json: {"tags": [...]}).
    static std::vector<std::string> LoadKnownTags(const std::filesystem::path& file);
    static const std::vector<std::string>& KnownTags();
    // assets/tags/<name>.json, checked against the vocabulary, loaded once and shared.
    static std::shared_ptr<const InteractableTags> Named(const std::string& name);
};
