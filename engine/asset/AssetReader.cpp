/*
 * Turns JSON text into an in-memory tree and hands out views of its values that check kind and
 * range before returning anything. Text passes a nesting scan, then a SAX builder fills the tree,
 * and the result goes into a document on the heap that the views share. Each view holds a raw
 * pointer into that tree and the field path that led there, so the tree must not change once a
 * view exists. A failed check throws with the file and path. The overloads taking a key first
 * settle whether the field is present, then hand over to the check on the value itself.
 */
#include "engine/asset/AssetReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::asset {

namespace {

using Json = nlohmann::ordered_json;

// Numbers in messages: short and readable, never a 300-digit expansion.
std::string Num(double v) {
    // Seven significant digits print the largest float as 3.402823e+38, and a bound such as 0.1f,
    // widened to double, as 0.1 rather than with its rounding tail.
    std::ostringstream s;
    s.precision(7);
    s << v;
    return s.str();
}

// Three names give "A, B or C", two give "A or B", and one stands alone; an empty list gives an
// empty string.
std::string Joined(const std::vector<std::string_view>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

// A key at the top of the document gets no leading dot: "levels", then "levels.bots" below it.
std::string KeyPath(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Builds the document while keeping the path of the value being read, so that a parse error (a
// number too large for a double among them) names its field like any other bad value.
class Builder final : public Json::json_sax_t {
public:
    // The handlers return true to keep the parser going; errors leave by exception instead,
    // through the parser and out of Node::Parse.
    explicit Builder(std::string file) : file_(std::move(file)) {}
    Json root;

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool v) override { return Put(Json(v)); }
    bool number_integer(number_integer_t v) override { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
    bool string(string_t& v) override { return Put(Json(v)); }
    // JSON text has no binary values, but the interface demands the handler.
    bool binary(binary_t&) override { return Put(Json(nullptr)); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        // The parser reports a key only inside an open object, so there is a frame to look at.
        Frame& f = frames_.back();
        // A member is stored when its value arrives, so a key already present here belongs to an
        // earlier member; without this check the later value would overwrite it. The frame still
        // holds the previous key, hence Path(false) plus the new one: in {"x":{"a":1,"a":2}} the
        // error names "x.a".
        if (f.value->contains(k))
            throw AssetError(file_, KeyPath(Path(false), k), "appears twice in one object");
        f.key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        if (e.id == 406)  // number overflow
            throw AssetError(file_, Path(true), "expected a finite number, found " + token);
        std::string what = e.what();
        // The library's text starts with a bracketed exception id; what follows the first "] " is
        // the readable part.
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        throw AssetError(file_, Path(true), "not valid JSON: " + what);
    }

private:
    struct Frame {
        // Points into the tree under `root`. The open frames form one chain from the root down,
        // and a container's frame is popped before its next sibling is stored, so growth of a
        // parent's storage moves finished values and no value that a frame points to.
        Json* value;
        std::string key;  // the member being read, for objects
    };

    // The path of the value being read; `withCurrent` includes the member or element in progress.
    std::string Path(bool withCurrent) const {
        std::string p;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            bool last = i + 1 == frames_.size();
            if (last && !withCurrent) break;
            if (f.value->is_array())
                p += "[" + std::to_string(f.value->size()) + "]";
            else if (!f.key.empty())
                p = KeyPath(p, f.key);
        }
        return p;
    }

    // Stores a value where the reader stands: as the root if nothing is open, at the end of an
    // open list, or under the pending key of an open object. The returned address is what Open
    // needs to fill the new container in place.
    Json* Slot(Json v) {
        if (frames_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& top = *frames_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        Json& slot = top[frames_.back().key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(Json v) {
        Slot(std::move(v));
        return true;
    }
    bool Open(Json v) {
        // Slot runs before the push, so the new container is attached to its parent while the
        // parent is still the innermost frame.
        frames_.push_back({Slot(std::move(v)), {}});
        return true;
    }
    bool Close() {
        // The parent becomes the innermost frame again, and the next value or key goes there.
        frames_.pop_back();
        return true;
    }

    std::string file_;
    std::vector<Frame> frames_;
};

}  // namespace

// Without a field the message is just "file: message", rather than showing an empty pair of
// quotes.
AssetError::AssetError(const std::string& file, const std::string& field, const std::string& message)
    : std::runtime_error(field.empty() ? file + ": " + message
                                       : file + ": field \"" + field + "\": " + message),
      file_(file),
      field_(field) {}

// Views keep addresses of values inside `root`. Ordered objects and lists store their members in
// vectors, so adding or removing one later could move the others and leave those addresses
// dangling.
struct Node::Document {
    std::string file;
    Json root;
};

namespace {
// The cast is unchecked: the pointer must be the address of a Json inside a live Document, as
// Parse and the child accessors provide.
const Json& J(const void* v) {
    return *static_cast<const Json*>(v);
}
}  // namespace

Node Node::Load(const std::filesystem::path& file) {
    // A folder would read as nothing and a device (/dev/zero) for ever.
    std::error_code ec;
    // A missing file passes this test on purpose, so that the failed open below reports the
    // system's reason.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
        throw AssetError(file.string(), "", "cannot be read: not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string(), "", std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    // An empty file gives empty text, which is not valid JSON, so Parse refuses it.
    text << in.rdbuf();
    if (in.bad()) throw AssetError(file.string(), "", "cannot be read");
    return Parse(text.str(), file.string());
}

// Counts both kinds of bracket in one depth and does not match them up; a "[" closed by "}" is
// left for the parser to reject.
std::optional<size_t> LineNestedTooDeep(std::string_view text) {
    int depth = 0;
    size_t line = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 256th open bracket passes and the 257th returns its line.
            if (++depth > kMaxNesting) return line;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket leaves the depth at 0. If it went negative, later text could
            // nest past the limit unnoticed.
            --depth;
        }
    }
    return std::nullopt;
}

// The field is empty because no value has been read yet; the line number has to locate the
// problem.
void CheckNesting(std::string_view text, const std::string& fileName) {
    if (const auto line = LineNestedTooDeep(text))
        throw AssetError(fileName, "",
                         "expected lists and objects nested at most " + std::to_string(kMaxNesting) +
                             " deep, found deeper nesting at line " + std::to_string(*line));
}

Node Node::Parse(std::string_view text, std::string fileName) {
    // Must come before the move of `fileName` below, since the message needs it, and before
    // parsing, which builds the nested values.
    CheckNesting(text, fileName);
    auto doc = std::make_shared<Document>();
    doc->file = std::move(fileName);
    Builder builder(doc->file);
    // The result can be ignored because Builder throws on a parse error. Text left over after the
    // first value counts as such an error.
    Json::sax_parse(text, &builder);
    doc->root = std::move(builder.root);
    // Taken after the tree has moved into its final place and before `doc` is moved from. Moving
    // the shared pointer does not move the Document, so the address holds.
    const void* root = &doc->root;
    return Node(std::move(doc), root, "");
}

const std::string& Node::file() const {
    return doc_->file;
}

bool Node::IsObject() const {
    return J(value_).is_object();
}
bool Node::IsArray() const {
    return J(value_).is_array();
}
bool Node::IsString() const {
    return J(value_).is_string();
}
bool Node::IsNumber() const {
    return J(value_).is_number();
}
bool Node::IsBool() const {
    return J(value_).is_boolean();
}
bool Node::IsNull() const {
    return J(value_).is_null();
}

std::string Node::Shown() const {
    std::string s = J(value_).dump();
    // Up to 60 bytes are shown whole; a longer text keeps 57 and gains three dots, which makes 60
    // again.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

void Node::Fail(const std::string& expected) const {
    throw AssetError(file(), path_, "expected " + expected + ", found " + Shown());
}

// A present field is shown with its value and an absent one as "found nothing". If this value is
// no object, Find throws first and says that an object was expected.
void Node::FailField(std::string_view key, const std::string& expected) const {
    if (auto v = Find(key)) v->Fail(expected);
    throw AssetError(file(), ChildPath(key), "expected " + expected + ", found nothing");
}

std::string Node::ChildPath(std::string_view key) const {
    return KeyPath(path_, key);
}

// Returns false for a value that is no object instead of throwing; the required shortcuts then
// reach FailField, which reports the wrong kind.
bool Node::Has(std::string_view key) const {
    const Json& j = J(value_);
    return j.is_object() && j.find(key) != j.end();
}

Node Node::operator[](std::string_view key) const {
    if (!IsObject()) Fail("an object with the field \"" + std::string(key) + "\"");
    const Json& j = J(value_);
    auto it = j.find(key);
    if (it == j.end()) throw AssetError(file(), ChildPath(key), "expected a value, found nothing");
    return Node(doc_, &*it, ChildPath(key));
}

// A member whose value is null counts as found, so the shortcuts with a default throw on null
// instead of falling back to the default.
std::optional<Node> Node::Find(std::string_view key) const {
    if (!IsObject()) Fail("an object");
    const Json& j = J(value_);
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    return Node(doc_, &*it, ChildPath(key));
}

// Stops at the first unknown field in file order and lists the accepted names in the message.
void Node::Only(std::initializer_list<std::string_view> known) const {
    if (!IsObject()) Fail("an object");
    for (const auto& [k, v] : J(value_).items()) {
        bool ok = false;
        for (auto name : known) ok = ok || name == k;
        if (!ok)
            throw AssetError(file(), ChildPath(k),
                             "is not a known field (known: " + Joined(std::vector(known)) + ")");
    }
}

std::vector<std::pair<std::string, Node>> Node::Members() const {
    if (!IsObject()) Fail("an object");
    std::vector<std::pair<std::string, Node>> out;
    // `v` refers to the member inside the document, not to a copy, so its address may be kept in
    // the Node.
    for (const auto& [k, v] : J(value_).items()) out.emplace_back(k, Node(doc_, &v, ChildPath(k)));
    return out;
}

size_t Node::size() const {
    if (!IsArray()) Fail("a list");
    return J(value_).size();
}

Node Node::operator[](size_t index) const {
    // size() also checks that this is a list. In a list of 3 items, index 3 fails with a path
    // ending in "[3]".
    if (index >= size())
        throw AssetError(
            file(), path_ + "[" + std::to_string(index) + "]",
            "expected a value, found nothing (the list has " + std::to_string(size()) + " items)");
    return Node(doc_, &J(value_)[index], path_ + "[" + std::to_string(index) + "]");
}

std::vector<Node> Node::Items() const {
    std::vector<Node> out;
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) out.push_back((*this)[i]);
    return out;
}

std::string Node::String() const {
    if (!IsString()) Fail("a string");
    return J(value_).get<std::string>();
}

double Node::Number() const {
    if (!IsNumber()) Fail("a number");
    // Integers are accepted too; above 2^53 in magnitude they may be rounded to the nearest
    // double.
    double v = J(value_).get<double>();
    if (!std::isfinite(v)) Fail("a finite number");
    return v;
}

float Node::Float() const {
    double v = Number();
    // Checked before the cast, because converting a double outside float's range is undefined
    // behaviour.
    if (std::fabs(v) > std::numeric_limits<float>::max())
        Fail("a number within +-" + Num(std::numeric_limits<float>::max()));
    return static_cast<float>(v);
}

int Node::Int() const {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (!IsNumber()) Fail("an integer");
    const Json& j = J(value_);
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would
        // become -1 and pass the range test.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(hi)
                                   : (j.get<int64_t>() < lo || j.get<int64_t>() > hi))
            Fail("a 32-bit integer (from " + std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) +
                 ")");
        return static_cast<int>(j.get<int64_t>());
    }
    double v = j.get<double>();
    // A number written with a fraction or exponent is accepted if it is whole: 3.0 gives 3 and 2e3
    // gives 2000, while 2.5 is refused.
    if (!std::isfinite(v) || v != std::floor(v)) Fail("an integer");
    // 1e10 is whole but does not fit; casting it to int would be undefined, so the range test has
    // to come first.
    if (v < lo || v > hi)
        Fail("a 32-bit integer (from " + std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) +
             ")");
    return static_cast<int>(v);
}

