// The one asset reader: typed fields with defaults, and every error naming the file, the field
// path and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/asset/AssetReader.h"
#include "support/TempDir.h"

namespace {

using engine::asset::AssetError;
using engine::asset::Node;

// The target type of the Enum lookups below. The reader is not tied to it: each call passes its
// own list pairing the names in the file with these values.
enum class Kind { Puncher, Spring, Roller };

// Parses one document and reads it through each typed getter. Its keys are out of alphabetical
// order on purpose, so that the order check at the end can tell file order from sorted order.
TEST(AssetReaderTest, ReadsTypedFieldsWithDefaultsAndKeepsFileOrder) {
    Node root = Node::Parse(R"({"name": "Meadow", "bots": 3, "speed": 2.5, "on": true,
        "at": [1, 2, 3], "kind": "Roller", "zeta": {}, "alpha": [10, 20]})",
                            "level.json");
    EXPECT_EQ(root.String("name"), "Meadow");
    // The bounds come with the call, not from the document; the error table below uses the same 1
    // to 7 to refuse a 9.
    EXPECT_EQ(root.IntIn("bots", 1, 7), 3);
    EXPECT_FLOAT_EQ(root.Float("speed"), 2.5f);
    EXPECT_TRUE(root.Bool("on"));
    EXPECT_EQ(root.Vec3("at"), engine::Vector3(1, 2, 3));
    EXPECT_EQ(root.Enum<Kind>(
                  "kind", {{"Puncher", Kind::Puncher}, {"Spring", Kind::Spring}, {"Roller", Kind::Roller}}),
              Kind::Roller);
    // Absent fields take the default; present ones are still checked.
    EXPECT_EQ(root.String("theme", "grass"), "grass");
    EXPECT_EQ(root.Int("traps", 4), 4);
    EXPECT_FALSE(root.Bool("night", false));
    // No <Kind> is needed here, since the type is deduced from the default. That default, Spring,
    // is not in the list of names, so a default is not checked against the list.
    EXPECT_EQ(root.Enum("missing", {{"Puncher", Kind::Puncher}}, Kind::Spring), Kind::Spring);
    EXPECT_THROW(root.Int("name", 1), AssetError);

    // "zeta" stands before "alpha" in the text, so a container that sorted its keys would fail
    // this comparison.
    std::vector<std::string> order;
    for (const auto& [key, value] : root.Members()) order.push_back(key);
    EXPECT_EQ(order,
              (std::vector<std::string>{"name", "bots", "speed", "on", "at", "kind", "zeta", "alpha"}));

    // A node kept after its root is gone still reads its document.
    Node list = Node::Parse(R"({"xs": [7, 8]})", "keep.json")["xs"];
    EXPECT_EQ(list.Items()[1].Int(), 8);
    // The path is spelled from the document's root, so the index follows the field name even
    // though only the list node was kept.
    EXPECT_EQ(list[1].path(), "xs[1]");
}

// One row of the error table: the text is parsed, then read is run on the root, and one of the two
// must throw.
struct ErrorCase {
    // Only labels the row in failure output; it takes no part in the check.
    const char* what;
    const char* json;
    // Left empty in the rows where Parse itself must refuse the text, such as numbers that
    // overflow a double and keys given twice.
    std::function<void(const Node&)> read;
    const char* message;  // the whole message
};

