/*
 * Reads values out of nlohmann JSON documents and turns a bad one into an AnimAssetError. ReadFile
 * gives the parsed document; most of the readers then take an object, a key, the file name and
 * `where`, a path prefix put straight in front of the key in messages. String and Number go
 * through Field, which insists that the key exists. The Or variants use their fallback only when
 * the key is absent, so a null or a value of the wrong kind still throws.
 */
#pragma once
// Field readers for the animation assets: each names the file and the field path when the
// value is missing or of the wrong kind.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimAssetError.h"
#include "engine/core/Math.h"

namespace engine::anim::json {

inline nlohmann::json ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw AnimAssetError(file.string(), "(file)", "cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw AnimAssetError(file.string(), "(file)", std::string("not valid JSON: ") + e.what());
    }
}

// The result is a reference into `j`, so `j` has to outlive it. A `j` that is not an object is
// reported as the field missing.
inline const nlohmann::json& Field(const nlohmann::json& j, const char* key, const std::string& file,
                                   const std::string& where) {
    if (!j.is_object() || !j.contains(key)) throw AnimAssetError(file, where + key, "missing");
    return j.at(key);
}

inline std::string String(const nlohmann::json& j, const char* key, const std::string& file,
                          const std::string& where) {
    const auto& v = Field(j, key, file, where);
    if (!v.is_string()) throw AnimAssetError(file, where + key, "expected a string");
    return v.get<std::string>();
}

inline std::string StringOr(const nlohmann::json& j, const char* key, const std::string& fallback,
                            const std::string& file, const std::string& where) {
    if (!j.contains(key)) return fallback;
    return String(j, key, file, where);
}

inline float Number(const nlohmann::json& j, const char* key, const std::string& file,
                    const std::string& where) {
    const auto& v = Field(j, key, file, where);
    if (!v.is_number()) throw AnimAssetError(file, where + key, "expected a number");
    return v.get<float>();
}

inline float NumberOr(const nlohmann::json& j, const char* key, float fallback, const std::string& file,
                      const std::string& where) {
    if (!j.contains(key)) return fallback;
    return Number(j, key, file, where);
}

// The fallback goes through the same test as a value from the file, and is ignored when `required`
// is set.
inline float NonNegative(const nlohmann::json& j, const char* key, float fallback, bool required,
                         const std::string& file, const std::string& where) {
    float v = required ? Number(j, key, file, where) : NumberOr(j, key, fallback, file, where);
    if (v < 0)
        throw AnimAssetError(file, where + key, "expected a number of at least 0, got " + std::to_string(v));
    return v;
}

inline bool BoolOr(const nlohmann::json& j, const char* key, bool fallback, const std::string& file,
                   const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_boolean()) throw AnimAssetError(file, where + key, "expected true or false");
    return j.at(key).get<bool>();
}

inline const nlohmann::json& Array(const nlohmann::json& j, const char* key, bool required,
                                   const std::string& file, const std::string& where) {
    // Static because the function returns a reference: a local empty list would be gone before the
    // caller could loop over it.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!j.contains(key)) {
        if (required) throw AnimAssetError(file, where + key, "missing");
        return empty;
    }
    const auto& v = j.at(key);
    if (!v.is_array()) throw AnimAssetError(file, where + key, "expected a list");
    return v;
}

// Takes the value itself and its full field path, not a key. The size is tested before the
// elements because indexing a const list does no bounds check.
inline Vector3 Vec3(const nlohmann::json& v, const std::string& file, const std::string& field) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw AnimAssetError(file, field, "expected a list of three numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Makes the `where` prefix for the fields of one list item: "layers[0].", "states" and 2 give
// "layers[0].states[2].". The closing dot lets the readers append their key directly.
inline std::string Index(const std::string& where, const char* key, size_t i) {
    return where + key + "[" + std::to_string(i) + "].";
}

}  // namespace engine::anim::json
