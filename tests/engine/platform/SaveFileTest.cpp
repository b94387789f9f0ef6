#include "engine/platform/SaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "PlatformTestSupport.h"

using PlatformTest::FileNames;
using PlatformTest::ReadText;
using PlatformTest::WriteText;

namespace {

struct TestProgress {
    std::int32_t levelNumber = 1;
    std::uint64_t gold = 0;
    std::string name;
    std::vector<int> cells;
    bool operator==(const TestProgress&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TestProgress, levelNumber, gold, name, cells)

}  // namespace

ENGINE_SAVE_TYPE(TestProgress);

namespace {

struct SaveFileTest : PlatformTest::PlatformTest {
    std::filesystem::path SavePath() const { return dir / "save.json"; }
};

TEST_F(SaveFileTest, EveryTypeRoundTripsThroughTheFileWithItsTypeName) {
    const TestProgress progress{7, 1234567890123ull, "bot \"one\" \u00e9", {3, 1, 4}};
    {
        Engine::SaveFile save(SavePath());
        save.Save("bool", true);
        save.Save("int32", std::numeric_limits<std::int32_t>::min());
        save.Save("int64", std::numeric_limits<std::int64_t>::min());
        save.Save("uint64", std::numeric_limits<std::uint64_t>::max());
        save.Save("float", 0.1f);
        save.Save("floatInf", -std::numeric_limits<float>::infinity());
        save.Save("double", 1e300);
        save.Save("doubleNaN", std::numeric_limits<double>::quiet_NaN());
        save.Save("string", "line\nbreak");
        save.Save("progress", progress);
    }
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"save.json"});
    auto json = nlohmann::json::parse(ReadText(SavePath()));
    EXPECT_EQ(json["progress"]["type"], "TestProgress");
    EXPECT_EQ(json["progress"]["value"]["levelNumber"], 7);
    EXPECT_EQ(json["uint64"]["type"], "uint64");

