/*
 * Checks that the save file stores typed values, survives damage and keeps everything that can
 * still be read. Each entry is a {type, value} pair under its key; Save and DeleteKey write to
 * disk at once, so tests open a second SaveFile on the same path to see what was stored. A file
 * that is unreadable as a whole is moved aside and replaced by an empty store, whereas a bad key
 * or field costs only itself. The damage tests run tables of cases and rebuild the folder before
 * each one.
 */
#include "engine/platform/SaveFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cmath>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "PlatformTestSupport.h"

using PlatformTest::FileNames;
using PlatformTest::ReadText;
using PlatformTest::WriteText;

namespace {

// A type that is converted as one unit: a single field of the wrong kind makes the whole value
// unreadable, unlike TestRecord below.
struct TestProgress {
    std::int32_t levelNumber = 1;
    std::uint64_t gold = 0;
    std::string name;
    std::vector<int> cells;
    bool operator==(const TestProgress&) const = default;
};
// Has to stand in the namespace of TestProgress, because the JSON library finds the generated
// functions through the argument's type.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TestProgress, levelNumber, gold, name, cells)

}  // namespace

// Makes the type usable with Save and Load; its entries carry "TestProgress" as their type in the
// file.
ENGINE_SAVE_TYPE(TestProgress);

namespace {

// A record read field by field: levels from 1, distances never negative.
struct TestRecord {
    std::int32_t level = 1;
    std::uint64_t gold = 0;
    float distance = 0.f;
    std::vector<std::int32_t> cells;
    // Compares every field, so the tests can check a loaded record as a whole.
    bool operator==(const TestRecord&) const = default;

    // Self is a template parameter, so one list of fields can serve a const record being written
    // and a mutable one being read.
    template <class Self, class Fields>
    static void SaveFields(Self& self, Fields& fields) {
        // A stored level under 1 is refused and the field keeps the value of a new record, so 0
        // loads as 1.
        fields("level", self.level, Engine::SaveFieldOptions<std::int32_t>{.min = 1});
        fields("gold", self.gold);
        fields("distance", self.distance, Engine::SaveFieldOptions<float>{.min = 0.f});
        fields("cells", self.cells, Engine::SaveListOptions<std::int32_t>{});
    }
};

// Lets a failed comparison print the record's fields instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TestRecord& r) {
    out << "{level " << r.level << ", gold " << r.gold << ", distance " << r.distance << ", cells";
    for (int c : r.cells) out << " " << c;
    return out << "}";
}

}  // namespace

ENGINE_SAVE_RECORD(TestRecord, "TestRecord");

