/*
 * Reads tag lists from JSON assets and refuses bad ones at load time. Named is the usual way in:
 * it takes the vocabulary from KnownTags, has Load and Read check the file against it, and caches
 * the result. TagList does the parsing for both kinds of file. Faults are raised on the node
 * concerned, so the error can point at the entry.
 */
#include "game/fighters/InteractableTags.h"

#include <algorithm>
#include <map>

#include "engine/platform/Paths.h"

namespace {

// The one field of a tag file: a list of tag names.
std::vector<std::string> TagList(const engine::asset::Node& root, const char* key) {
    if (!root.Has(key)) root.FailField(key, "a list of tag names");
    std::vector<std::string> out;
    for (const engine::asset::Node& n : root[key].Items()) out.push_back(n.String());
    root.Only({key});
    return out;
}

}  // namespace

bool InteractableTags::HasTag(const std::string& tag) const {
    return std::find(TagsToInteract.begin(), TagsToInteract.end(), tag) != TagsToInteract.end();
}

InteractableTags InteractableTags::Read(const engine::asset::Node& root,
                                        const std::vector<std::string>& knownTags) {
    InteractableTags t;
    t.TagsToInteract = TagList(root, "TagsToInteract");
    // TagList keeps only strings, so the nodes are fetched again for reporting; index i means the
    // same entry in both because the order is kept.
    const engine::asset::Node list = root["TagsToInteract"];
    for (size_t i = 0; i < t.TagsToInteract.size(); ++i)
        if (std::find(knownTags.begin(), knownTags.end(), t.TagsToInteract[i]) == knownTags.end()) {
            std::string names;
            for (const auto& k : knownTags) names += (names.empty() ? "" : ", ") + k;
            list[i].Fail("a known tag (" + names + ")");
        }
    return t;
}

InteractableTags InteractableTags::Load(const std::filesystem::path& file,
                                        const std::vector<std::string>& knownTags) {
    return Read(engine::asset::Node::Load(file), knownTags);
}

std::vector<std::string> InteractableTags::LoadKnownTags(const std::filesystem::path& file) {
    const engine::asset::Node root = engine::asset::Node::Load(file);
    std::vector<std::string> tags = TagList(root, "tags");
    // Checked here, or the fault would surface as an unknown tag in whichever file is read next.
    const engine::asset::Node list = root["tags"];
    if (tags.empty()) list.Fail("a list of at least one tag name");
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].empty()) list[i].Fail("a tag name that is not empty");
        // Searches only the entries before i, so the repeat is reported and not the first use: for
        // A, B, A the check at i = 2 looks through A, B and finds A.
        if (std::find(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(i), tags[i]) !=
            tags.begin() + static_cast<std::ptrdiff_t>(i))
            list[i].Fail("a tag not listed before, \"" + tags[i] + "\" is repeated");
    }
    return tags;
}

const std::vector<std::string>& InteractableTags::KnownTags() {
    // Read on the first call and kept for the rest of the run; if loading throws, the next call
    // tries again.
    static const std::vector<std::string> tags =
        LoadKnownTags(engine::platform::AssetsDir() / "tags" / "Tags.json");
    return tags;
}

std::shared_ptr<const InteractableTags> InteractableTags::Named(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const InteractableTags>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // A load that throws never reaches the cache, so a failed name is read again when next asked
    // for.
    auto t = std::make_shared<const InteractableTags>(
        Load(engine::platform::AssetsDir() / "tags" / (name + ".json"), KnownTags()));
    cache.emplace(name, t);
    return t;
}