bool Node::Bool() const {
    if (!IsBool()) Fail("true or false");
    return J(value_).get<bool>();
}

std::string Node::Name(size_t maxChars) const {
    const std::string expected = "a name of 1 to " + std::to_string(maxChars) + " characters";
    if (!IsString()) Fail(expected);
    const auto& s = J(value_).get_ref<const std::string&>();
    size_t chars = 0;
    // "né" is three bytes, 6E C3 A9; the last has the top bits 10 and is not counted, which gives
    // 2. Letters built from several code points count once per code point.
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;  // continuation bytes are no new character
    if (chars == 0 || chars > maxChars) Fail(expected);
    return s;
}

std::filesystem::path Node::FileIn(const std::filesystem::path& dir) const {
    const std::string expected = "a file path inside " + dir.string() + " (relative, without \"..\")";
    if (!IsString()) Fail(expected);
    const std::filesystem::path p = J(value_).get<std::string>();
    // Joining a path that has a root could discard `dir` altogether, so such paths are refused,
    // not just those that are fully absolute.
    if (p.empty() || p.has_root_path()) Fail(expected);
    // Whole parts are compared: "a..b.json" passes, while "sub/../x.json" is refused even though
    // it would end up inside `dir`. The disk is not consulted, so the file may not exist.
    for (const auto& part : p)
        if (part == "..") Fail(expected);
    return dir / p;
}