namespace {

struct SaveFileTest : PlatformTest::PlatformTest {
    std::filesystem::path SavePath() const { return dir / "save.json"; }
};

TEST_F(SaveFileTest, EveryTypeRoundTripsThroughTheFileWithItsTypeName) {
    // Covers what is easily lost in text: 1234567890123 does not fit 32 bits, and the name holds
    // quotes and a letter outside ASCII.
    const TestProgress progress{7, 1234567890123ull, "bot \"one\" \u00e9", {3, 1, 4}};
    const TestRecord record{5, 99, 12.5f, {4, -1, 7}};
    {
        Engine::SaveFile save(SavePath());
        save.Save("bool", true);
        // The extremes show that no integer passes through a double, which is exact only up to
        // 2^53 and would change the largest uint64.
        save.Save("int32", std::numeric_limits<std::int32_t>::min());
        save.Save("int64", std::numeric_limits<std::int64_t>::min());
        save.Save("uint64", std::numeric_limits<std::uint64_t>::max());
        save.Save("float", 0.1f);
        save.Save("floatMax", std::numeric_limits<float>::max());
        save.Save("double", 1e300);
        save.Save("string", "line\nbreak");
        save.Save("progress", progress);
        save.Save("record", record);
    }
    // A single name here also proves that ten saves left no temp file behind.
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"save.json"});
    auto json = nlohmann::json::parse(ReadText(SavePath()));
    EXPECT_EQ(json["progress"]["type"], "TestProgress");
    EXPECT_EQ(json["progress"]["value"]["levelNumber"], 7);
    EXPECT_EQ(json["uint64"]["type"], "uint64");
    EXPECT_EQ(json["record"]["type"], "TestRecord");
    EXPECT_EQ(json["record"]["value"]["cells"], nlohmann::json::array({4, -1, 7}));

    Engine::SaveFile save(SavePath());  // a fresh reader sees only what reached the disk
    EXPECT_EQ(save.Load("bool", false), true);
    EXPECT_EQ(save.Load<std::int32_t>("int32", 0), std::numeric_limits<std::int32_t>::min());
    // The type is spelled out because a plain 0 would ask for an int32, which does not match the
    // stored int64.
    EXPECT_EQ(save.Load<std::int64_t>("int64", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(save.Load<std::uint64_t>("uint64", 0), std::numeric_limits<std::uint64_t>::max());
    // Compared for exact equality: the decimal text must hold enough digits to give back the same
    // float.
    EXPECT_EQ(save.Load("float", 0.f), 0.1f);
    EXPECT_EQ(save.Load("floatMax", 0.f), std::numeric_limits<float>::max());
    EXPECT_EQ(save.Load("double", 0.0), 1e300);
    EXPECT_EQ(save.Load("string", ""), "line\nbreak");
    EXPECT_EQ(save.Load("progress", TestProgress{}), progress);
    EXPECT_EQ(save.Load("record", TestRecord{}), record);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, NonFiniteFloatsAreNeverWrittenAndTheRestOfTheRecordSurvives) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        Engine::SaveFile save(SavePath());
        save.Save("nan", nan);
        save.Save("inf", -std::numeric_limits<double>::infinity());
        save.Save("record", TestRecord{5, 1234, nan, {8}});
    }
    const std::string text = ReadText(SavePath());
    // JSON has no way to write NaN or infinity, and the library would put null in their place,
    // which could not be read back as a number.
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
    // One warning for each replaced number: the plain NaN, the infinity and the distance inside
    // the record.
    EXPECT_EQ(warnings.size(), 3u);

    Engine::SaveFile save(SavePath());
    // The result is 0 and not the default 3, so the key was stored with a zero rather than left
    // out.
    EXPECT_EQ(save.Load("nan", 3.f), 0.f);
    EXPECT_EQ(save.Load("inf", 3.0), 0.0);
    // Only the distance became 0; level, gold and cells went through unchanged.
    EXPECT_EQ(save.Load("record", TestRecord{}), (TestRecord{5, 1234, 0.f, {8}}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"save.json"});
}

TEST_F(SaveFileTest, SaveReplacesAndKeepsKeysWrittenEarlier) {
    Engine::SaveFile(SavePath()).Save("a", 1);
    Engine::SaveFile second(SavePath());
    // This object did not write "a", so it has to take in the existing file before it writes, or
    // the key would be lost.
    second.Save("b", 2);
    second.Save("b", 3);
    Engine::SaveFile third(SavePath());
    EXPECT_EQ(third.Load("a", 0), 1);
    EXPECT_EQ(third.Load("b", 0), 3);
}

