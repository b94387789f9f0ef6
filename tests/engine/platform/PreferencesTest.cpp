/*
 * Checks that preferences live in memory until Save and how they treat files they cannot fully
 * use. Most tests change one Preferences object and open a second one on the same path, which
 * shows what really reached the disk. Damage to the whole file moves it aside, while a single key
 * that does not fit costs only that read.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"

using PlatformTest::FileNames;
using PlatformTest::ReadText;
using PlatformTest::WriteText;

namespace {

struct PreferencesTest : PlatformTest::PlatformTest {
    std::filesystem::path PrefsPath() const { return dir / "prefs.json"; }
};

TEST_F(PreferencesTest, ChangesReachTheFileOnlyOnSave) {
    Engine::Preferences prefs(PrefsPath());
    prefs.SetInt("fake.lb.rank", -17);
    prefs.SetFloat("volume", 0.25f);
    prefs.SetString("name", "Tumble");
    EXPECT_EQ(prefs.GetInt("fake.lb.rank"), -17);
    // The getter above already sees -17, yet no file exists before the first Save.
    EXPECT_TRUE(FileNames(dir).empty());

    ASSERT_TRUE(prefs.Save());
    {
        // This reader shares nothing with prefs but the path, so its values come from the file.
        Engine::Preferences reader(PrefsPath());
        EXPECT_EQ(reader.GetInt("fake.lb.rank", 0), -17);
        EXPECT_EQ(reader.GetFloat("volume", 0.f), 0.25f);
        EXPECT_EQ(reader.GetString("name", ""), "Tumble");
    }

    prefs.DeleteKey("volume");
    prefs.SetInt("fake.lb.rank", 3);
    EXPECT_TRUE(Engine::Preferences(PrefsPath()).HasKey("volume"));  // not saved yet
    ASSERT_TRUE(prefs.Save());
    {
        Engine::Preferences reader(PrefsPath());
        EXPECT_FALSE(reader.HasKey("volume"));
        EXPECT_EQ(reader.GetInt("fake.lb.rank", 0), 3);
    }

    // Clears memory only: the next two checks find "name" gone here but still in the file.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("name"));
    EXPECT_TRUE(Engine::Preferences(PrefsPath()).HasKey("name"));
    ASSERT_TRUE(prefs.Save());
    Engine::Preferences reader(PrefsPath());
    EXPECT_FALSE(reader.HasKey("name"));
    EXPECT_FALSE(reader.HasKey("fake.lb.rank"));
    // The emptied store still keeps its file, and the repeated saves left no other files beside
    // it.
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreferencesTest, SaveWithoutChangesWritesNothing) {
    Engine::Preferences prefs(PrefsPath());
    EXPECT_EQ(prefs.GetString("name", "x"), "x");
    // Removing an absent key and clearing an empty store do not count as changes, so Save has
    // nothing to write.
    prefs.DeleteKey("name");
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(FileNames(dir).empty());
}

TEST_F(PreferencesTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    // Both closing braces are missing, so this is not valid JSON even though the rank of 4 is
    // complete.
    const std::string content = "{\"fake.lb.rank\": {\"type\": \"int32\", \"value\": 4";
    WriteText(PrefsPath(), content);
    Engine::Preferences prefs(PrefsPath());
    EXPECT_EQ(prefs.GetInt("fake.lb.rank", 99), 99);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("preferences file " + PrefsPath().string() + " is unreadable"),
              std::string::npos)
        << errors[0];
    const auto aside = OnlyFileStartingWith("prefs.json.corrupt-");
    ASSERT_FALSE(aside.empty());
    // The damaged bytes are kept exactly, so a player's data can still be recovered by hand.
    EXPECT_EQ(ReadText(aside), content);

    prefs.SetInt("fake.lb.rank", 5);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Engine::Preferences(PrefsPath()).GetInt("fake.lb.rank", 0), 5);
    // The new file reads without a further error, so the count stays at one.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PreferencesTest, KeyOfAnotherTypeGivesDefaultOnceLoggedAndFileStays) {
    // Two ways to mismatch: "rank" is sound but will be asked for as other types, while "broken"
    // claims int32 and holds a text.
    const std::string content = R"({"rank": {"type": "int32", "value": 5},
                                    "broken": {"type": "int32", "value": "five"}})";
    WriteText(PrefsPath(), content);
    Engine::Preferences prefs(PrefsPath());

    EXPECT_EQ(prefs.GetFloat("rank", 1.5f), 1.5f);
    ASSERT_EQ(errors.size(), 1u);
    for (const char* word : {"\"rank\"", "int32", "float"})
        EXPECT_NE(errors[0].find(word), std::string::npos) << errors[0];
    EXPECT_EQ(prefs.GetString("rank", "d"), "d");
    EXPECT_EQ(errors.size(), 1u);           // once per key, not once per read
    EXPECT_EQ(prefs.GetInt("rank", 0), 5);  // the stored value itself is kept

    EXPECT_EQ(prefs.GetInt("broken", 8), 8);
    // The log limit is kept per key, so a second bad key still gets its own line.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("\"broken\""), std::string::npos) << errors[1];

    // Neither bad read moves or rewrites the file.
    EXPECT_EQ(ReadText(PrefsPath()), content);
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"prefs.json"});
}

}  // namespace
