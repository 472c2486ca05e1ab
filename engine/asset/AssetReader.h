#pragma once
// The one reader of the game's JSON data assets (levels, arena layouts, brains, state table, tag
// lists, animation clips and controllers, service settings).
//
// A `Node` is a read-only view of one value in a loaded document. Every accessor checks what it
// reads: a missing required field, a value of the wrong kind, a number out of its range, a name
// that is not one of an enumeration's, an unknown field where `Only` lists the known ones, all
// throw `AssetError` naming the file, the field path (`levels[2].traps[0].kind`) and what was
// expected and found. Numbers that do not fit a double (1e400) are caught while parsing and named
// the same way. Objects keep the order of the file; a key given twice in one object is an error.
//
// Lists and objects nested deeper than `kMaxNesting` are refused before anything is parsed or
// printed, naming the file: no data asset needs more, and a value nested 100,000 deep would
// otherwise exhaust the stack when it is printed or freed.
//
// Nodes share their document, so they stay valid however long they are kept. The JSON library is
// an implementation detail: nothing of it is visible here.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/asset/AssetError.h"
#include "engine/core/Math.h"

namespace engine::asset {

// How deep lists and objects may be nested in any JSON text the game reads.
constexpr int kMaxNesting = 256;

// The line of `text` where lists and objects first nest deeper than `kMaxNesting`, if they do. A
// scan of the brackets outside strings: nothing is built, so it is safe on any input, valid JSON
// or not.
std::optional<size_t> LineNestedTooDeep(std::string_view text);
// Throws AssetError naming `fileName` and that line when there is one.
void CheckNesting(std::string_view text, const std::string& fileName);

class Node {
public:
    // Reads and parses a file; an unreadable file or invalid JSON throws AssetError.
    static Node Load(const std::filesystem::path& file);
    // Parses text; `fileName` is what error messages call it (a path, or e.g. an environment variable).
    static Node Parse(std::string_view text, std::string fileName);

    const std::string& file() const;
    // The field path of this value inside its file; "" for the document itself.
    const std::string& path() const { return path_; }

    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;
    bool IsNull() const;

    // Objects.
    bool Has(std::string_view key) const;                            // this is an object holding `key`
    Node operator[](std::string_view key) const;                     // required field
    std::optional<Node> Find(std::string_view key) const;            // optional field
    void Only(std::initializer_list<std::string_view> known) const;  // any other field is an error
    std::vector<std::pair<std::string, Node>> Members() const;       // in file order

    // Lists.
    size_t size() const;
    Node operator[](size_t index) const;
    std::vector<Node> Items() const;

    // This value itself, checked.
    std::string String() const;
    double Number() const;  // finite
    float Float() const;    // finite and within a float's range
    int Int() const;        // a whole number within 32 bits
    bool Bool() const;
    // A name: a string of 1 to `maxChars` characters (UTF-8 characters, not bytes).
    std::string Name(size_t maxChars) const;
    // A file named relative to `dir` that stays inside it: not absolute, no ".." part. A path that
    // leads elsewhere is this field's error, before anything there is read.
    std::filesystem::path FileIn(const std::filesystem::path& dir) const;
    Vector3 Vec3() const;  // [x, y, z]
    float FloatIn(float lo, float hi) const;
    int IntIn(int lo, int hi) const;

    // Field shortcuts: required, or `def` when the field is absent (a present field of the wrong
    // kind is still an error).
    std::string String(std::string_view key) const;
    std::string String(std::string_view key, std::string def) const;
    float Float(std::string_view key) const;
    float Float(std::string_view key, float def) const;
    int Int(std::string_view key) const;
    int Int(std::string_view key, int def) const;
    bool Bool(std::string_view key) const;
    bool Bool(std::string_view key, bool def) const;
    Vector3 Vec3(std::string_view key) const;
    Vector3 Vec3(std::string_view key, Vector3 def) const;
    float FloatIn(std::string_view key, float lo, float hi) const;
    float FloatIn(std::string_view key, float lo, float hi, float def) const;
    int IntIn(std::string_view key, int lo, int hi) const;
    int IntIn(std::string_view key, int lo, int hi, int def) const;

    // Enumerations by name (exact, case-sensitive): "expected one of A, B or C" otherwise. The type
    // is named at the call: node.Enum<Kind>("kind", {{"Puncher", Kind::Puncher}, {"Spring", Kind::Spring}}).
    template <class E>
    E Enum(std::initializer_list<std::pair<std::string_view, E>> names) const {
        return (names.begin() + EnumIndex(Keys(names)))->second;
    }
    template <class E>
    E Enum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names) const {
        return (*this)[key].Enum(names);
    }
    template <class E>
    E Enum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names, E def) const {
        auto v = Find(key);
        return v ? v->Enum(names) : def;
    }

    // A name chosen from a list known only when the game runs (e.g. the arenas on disk): its index
    // in `names`, or "expected one of A, B or C" as for an enumeration.
    size_t OneOf(const std::vector<std::string>& names) const;

    // Throws AssetError for this value: "expected <expected>, found <this value>".
    [[noreturn]] void Fail(const std::string& expected) const;
    // Throws AssetError for field `key` of this object, which may be absent.
    [[noreturn]] void FailField(std::string_view key, const std::string& expected) const;

    // A short rendering of this value for messages (long values are cut).
    std::string Shown() const;

private:
    struct Document;
    Node(std::shared_ptr<const Document> doc, const void* value, std::string path)
        : doc_(std::move(doc)), value_(value), path_(std::move(path)) {}

    template <class E>
    static std::vector<std::string_view> Keys(std::initializer_list<std::pair<std::string_view, E>> names) {
        std::vector<std::string_view> keys;
        for (const auto& n : names) keys.push_back(n.first);
        return keys;
    }
    size_t EnumIndex(const std::vector<std::string_view>& names) const;
    std::string ChildPath(std::string_view key) const;

    std::shared_ptr<const Document> doc_;
    const void* value_;  // the JSON value inside doc_
    std::string path_;
};

// A registry's folder: every `*.json` file directly in `dir` (not in folders below it), loaded, in the order
// of the file names (so the order never depends on the file system). A missing folder, or one without a
// single declaration, is an AssetError naming the folder: a registry is never silently empty.
std::vector<Node> LoadFolder(const std::filesystem::path& dir);

}  // namespace engine::asset