TEST_F(SaveFileTest, MissingFileGivesDefaultsAndLoadingWritesNothing) {
    Engine::SaveFile save(SavePath());
    // A missing file is the normal first start, so defaults come back and no error is logged.
    EXPECT_EQ(save.Load("progress", TestProgress{}), TestProgress{});
    EXPECT_EQ(save.Load("currentFlagPositionX", 2.5f), 2.5f);
    EXPECT_FALSE(save.HasKey("progress"));
    save.DeleteKey("progress");
    EXPECT_TRUE(FileNames(dir).empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveFileTest, UnreadableFileIsMovedAsideOnceAndNextSaveStartsFresh) {
    // Key "a" is valid here, but 100000 nested lists could exhaust the stack of a parser that
    // follows them by recursion.
    const std::string deep = R"({"a": {"type": "int32", "value": 1}, "junk": {"type": "x", "value": )" +
                             std::string(100000, '[') + std::string(100000, ']') + "}}";
    // The text value alone fills the limit, so the JSON around it pushes the file over.
    const std::string huge = R"({"a": {"type": "string", "value": ")" +
                             std::string(Engine::StoredFileLimits::kMaxFileBytes, 'x') + "\"}}";
    struct Case {
        std::string name;
        std::string content;
        std::string reason;
    };
    // Byte positions count from 1. The cut-short text has 32 bytes, so the parser fails at 33,
    // just past its end; the bad \xff is byte 36. The number 1e309 is well formed, but a double
    // ends near 1.8e308.
    const Case cases[] = {
        {"cut short", R"({"progress": {"type": "TestProgr)", "parse error at byte 33"},
        {"empty", "", "parse error at byte 1"},
        {"invalid UTF-8", "{\"s\": {\"type\": \"string\", \"value\": \"\xff\"}}", "parse error at byte 36"},
        {"not an object", "[1, 2]", "the top level is not an object"},
        {"a number beyond a double", R"({"a": {"type": "double", "value": 1e309}})", "not readable JSON"},
        {"nested 100000 deep under an unknown key", deep, "nested more than 64 deep"},
        {"larger than the cap", huge, "larger than 8388608 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without errors and with a new folder, so the counts and the search for
        // the set-aside file concern this case alone.
        errors.clear();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteText(SavePath(), c.content);

        Engine::SaveFile save(SavePath());
        EXPECT_EQ(save.Load("a", 7), 7);
        // Even where the content held a valid "a", nothing is taken from a file that is refused as
        // a whole.
        EXPECT_FALSE(save.HasKey("a"));
        ASSERT_EQ(errors.size(), 1u);
        const auto aside = OnlyFileStartingWith("save.json.corrupt-");
        ASSERT_FALSE(aside.empty());
        // A plain comparison keeps a failure from printing megabytes of content.
        EXPECT_TRUE(ReadText(aside) == c.content);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        const std::string& line = errors[0];
        EXPECT_NE(line.find(SavePath().string() + " is unreadable"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("moved aside to " + aside.string()), std::string::npos) << line;

        EXPECT_TRUE(save.Save("a", 1));
        // The original path is free after the move, so the first save creates a new file that
        // reads normally.
        EXPECT_EQ(Engine::SaveFile(SavePath()).Load("a", 0), 1);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(SaveFileTest, WhatIsNoRegularFileIsSetAsideWithoutWaitingOnIt) {
    struct Case {
        const char* name;
        // Returns void because ASSERT macros leave the function with a bare return.
        std::function<void(const std::filesystem::path&)> make;
        std::function<bool(const std::filesystem::path&)> isIt;
    };
    const Case cases[] = {
        {"a FIFO",  // opening it for reading would wait for a writer that never comes
         [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
        {"a folder",
         [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); },
         [](const std::filesystem::path& p) { return std::filesystem::is_directory(p / "inside"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // Removes the whole folder, since the previous case may have left a FIFO or a folder with
        // contents under the aside name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(SavePath());

        Engine::SaveFile save(SavePath());
        EXPECT_EQ(save.Load("a", 7), 7);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
        const auto aside = OnlyFileStartingWith("save.json.corrupt-");
        ASSERT_FALSE(aside.empty());
        // What was set aside is the thing itself, moved and not copied: still a FIFO, or a folder
        // that still has its inner one.
        EXPECT_TRUE(c.isIt(aside));
        // With the obstacle out of the way, saving to the same path works at once.
        EXPECT_TRUE(save.Save("a", 1));
        EXPECT_EQ(Engine::SaveFile(SavePath()).Load("a", 0), 1);
    }
}

// One damaged key or field costs that key or field only: the file as it was is set aside whole with one
// error line, and what could be read is written back at once.
TEST_F(SaveFileTest, AKeyThatCannotBeReadStartsFromItsDefaultAndTheRestIsKept) {
    struct Case {
        const char* name;
        const char* stored;  // the entry under "x"
        // Loads "x" with the type the case is about and tells whether the given default came back.
        std::function<bool(Engine::SaveFile&)> loadGivesDefault;
        // Words the error line must hold, so that it names the key and what was wrong with it. The
        // space after x keeps a longer key or word from matching.
        std::vector<std::string> mentioned;
    };
    // Some rows ask for another type than the stored one, others have a fitting type with a value
    // it cannot hold. An int32 ends at 2147483647, so 3000000000 is refused rather than wrapped,
    // and 2.9 is not cut to 2. A float ends near 3.4e38, so 3.5e38 is refused too. Booleans and
    // numbers do not stand in for each other in either direction.
    const Case cases[] = {
        {"float read as int32",
         R"({"type": "float", "value": 1.5})",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"x ", "float", "int32"}},
        {"record read as float",
         R"({"type": "TestProgress", "value": {}})",
         [](Engine::SaveFile& s) { return s.Load("x", 0.5f) == 0.5f; },
         {"x ", "TestProgress", "float"}},
        {"whole record with a field of the wrong kind",
         R"({"type": "TestProgress", "value": {"levelNumber": "three", "gold": 1, "name": "", "cells": []}})",
         [](Engine::SaveFile& s) { return s.Load("x", TestProgress{}) == TestProgress{}; },
         {"x ", "TestProgress"}},
        {"int32 beyond its range",
         R"({"type": "int32", "value": 3000000000})",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"x ", "3000000000", "int32"}},
        {"int32 with a fraction",
         R"({"type": "int32", "value": 2.9})",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"x ", "2.9"}},
        {"int32 stored as true",
         R"({"type": "int32", "value": true})",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"x ", "true"}},
        {"negative uint64",
         R"({"type": "uint64", "value": -5})",
         [](Engine::SaveFile& s) { return s.Load<std::uint64_t>("x", 5) == 5; },
         {"x ", "-5", "uint64"}},
        {"float beyond its range",
         R"({"type": "float", "value": 3.5e38})",
         [](Engine::SaveFile& s) { return s.Load("x", 0.5f) == 0.5f; },
         {"x ", "float"}},
        {"float stored as null",
         R"({"type": "float", "value": null})",
         [](Engine::SaveFile& s) { return s.Load("x", 0.5f) == 0.5f; },
         {"x ", "null"}},
        {"bool stored as a number",
         R"({"type": "bool", "value": 1})",
         [](Engine::SaveFile& s) { return s.Load("x", false) == false; },
         {"x ", "bool"}},
        {"no {type, value} pair",
         "5",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"x ", "{type, value}"}},
        {"type is not a text",
         R"({"type": 3, "value": 1})",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"x "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A sound entry sits beside the bad one in every case, to show that the damage does not
        // spread.
        const std::string content =
            std::string(R"({"x": )") + c.stored + R"(, "other": {"type": "bool", "value": true}})";
        WriteText(SavePath(), content);

        Engine::SaveFile save(SavePath());
        EXPECT_TRUE(c.loadGivesDefault(save));
        EXPECT_EQ(save.Load("other", false), true);
        // Loading "x" and then "other" gives one error in total, so the sound key adds none.
        ASSERT_EQ(errors.size(), 1u);
        for (const auto& word : c.mentioned) EXPECT_NE(errors[0].find(word), std::string::npos) << errors[0];
        const auto aside = OnlyFileStartingWith("save.json.corrupt-");
        ASSERT_FALSE(aside.empty());
        // The copy set aside is the original text, including the entry that could not be read.
        EXPECT_EQ(ReadText(aside), content);
        EXPECT_NE(errors[0].find("moved aside to " + aside.string()), std::string::npos) << errors[0];

        // What was read is on disk again at once, without the key that could not be.
        Engine::SaveFile next(SavePath());
        EXPECT_FALSE(next.HasKey("x"));
        EXPECT_EQ(next.Load("other", false), true);
        // The rewritten file no longer holds the bad entry, so opening it adds no second error.
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(SaveFileTest, ARecordIsReadFieldByFieldAndMissingFieldsTakeTheNewRecordsValues) {
    struct Case {
        const char* name;
        const char* value;  // the stored record
        TestRecord expected;
        // True when the load has to report damage; a missing or an unknown field is not damage.
        bool logged;
    };
    // The expected records follow one rule: a field that is missing or refused takes the value of
    // a new TestRecord, and the other fields are kept. Level "5" is a text and becomes 1, a null
    // gold becomes 0 and a distance of -1 becomes 0. Lists are treated element by element, so [1,
    // 1.9, 3] loads as {1, 3}, while a list stored as 3 becomes empty.
    const Case cases[] = {
        {"whole",
         R"({"level": 5, "gold": 1234, "distance": 2.5, "cells": [1, 2]})",
         {5, 1234, 2.5f, {1, 2}},
         false},
        {"an older record without gold and cells",
         R"({"level": 5, "distance": 2.5})",
         {5, 0, 2.5f, {}},
         false},
        {"a field of another kind",
         R"({"level": "5", "gold": 1234, "distance": 2.5, "cells": [1]})",
         {1, 1234, 2.5f, {1}},
         true},
        {"a field stored as null",
         R"({"level": 5, "gold": null, "distance": 2.5, "cells": [1]})",
         {5, 0, 2.5f, {1}},
         true},
        {"a level below its range",
         R"({"level": 0, "gold": 1234, "distance": 2.5, "cells": [1]})",
         {1, 1234, 2.5f, {1}},
         true},
        {"a level as large as an int holds",
         R"({"level": 2147483647, "gold": 1, "distance": 0, "cells": []})",
         {std::numeric_limits<std::int32_t>::max(), 1, 0.f, {}},
         false},
        {"a negative distance",
         R"({"level": 5, "gold": 1234, "distance": -1, "cells": [1]})",
         {5, 1234, 0.f, {1}},
         true},
        {"a list element that cannot be read",
         R"({"level": 5, "gold": 1, "distance": 0, "cells": [1, 1.9, 3]})",
         {5, 1, 0.f, {1, 3}},
         true},
        {"a list that is no list",
         R"({"level": 5, "gold": 1, "distance": 0, "cells": 3})",
         {5, 1, 0.f, {}},
         true},
        {"unknown fields",
         R"({"level": 5, "gold": 1, "distance": 0, "cells": [], "hat": "red"})",
         {5, 1, 0.f, {}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteText(SavePath(), std::string(R"({"r": {"type": "TestRecord", "value": )") + c.value + "}}");

        Engine::SaveFile save(SavePath());
        EXPECT_EQ(save.Load("r", TestRecord{}), c.expected);
        // A record with several fields still gives at most one error line per load.
        EXPECT_EQ(errors.size(), c.logged ? 1u : 0u);
        // The original is set aside exactly when something was refused; older records and unknown
        // fields leave no such copy.
        EXPECT_EQ(OnlyFileStartingWith("save.json.corrupt-").empty(), !c.logged);
        // Loading again from disk gives the same record, so a repair does not change the result
        // the next time.
        EXPECT_EQ(Engine::SaveFile(SavePath()).Load("r", TestRecord{}), c.expected);
    }
}

TEST_F(SaveFileTest, UnknownKeysAreKeptWithinTheirBoundsAndARewriteNeverGrowsTheFile) {
    // Nested as deep as allowed, and a key too large to keep.
    const std::string nested = std::string(60, '[') + std::string(60, ']');
    // One byte over the limit for a single entry, while the whole file stays under the limit for
    // files.
    const std::string big(Engine::StoredFileLimits::kMaxEntryBytes + 1, 'y');
    // The 60 lists sit inside two objects, which makes 62 levels and stays within the 64 that are
    // allowed. The type "later" is one this test program does not define.
    const std::string content = R"({"deep": {"type": "later", "value": )" + nested +
                                R"(}, "big": {"type": "string", "value": ")" + big +
                                R"("}, "a": {"type": "int32", "value": 3}})";
    WriteText(SavePath(), content);
    Engine::SaveFile save(SavePath());
    EXPECT_EQ(save.Load("a", 0), 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("big is larger than"), std::string::npos) << errors[0];
    // An entry of an unknown type is carried along, so data written by a newer game is not lost
    // here.
    EXPECT_TRUE(save.HasKey("deep"));
    EXPECT_FALSE(save.HasKey("big"));
    ASSERT_TRUE(save.Save("a", 4));
    const std::string written = ReadText(SavePath());
    // The nested entry and "a" need far fewer than 400 bytes, so this fails if the big entry is
    // written back or if nested lists are spread over indented lines.
    EXPECT_LT(written.size(), 400u) << written.substr(0, 400);
    // The brackets come back as one unbroken run, exactly as they were read.
    EXPECT_NE(written.find(nested), std::string::npos);
}

TEST_F(SaveFileTest, StaleTempFilesOfOurNamingAreRemovedOnFirstRead) {
    const std::string ours = std::to_string(::getpid());
    // The parent process is sure to be running during the test, so its number stands for another
    // live program.
    const std::string alive = std::to_string(::getppid());
    // A temp name ends in a process number and a counter. The first belongs to a number no process
    // is expected to have, the second to this process, whose leftovers also count as stale.
    const std::vector<std::string> stale = {"save.json.tmp-999999999-3", "save.json.tmp-" + ours + "-1"};
    // These stay for different reasons: a live process may still be writing the first, the next
    // two lack the pair of numbers, and the last belongs to another file.
    const std::vector<std::string> kept = {"save.json.tmp-" + alive + "-2", "save.json.tmp-abc",
                                           "save.json.tmp-12", "other.json.tmp-999999999-1"};
    WriteText(SavePath(), R"({"a": {"type": "int32", "value": 3}})");
    for (const auto& name : stale) WriteText(dir / name, "partial");
    for (const auto& name : kept) WriteText(dir / name, "not ours");
    Engine::SaveFile save(SavePath());
    EXPECT_EQ(save.Load("a", 0), 3);
    // FileNames returns sorted names, so the expected list is sorted the same way before the
    // comparison.
    std::vector<std::string> expected = kept;
    expected.push_back("save.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(dir), expected);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveFileTest, DeleteKeyAndDeleteFile) {
    Engine::SaveFile save(SavePath());
    save.Save("a", 1);
    save.Save("b", std::string("two"));
    save.DeleteKey("a");
    // The deletion is already on disk without a further call, unlike in Preferences, where it
    // waits for Save.
    EXPECT_FALSE(Engine::SaveFile(SavePath()).HasKey("a"));
    EXPECT_EQ(Engine::SaveFile(SavePath()).Load("b", ""), "two");

    // Drops the values in memory along with the file; otherwise "b" would still be found below.
    save.DeleteFile();
    EXPECT_TRUE(FileNames(dir).empty());
    EXPECT_FALSE(save.HasKey("b"));
    EXPECT_EQ(save.Load("b", "none"), "none");
    save.DeleteFile();  // twice is harmless
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveFileTest, FailedWriteIsLoggedAndKeepsTheValueInMemory) {
    // A regular file stands where the folder would have to be, so the save file cannot be created;
    // this works even for a user who may write anywhere.
    WriteText(dir / "blocker", "");
    Engine::SaveFile save(dir / "blocker" / "save.json");
    EXPECT_FALSE(save.Save("a", 3));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot write save file"), std::string::npos) << errors[0];
    // The caller learns of the failure from the false above, while this object goes on answering
    // with the new value.
    EXPECT_EQ(save.Load("a", 0), 3);
}

}  // namespace
