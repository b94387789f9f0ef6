/*
 * Checks which folder the engine picks for its data and when anything appears in it. Tests change
 * the folder through the process-wide DataDir::Set and then look at the real disk, inside the temp
 * folder the fixture makes and removes. The default save file and preferences follow that setting,
 * so a test can switch folders and ask the same two stores again.
 */
#include "engine/platform/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "PlatformTestSupport.h"
#include "engine/core/Time.h"

using PlatformTest::FileNames;
using PlatformTest::ScopedEnv;

namespace {

struct DataDirTest : PlatformTest::PlatformTest {};

TEST_F(DataDirTest, DefaultPrefersNonEmptyXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // An empty XDG_DATA_HOME counts the same as an unset one: the "" row and the nullptr row both
    // fall back to HOME.
    const Case cases[] = {
        {"/xdg", "/xdg/tumblebot"},
        {"", "/home/robo/.local/share/tumblebot"},
        {nullptr, "/home/robo/.local/share/tumblebot"},
    };
    ScopedEnv home("HOME", "/home/robo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Engine::DataDir::Default(), std::filesystem::path(c.expected));
    }
}

TEST_F(DataDirTest, SetChoosesTheFolderUntilReset) {
    Engine::DataDir::Set(dir / "chosen");
    EXPECT_EQ(Engine::DataDir::Get(), dir / "chosen");
    EXPECT_EQ(Engine::DataDir::File("save.json"), dir / "chosen" / "save.json");
    EXPECT_FALSE(std::filesystem::exists(dir / "chosen"));  // choosing is not writing
    // An empty path undoes the choice, so Get answers with Default again.
    Engine::DataDir::Set("");
    EXPECT_EQ(Engine::DataDir::Get(), Engine::DataDir::Default());
}

TEST_F(DataDirTest, RunThatOnlyReadsLeavesNoFolderAndFirstWriteMakesIt) {
    const auto data = dir / "data";
    Engine::DataDir::Set(data);
    auto& save = Engine::SaveFile::Default();
    EXPECT_EQ(save.Load<float>("currentFlagPositionX", 0.f), 0.f);
    EXPECT_FALSE(save.HasKey("progress"));
    save.DeleteKey("progress");
    auto& prefs = Engine::Preferences::Default();
    EXPECT_EQ(prefs.GetInt("fake.lb.rank", 42), 42);
    // Nothing was changed, so Save reports success without writing; the check for the missing
    // folder below relies on that.
    EXPECT_TRUE(prefs.Save());
    auto& sdk = Engine::PublisherSdk::Instance();
    sdk.Reset();
    sdk.AddOnReadyListener([] {});
    sdk.Initialize();
    // Sixty frames of 1/60 s make one second, enough for the SDK to become ready and call its
    // listener before the disk is looked at.
    for (int i = 0; i < 60; ++i) {
        Engine::Time::BeginFrame(1 / 60.f);
        sdk.Update();
    }
    EXPECT_TRUE(sdk.IsReady());
    sdk.Reset();
    EXPECT_FALSE(std::filesystem::exists(data));

    EXPECT_TRUE(save.Save("currentFlagPositionX", 3.5f));
    EXPECT_EQ(FileNames(data), std::vector<std::string>{"save.json"});
}

TEST_F(DataDirTest, DefaultStoresFollowTheDataDir) {
    Engine::DataDir::Set(dir / "first");
    Engine::SaveFile::Default().Save("k", 1);
    Engine::Preferences::Default().SetInt("k", 1);
    Engine::Preferences::Default().Save();

    Engine::DataDir::Set(dir / "second");
    EXPECT_EQ(Engine::SaveFile::Default().Path(), dir / "second" / "save.json");
    EXPECT_EQ(Engine::Preferences::Default().Path(), dir / "second" / "prefs.json");
    // The same default stores must forget the key they held for the first folder, or values would
    // leak from one folder into another.
    EXPECT_FALSE(Engine::SaveFile::Default().HasKey("k"));
    EXPECT_FALSE(Engine::Preferences::Default().HasKey("k"));

    Engine::DataDir::Set(dir / "first");
    EXPECT_EQ(Engine::SaveFile::Default().Load("k", 0), 1);
    EXPECT_EQ(Engine::Preferences::Default().GetInt("k"), 1);
}

}  // namespace

namespace {

TEST_F(DataDirTest, WritableCheckLeavesNoTraceAndNamesWhyNot) {
    std::string why;
    EXPECT_TRUE(Engine::DataDir::CheckWritable(dir / "a" / "b", &why)) << why;
    EXPECT_TRUE(FileNames(dir).empty());  // the folders made for the check went again
    EXPECT_TRUE(Engine::DataDir::CheckWritable(dir, &why)) << why;
    EXPECT_TRUE(FileNames(dir).empty());

    ::PlatformTest::WriteText(dir / "file", "x");
    // The first path is a regular file and the second would need that file as its parent, so
    // neither can become a folder.
    for (const auto& path : {dir / "file", dir / "file" / "sub"}) {
        SCOPED_TRACE(path.string());
        // Cleared so that the text of the previous round cannot satisfy the search below.
        why.clear();
        EXPECT_FALSE(Engine::DataDir::CheckWritable(path, &why));
        EXPECT_NE(why.find("cannot create it"), std::string::npos) << why;
    }
    // A failed check must leave the file in its way untouched.
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"file"});
}

}  // namespace