Vector3 Node::Vec3() const {
    const Json& j = J(value_);
    if (!j.is_array() || j.size() != 3) Fail("a list of three numbers [x, y, z]");
    // Each element goes through its own Node, so a bad one is named by index, such as "pos[1]";
    // braces evaluate left to right, so the first bad one is reported.
    return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float()};
}

float Node::FloatIn(float lo, float hi) const {
    // Tested here first so that a value of the wrong kind is told the range, not merely that a
    // number was expected. Both bounds are inclusive.
    if (!IsNumber()) Fail("a number from " + Num(lo) + " to " + Num(hi));
    double v = Number();
    if (v < lo || v > hi) Fail("a number from " + Num(lo) + " to " + Num(hi));
    return static_cast<float>(v);
}

int Node::IntIn(int lo, int hi) const {
    const std::string range = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!IsNumber()) Fail(range);
    // A fraction or a number beyond 32 bits fails inside Int with its more general message; the
    // range appears for integers that fit but lie outside it.
    int v = Int();
    if (v < lo || v > hi) Fail(range);
    return v;
}

// The index returned is a position in `names`; Enum uses it as an offset into its own list, so
// both must keep the same order. If a name occurs twice, the first wins. A value that is no string
// gets the same list of choices in its error.
size_t Node::EnumIndex(const std::vector<std::string_view>& names) const {
    if (IsString()) {
        const auto& s = J(value_).get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return i;
    }
    Fail("one of " + Joined(names));
}

