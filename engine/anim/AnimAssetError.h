#pragma once
// A controller or clip file that cannot be used. The message names the file, the field and
// what was expected; the program stops with it instead of guessing a value.
#include <stdexcept>
#include <string>

namespace engine::anim {

class AnimAssetError : public std::runtime_error {
public:
    AnimAssetError(const std::string& file, const std::string& field, const std::string& expected)
        : std::runtime_error("animation asset " + file + ": field \"" + field + "\": " + expected),
          file_(file),
          field_(field) {}
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

}  // namespace engine::anim