// Carries the parameter type and holds no state, so the rows cannot affect each other.
class AssetReaderErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AssetReaderErrorTest, NamesTheFileTheFieldAndWhatWasExpected) {
    const ErrorCase& c = GetParam();
    try {
        // Parse sits inside the try because some rows fail here, before read is reached. The file
        // name is just a label for messages; the text comes from the row.
        Node root = Node::Parse(c.json, "assets/f.json");
        c.read(root);
        FAIL() << c.what << ": no error";
    } catch (const AssetError& e) {
        // Compares the characters of the two C strings in full, so a change of wording in the
        // reader must be matched in the table.
        EXPECT_STREQ(e.what(), c.message) << c.what;
        EXPECT_EQ(e.file(), "assets/f.json");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetReaderErrorTest,
    ::testing::Values(
        ErrorCase{"missing required field", "{}", [](const Node& r) { r.String("name"); },
                  "assets/f.json: field \"name\": expected a string, found nothing"},
        ErrorCase{"wrong kind in a list", R"({"levels": [{"bots": 2}, {"bots": "x"}]})",
                  [](const Node& r) {
                      // The walk passes levels[0], whose bots is 2, and stops at levels[1], whose
                      // bots is text. The index in the message therefore has to come from the node
                      // reached, not from the list.
                      for (const Node& l : r["levels"].Items()) l.Int("bots");
                  },
                  "assets/f.json: field \"levels[1].bots\": expected an integer, found \"x\""},
        ErrorCase{"out of range", R"({"bots": 9})", [](const Node& r) { r.IntIn("bots", 1, 7); },
                  "assets/f.json: field \"bots\": expected an integer from 1 to 7, found 9"},
        ErrorCase{"fraction for an integer", R"({"bots": 2.5})", [](const Node& r) { r.Int("bots"); },
                  "assets/f.json: field \"bots\": expected an integer, found 2.5"},
        ErrorCase{
            "beyond 32 bits", R"({"coins": 3000000000})", [](const Node& r) { r.Int("coins"); },
            "assets/f.json: field \"coins\": expected a 32-bit integer (from -2147483648 to 2147483647), "
            "found 3000000000"},
        ErrorCase{
            "unknown name", R"({"kind": "Spinner"})",
            [](const Node& r) {
                // The message lists the names in the order given here, with "or" before the last
                // one.
                r.Enum<Kind>(
                    "kind", {{"Puncher", Kind::Puncher}, {"Spring", Kind::Spring}, {"Roller", Kind::Roller}});
            },
            "assets/f.json: field \"kind\": expected one of Puncher, Spring or Roller, found \"Spinner\""},
        ErrorCase{"unknown field", R"({"a": 1, "b": {"c": 1, "typo": 2}})",
                  [](const Node& r) {
                      // Lists what may appear, not what must: "d" is absent without complaint,
                      // while "typo" is refused.
                      r["b"].Only({"c", "d"});
                  },
                  "assets/f.json: field \"b.typo\": is not a known field (known: c or d)"},
        ErrorCase{"number too large for a double", R"({"adLatency": 1e400})", [](const Node&) {},
                  "assets/f.json: field \"adLatency\": expected a finite number, found 1e400"},
        ErrorCase{"overflow inside a list", R"({"a": {"b": [1, -1e309]}})", [](const Node&) {},
                  "assets/f.json: field \"a.b[1]\": expected a finite number, found -1e309"},
        ErrorCase{"overflow at the top", "1e400", [](const Node&) {},
                  "assets/f.json: expected a finite number, found 1e400"},
        ErrorCase{"key given twice", R"({"x": {"y": 1, "y": 2}})", [](const Node&) {},
                  "assets/f.json: field \"x.y\": appears twice in one object"},
        ErrorCase{"too large for a float", R"({"speed": 1e39})", [](const Node& r) { r.Float("speed"); },
                  "assets/f.json: field \"speed\": expected a number within +-3.402823e+38, found 1e+39"},
        ErrorCase{"short vector", R"({"at": [1, 2]})", [](const Node& r) { r.Vec3("at"); },
                  "assets/f.json: field \"at\": expected a list of three numbers [x, y, z], found [1,2]"},
        ErrorCase{"list index past the end", R"({"xs": [1]})", [](const Node& r) { r["xs"][3]; },
                  "assets/f.json: field \"xs[3]\": expected a value, found nothing (the list has 1 items)"},
        ErrorCase{"empty name", R"({"name": ""})", [](const Node& r) { r["name"].Name(8); },
                  "assets/f.json: field \"name\": expected a name of 1 to 8 characters, found \"\""},
        ErrorCase{"name too long", R"({"name": "Ninechars"})", [](const Node& r) { r["name"].Name(8); },
                  "assets/f.json: field \"name\": expected a name of 1 to 8 characters, found \"Ninechars\""},
        ErrorCase{
            "path out of its folder", R"({"clip": "../levels/Levels.json"})",
            [](const Node& r) { r["clip"].FileIn("anim"); },
            "assets/f.json: field \"clip\": expected a file path inside anim (relative, without \"..\"), "
            "found \"../levels/Levels.json\""},
        ErrorCase{
            "absolute path", R"({"clip": "/etc/passwd"})", [](const Node& r) { r["clip"].FileIn("anim"); },
            "assets/f.json: field \"clip\": expected a file path inside anim (relative, without \"..\"), "
            "found \"/etc/passwd\""}));

// Covers the accepted side of the name and path rules whose refusals stand in the table above.
TEST(AssetReaderTest, NamesCountCharactersAndPathsStayInTheirFolder) {
    // Eight two-byte characters are eight characters, not sixteen.
    EXPECT_EQ(Node::Parse(R"({"n": "éééééééé"})", "n.json")["n"].Name(8), "éééééééé");
    // "x..y.json" has two dots inside a file name, not a ".." step to the parent folder, so it
    // must pass where "../levels/Levels.json" does not.
    const Node p = Node::Parse(R"({"a": "sub/clip.json", "b": "x..y.json"})", "p.json");
    // The result is the folder joined with the field's path. The test creates no such file, so
    // this checks the path's form and not the disk.
    EXPECT_EQ(p["a"].FileIn("anim"), std::filesystem::path("anim/sub/clip.json"));
    EXPECT_EQ(p["b"].FileIn("anim"), std::filesystem::path("anim/x..y.json"));
}

// Builds depth lists inside one another around inner: Nested(2, "1") gives "[[1]]" and Nested(2)
// gives "[[]]".
std::string Nested(size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Values nested so deep that printing or freeing them would overflow the stack are refused
// before anything is parsed; brackets inside strings are text and do not count.
TEST(AssetReaderTest, NestingPastTheLimitIsRefusedNamingTheFile) {
    // Taken from the reader, so the rows on either side of the boundary move with it if the limit
    // changes.
    const size_t limit = engine::asset::kMaxNesting;
    struct Case {
        const char* what;
        std::string text;
        bool refused;
    };
    // The rows sit just at and just past the limit, and far beyond it. The unclosed one is also
    // broken JSON, yet it must be reported as too deep, which holds only if depth is checked
    // before syntax.
    const std::vector<Case> cases = {
        {"100,000 deep in a field", "{\"a\": " + Nested(100000) + "}", true},
        {"one past the limit", Nested(limit + 1), true},
        {"past the limit and never closed", "{\"a\":\n" + std::string(100000, '['), true},
        {"objects past the limit",
         [&] {
             std::string s;
             // Runs limit + 1 times because of the <=, so it opens one object too many; the same
             // number of closing braces follows the innermost 1.
             for (size_t i = 0; i <= limit; ++i) s += "{\"k\": ";
             return s + "1" + std::string(limit + 1, '}');
         }(),
         true},
        {"at the limit", Nested(limit), false},
        {"brackets inside a string", "{\"a\": [\"" + std::string(100000, '[') + "\"]}", false},
        {"an escaped quote does not end the string", "{\"a\": \"\\\"" + std::string(limit + 5, '{') + "\"}",
         false},
    };
    for (const Case& c : cases) {
        // Names the row in each failure below, since several of the checks do not say which text
        // they were given.
        SCOPED_TRACE(c.what);
        try {
            Node root = Node::Parse(c.text, "deep.json");
            EXPECT_FALSE(c.refused) << "accepted";
            // Printing an accepted value exercises the recursion that the limit is there to bound,
            // including the row exactly at the limit; leaving the block then frees it.
            EXPECT_FALSE(root.Shown().empty());
        } catch (const AssetError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.file(), "deep.json");
            // The refusal comes before there is a parsed value, so there is no field path to give,
            // even when the brackets sit under "a".
            EXPECT_EQ(e.field(), "");
            EXPECT_NE(std::string(e.what()).find("nested at most " + std::to_string(limit) + " deep"),
                      std::string::npos)
                << e.what();
        }
    }
    // Line numbers point at where it goes too deep.
    try {
        Node::Parse("{\n\"a\":\n" + Nested(limit + 1), "deep.json");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("at line 3"), std::string::npos) << e.what();
    }
}