size_t Node::OneOf(const std::vector<std::string>& names) const {
    // The views point into the caller's strings, which outlive this call.
    return EnumIndex(std::vector<std::string_view>(names.begin(), names.end()));
}

std::vector<Node> LoadFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) throw AssetError(dir.string(), "", "is not a folder");
    std::vector<std::filesystem::path> files;
    // The extension must match exactly, so "A.JSON" is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
    // If the folder cannot be opened, the loop ends at once with `ec` set. This test precedes the
    // one for an empty list, which would otherwise hide the real cause.
    if (ec) throw AssetError(dir.string(), "", "cannot be listed: " + ec.message());
    if (files.empty()) throw AssetError(dir.string(), "", "holds no declaration (*.json)");
    // The paths share one parent, so this orders by file name, as text: "10.json" comes before
    // "2.json".
    std::sort(files.begin(), files.end());
    std::vector<Node> out;
    out.reserve(files.size());
    // The first file that fails to load throws, so a caller gets the complete list or nothing.
    for (const auto& f : files) out.push_back(Node::Load(f));
    return out;
}

std::string Node::String(std::string_view key) const {
    // Checked before the lookup so that an absent field is reported with the kind wanted here,
    // where operator[] would say only "expected a value". The other required shortcuts do the
    // same.
    if (!Has(key)) FailField(key, "a string");
    return (*this)[key].String();
}
std::string Node::String(std::string_view key, std::string def) const {
    // The default covers an absent field, not a missing object: Find throws if this value is no
    // object.
    auto v = Find(key);
    return v ? v->String() : def;
}
float Node::Float(std::string_view key) const {
    if (!Has(key)) FailField(key, "a number");
    return (*this)[key].Float();
}
float Node::Float(std::string_view key, float def) const {
    auto v = Find(key);
    return v ? v->Float() : def;
}
int Node::Int(std::string_view key) const {
    if (!Has(key)) FailField(key, "an integer");
    return (*this)[key].Int();
}
int Node::Int(std::string_view key, int def) const {
    auto v = Find(key);
    return v ? v->Int() : def;
}
bool Node::Bool(std::string_view key) const {
    if (!Has(key)) FailField(key, "true or false");
    return (*this)[key].Bool();
}
bool Node::Bool(std::string_view key, bool def) const {
    auto v = Find(key);
    return v ? v->Bool() : def;
}
Vector3 Node::Vec3(std::string_view key) const {
    if (!Has(key)) FailField(key, "a list of three numbers [x, y, z]");
    return (*this)[key].Vec3();
}
Vector3 Node::Vec3(std::string_view key, Vector3 def) const {
    auto v = Find(key);
    return v ? v->Vec3() : def;
}
float Node::FloatIn(std::string_view key, float lo, float hi) const {
    if (!Has(key)) FailField(key, "a number from " + Num(lo) + " to " + Num(hi));
    return (*this)[key].FloatIn(lo, hi);
}
float Node::FloatIn(std::string_view key, float lo, float hi, float def) const {
    auto v = Find(key);
    return v ? v->FloatIn(lo, hi) : def;
}
int Node::IntIn(std::string_view key, int lo, int hi) const {
    if (!Has(key)) FailField(key, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    return (*this)[key].IntIn(lo, hi);
}
int Node::IntIn(std::string_view key, int lo, int hi, int def) const {
    auto v = Find(key);
    // The default is returned unchecked and may lie outside the range: with bounds 1 and 7 and a
    // default of 0, an absent field gives 0, while a written 0 is an error.
    return v ? v->IntIn(lo, hi) : def;
}

}  // namespace engine::asset
