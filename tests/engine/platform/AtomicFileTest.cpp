/*
 * Checks the file helpers against real files in a test folder: atomic replacement, whole-file
 * reads, moving a file aside and clearing out stale temp files, along with SaveFile, which must
 * replace its file in the same way. Most tests compare the full list of names in a folder before
 * or after a call, so a leftover temp file shows up as an extra name. Hard links are used to see
 * whether old bytes were overwritten or left alone. Failures are expected to come back as false or
 * an empty optional, with a message where the caller passes a string for it.
 */
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "PlatformTestSupport.h"

using namespace std::chrono;
using PlatformTest::FileNames;
using PlatformTest::ReadText;
using PlatformTest::WriteText;

namespace {

struct AtomicFileTest : PlatformTest::PlatformTest {};

TEST_F(AtomicFileTest, CreatesFoldersReplacesContentAndLeavesNoTempFile) {
    const auto folder = dir / "a" / "b";
    const auto file = folder / "data.bin";
    // The explicit length of 8 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after "one".
    const std::string binary("one\0two\n", 8);
    std::string error;
    // Neither a nor b exists yet, so the write has to create both.
    ASSERT_TRUE(Engine::WriteFileAtomically(file, binary, &error)) << error;
    EXPECT_EQ(Engine::ReadWholeFile(file), binary);
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "second", &error)) << error;
    EXPECT_EQ(Engine::ReadWholeFile(file), "second");
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"data.bin"});
}

// A write in place would change the old file's bytes under every name it has; a replacement leaves the
// old file whole, so a reader holding it (or a crash half-way) never sees a mix.
TEST_F(AtomicFileTest, AWriteReplacesTheFileAndNeverChangesTheOldOne) {
    const auto file = dir / "save.json";
    const auto link = dir / "old-save.json";
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "old bytes, rather longer than the new"));
    // Both names now refer to one file. Replacing save.json rebinds that name only, so the link
    // goes on showing the old bytes.
    std::filesystem::create_hard_link(file, link);
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "new", &error)) << error;
    EXPECT_EQ(ReadText(file), "new");
    EXPECT_EQ(ReadText(link), "old bytes, rather longer than the new");

    // The same through the save file.
    std::filesystem::remove(file);
    Engine::SaveFile save(file);
    // The value must be on disk when Save returns, since the hard link below is made from the file
    // at once and fails if it is missing.
    save.Save("a", 1);
    std::filesystem::remove(link);
    std::filesystem::create_hard_link(file, link);
    const std::string before = ReadText(file);
    save.Save("a", 2);
    EXPECT_EQ(ReadText(link), before);
    // A new SaveFile has to read from disk, so this checks the file and not what the first object
    // holds in memory. A failed load would give the default 0.
    EXPECT_EQ(Engine::SaveFile(file).Load("a", 0), 2);
    EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"old-save.json", "save.json"}));
}

TEST_F(AtomicFileTest, FailedWriteLeavesTargetAndFolderAsTheyWere) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path&)> prepare;  // returns the target
    };
    const Case cases[] = {
        {"target is a folder (rename fails)",
         [](const std::filesystem::path& d) {
             // A file cannot be renamed over a directory, so the write gets as far as its last
             // step and then has to clean up its temp file.
             std::filesystem::create_directories(d / "save.json" / "inside");
             return d / "save.json";
         }},
        {"parent is a file (folder cannot be made)",
         [](const std::filesystem::path& d) {
             // A regular file stands where the parent folder should be, so the write fails before
             // there is anywhere to put a temp file.
             WriteText(d / "blocker", "keep");
             return d / "blocker" / "save.json";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sub = dir / "case";
        std::filesystem::create_directories(sub);
        const auto target = c.prepare(sub);
        // Listed after the preparation, so only what the failed write itself leaves behind can
        // make a difference.
        const auto before = FileNames(sub);
        std::string error;
        EXPECT_FALSE(Engine::WriteFileAtomically(target, "new", &error));
        EXPECT_NE(error.find(target.parent_path().string()), std::string::npos) << error;
        EXPECT_EQ(FileNames(sub), before);
        std::filesystem::remove_all(sub);
    }
}

TEST_F(AtomicFileTest, ReadWholeFileGivesNothingForMissingOrFolder) {
    std::string error;
    // An empty optional, not an empty string, so a caller can tell a missing file from one with no
    // bytes.
    EXPECT_EQ(Engine::ReadWholeFile(dir / "missing", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Engine::ReadWholeFile(dir), std::nullopt);
}

TEST_F(AtomicFileTest, MoveAsideUsesUtcStampAndNeverOverwrites) {
    // Passing the time in makes the names predictable: 18:35:01 UTC becomes T183501Z.
    const auto when = sys_days{2026y / December / 22} + 18h + 35min + 1s;
    const auto file = dir / "save.json";
    const char* expected[] = {"save.json.corrupt-20261222T183501Z", "save.json.corrupt-20261222T183501Z-1",
                              "save.json.corrupt-20261222T183501Z-2"};
    // All three rounds use the same second, so the second and third moves find their name taken
    // and must add -1 and -2.
    for (int i = 0; i < 3; ++i) {
        const std::string content = "bytes " + std::to_string(i);
        WriteText(file, content);
        auto aside = Engine::MoveAside(file, when);
        ASSERT_TRUE(aside);
        EXPECT_EQ(aside->filename(), expected[i]);
        EXPECT_EQ(ReadText(*aside), content);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(FileNames(dir).size(), 3u);
    std::string error;
    EXPECT_EQ(Engine::MoveAside(file, &error), std::nullopt);  // nothing there to move
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

TEST_F(AtomicFileTest, StaleTempFilesOfAnyStoreGoAtStartUpAndNothingElse) {
    // The parent is a running process other than this one, so a temp file carrying its id may
    // still be in use and must stay.
    const std::string alive = std::to_string(::getppid());
    // This process id is far above any that Linux hands out, so no running process can own these
    // files.
    const std::vector<std::string> stale = {"save.json.tmp-999999999-3", "prefs.json.tmp-999999999-1"};
    // In order: an ordinary file, a temp file of a live process, an id that is not a number, a
    // name with nothing before .tmp, and one with no number after the id.
    const std::vector<std::string> kept = {"save.json", "save.json.tmp-" + alive + "-2", "notes.tmp-x-1",
                                           ".tmp-999999999-1", "save.json.tmp-999999999-"};
    for (const auto& name : stale) WriteText(dir / name, "partial");
    for (const auto& name : kept) WriteText(dir / name, "keep");
    // A directory stays even though its name fits the pattern in full.
    std::filesystem::create_directory(dir / "folder.tmp-999999999-1");
    EXPECT_EQ(Engine::RemoveStaleTempFilesIn(dir), 2);
    std::vector<std::string> expected = kept;
    expected.push_back("folder.tmp-999999999-1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(dir), expected);
}

}  // namespace