TEST(AssetReaderTest, InvalidJsonAndUnreadableFilesNameTheFile) {
    try {
        // The text breaks off after the comma, where the list's second item should be, so the
        // error is placed at index 1.
        Node::Parse(R"({"a": [1, }")", "broken.json");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file(), "broken.json");
        EXPECT_EQ(e.field(), "a[1]");
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
    }

    testing_support::TempDir dir;
    const auto path = dir.path() / "missing.json";
    try {
        Node::Load(path);
        FAIL();
    } catch (const AssetError& e) {
        // The end of the message is the system's own text for a missing file, so the comparison
        // relies on a platform that words it this way.
        EXPECT_EQ(std::string(e.what()), path.string() + ": cannot be read: No such file or directory");
    }
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Load reads it on the next line.
    std::ofstream(dir.path() / "ok.json") << R"({"v": 5})";
    EXPECT_EQ(Node::Load(dir.path() / "ok.json").Int("v"), 5);
    // A folder reads as nothing, a device for ever: neither is a data file.
    for (const std::filesystem::path& notAFile : {dir.path(), std::filesystem::path("/dev/zero")}) {
        try {
            Node::Load(notAFile);
            FAIL() << notAFile;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), notAFile.string() + ": cannot be read: not a file");
        }
    }
}

}  // namespace

