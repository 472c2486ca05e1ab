#pragma once
// A fighter data asset that cannot be used: the message names the file, the field and what
// was expected. Nothing catches it below the program's entry point, which prints it and
// exits with a failure status.
#include <stdexcept>
#include <string>

class FighterAssetError : public std::runtime_error {
public:
    FighterAssetError(const std::string& file, const std::string& field, const std::string& expected)
        : std::runtime_error(file + ": field \"" + field + "\": expected " + expected),
          file_(file),
          field_(field) {}
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};
