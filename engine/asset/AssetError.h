#pragma once
// A data asset that cannot be used. The message names the file, the field path inside it and what
// was expected there, e.g.
//   assets/levels/Levels.json: field "levels[2].bots": expected an integer from 1 to 7, found 9
// Loaders throw it when an asset is loaded; the program's entry point prints it and exits with a
// failure status, so a bad file never becomes a silent default or a crash in the middle of a match.
#include <stdexcept>
#include <string>

namespace engine::asset {

class AssetError : public std::runtime_error {
public:
    // `field` is the path inside the file ("" for the file as a whole); `message` says what was
    // expected and, where there is one, what was found.
    AssetError(const std::string& file, const std::string& field, const std::string& message);

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

}  // namespace engine::asset