// A registry's folder: its declarations in file-name order, whatever order the disk lists them.
TEST(AssetReaderTest, AFolderGivesItsJsonFilesInNameOrderAndMayNotBeEmptyOrMissing) {
    testing_support::TempDir dir;
    // Runs before files are written, while the second path is still an empty folder; the first
    // does not exist at all. Both must throw, with the folder itself named as the file.
    for (const std::filesystem::path& where : {dir.path() / "none", dir.path()}) {
        try {
            engine::asset::LoadFolder(where);
            FAIL() << where;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), where.string());
        }
    }
    // Written out of order, each file holding its own name, so the results show both which files
    // were read and in what order.
    for (const char* name : {"b.json", "a.json", "c.json"})
        std::ofstream(dir.path() / name) << R"({"n": ")" << name << "\"}";
    std::ofstream(dir.path() / "notes.txt") << "not a declaration";
    // A folder whose name ends in .json is not taken for a file, and the d.json inside it is not
    // picked up either, so the count stays at three.
    std::filesystem::create_directory(dir.path() / "sub.json");
    std::ofstream(dir.path() / "sub.json" / "d.json") << "{}";
    const auto nodes = engine::asset::LoadFolder(dir.path());
    // Stops the test on a wrong count, because the lines below index the result.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].String("n"), "a.json");
    EXPECT_EQ(nodes[1].String("n"), "b.json");
    EXPECT_EQ(nodes[2].String("n"), "c.json");
    EXPECT_EQ(nodes[2].file(), (dir.path() / "c.json").string());
    // OneOf answers with a position counted from zero in the list given: "Six" is second, hence 1.
    EXPECT_EQ(Node::Parse(R"({"e": "Six"})", "x.json")["e"].OneOf({"Five", "Six"}), 1u);
    try {
        Node::Parse(R"({"e": "Seven"})", "x.json")["e"].OneOf({"Five", "Six"});
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "x.json: field \"e\": expected one of Five or Six, found \"Seven\"");
    }
}