    Engine::SaveFile save(SavePath());  // a fresh reader sees only what reached the disk
    EXPECT_EQ(save.Load("bool", false), true);
    EXPECT_EQ(save.Load<std::int32_t>("int32", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(save.Load<std::int64_t>("int64", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(save.Load<std::uint64_t>("uint64", 0), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(save.Load("float", 0.f), 0.1f);
    EXPECT_EQ(save.Load("floatInf", 0.f), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(save.Load("double", 0.0), 1e300);
    EXPECT_TRUE(std::isnan(save.Load("doubleNaN", 0.0)));
    EXPECT_EQ(save.Load("string", ""), "line\nbreak");
    EXPECT_EQ(save.Load("progress", TestProgress{}), progress);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveFileTest, SaveReplacesAndKeepsKeysWrittenEarlier) {
    Engine::SaveFile(SavePath()).Save("a", 1);
    Engine::SaveFile second(SavePath());
    second.Save("b", 2);
    second.Save("b", 3);
    Engine::SaveFile third(SavePath());
    EXPECT_EQ(third.Load("a", 0), 1);
    EXPECT_EQ(third.Load("b", 0), 3);
}

TEST_F(SaveFileTest, MissingFileGivesDefaultsAndLoadingWritesNothing) {
    Engine::SaveFile save(SavePath());
    EXPECT_EQ(save.Load("progress", TestProgress{}), TestProgress{});
    EXPECT_EQ(save.Load("currentFlagPositionX", 2.5f), 2.5f);
    EXPECT_FALSE(save.HasKey("progress"));
    save.DeleteKey("progress");
    EXPECT_TRUE(FileNames(dir).empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveFileTest, UnreadableFileIsMovedAsideOnceAndNextSaveStartsFresh) {
    struct Case {
        const char* content;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"progress": {"type": "TestProgr)", "parse error at byte 33"},
        {"", "parse error at byte 1"},
        {"{\"s\": {\"type\": \"string\", \"value\": \"\xff\"}}", "parse error at byte 36"},
        {"[1, 2]", "the top level is not an object"},
        {R"({"a": 5})", "entry \"a\" is not a {type, value} pair"},
        {R"({"a": {"type": 3, "value": 1}})", "entry \"a\""},
        {R"({"a": {"type": "int32"}})", "entry \"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        errors.clear();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteText(SavePath(), c.content);

        Engine::SaveFile save(SavePath());
        EXPECT_EQ(save.Load("a", 7), 7);
        EXPECT_FALSE(save.HasKey("a"));
        ASSERT_EQ(errors.size(), 1u);
        const auto aside = OnlyFileStartingWith("save.json.corrupt-");
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadText(aside), c.content);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        const std::string& line = errors[0];
        EXPECT_NE(line.find(SavePath().string() + " is unreadable"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("moved aside to " + aside.string()), std::string::npos) << line;

        EXPECT_TRUE(save.Save("a", 1));
        EXPECT_EQ(Engine::SaveFile(SavePath()).Load("a", 0), 1);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(SaveFileTest, WrongTypeOrBadValueGivesDefaultAndMovesFileAside) {
    struct Case {
        const char* name;
        const char* content;
        std::function<bool(Engine::SaveFile&)> loadGivesDefault;
        std::vector<std::string> mentioned;
    };
    const Case cases[] = {
        {"float read as int32",
         R"({"x": {"type": "float", "value": 1.5}, "other": {"type": "bool", "value": true}})",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"\"x\"", "float", "int32"}},
        {"record read as float",
         R"({"x": {"type": "TestProgress", "value": {}}, "other": {"type": "bool", "value": true}})",
         [](Engine::SaveFile& s) { return s.Load("x", 0.5f) == 0.5f; },
         {"\"x\"", "TestProgress", "float"}},
        {"record with a field of the wrong kind",
         R"({"x": {"type": "TestProgress", "value": {"levelNumber": "three", "gold": 1, "name": "", "cells": []}},
             "other": {"type": "bool", "value": true}})",
         [](Engine::SaveFile& s) { return s.Load("x", TestProgress{}) == TestProgress{}; },
         {"\"x\"", "TestProgress"}},
        {"int32 out of range",
         R"({"x": {"type": "int32", "value": 3000000000}, "other": {"type": "bool", "value": true}})",
         [](Engine::SaveFile& s) { return s.Load("x", 5) == 5; },
         {"\"x\"", "int32"}},
        {"negative uint64",
         R"({"x": {"type": "uint64", "value": -1}, "other": {"type": "bool", "value": true}})",
         [](Engine::SaveFile& s) { return s.Load<std::uint64_t>("x", 5) == 5; },
         {"\"x\"", "uint64"}},
        {"bool stored as a number",
         R"({"x": {"type": "bool", "value": 1}, "other": {"type": "bool", "value": true}})",
         [](Engine::SaveFile& s) { return s.Load("x", false) == false; },
         {"\"x\"", "bool"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteText(SavePath(), c.content);

        Engine::SaveFile save(SavePath());
        EXPECT_TRUE(save.HasKey("other"));
        EXPECT_TRUE(c.loadGivesDefault(save));
        ASSERT_EQ(errors.size(), 1u);
        for (const auto& word : c.mentioned) EXPECT_NE(errors[0].find(word), std::string::npos) << errors[0];
        EXPECT_FALSE(save.HasKey("other"));  // the store starts over from defaults
        EXPECT_EQ(save.Load("other", false), false);
        const auto aside = OnlyFileStartingWith("save.json.corrupt-");
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadText(aside), c.content);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(SaveFileTest, DeleteKeyAndDeleteFile) {
    Engine::SaveFile save(SavePath());
    save.Save("a", 1);
    save.Save("b", std::string("two"));
    save.DeleteKey("a");
    EXPECT_FALSE(Engine::SaveFile(SavePath()).HasKey("a"));
    EXPECT_EQ(Engine::SaveFile(SavePath()).Load("b", ""), "two");

    save.DeleteFile();
    EXPECT_TRUE(FileNames(dir).empty());
    EXPECT_FALSE(save.HasKey("b"));
    EXPECT_EQ(save.Load("b", "none"), "none");
    save.DeleteFile();  // twice is harmless
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveFileTest, FailedWriteIsLoggedAndKeepsTheValueInMemory) {
    WriteText(dir / "blocker", "");
    Engine::SaveFile save(dir / "blocker" / "save.json");
    EXPECT_FALSE(save.Save("a", 3));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot write save file"), std::string::npos) << errors[0];
    EXPECT_EQ(save.Load("a", 0), 3);
}

}  // namespace
