/*
 * Covers the text format of input scripts and the player that replays them. Script text is parsed
 * into events that carry their frame and source line, sorted by frame; the player then hands them
 * out as the frame number advances. Small builders make the expected events, and the order tests
 * compare source lines instead of whole events. The file loader is tried on real files in a
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/InputScript.h"

using App::ScriptEvent;
using Kind = App::ScriptEvent::Kind;
using Phase = App::ScriptEvent::Phase;

namespace {

// Sets the phase for pointer events as well as touches: a 'down' line is expected to carry both
// PointerDown and Phase::Down.
ScriptEvent Pointer(std::uint64_t frame, Kind kind, Phase phase, float x, float y) {
    ScriptEvent e;
    e.frame = frame;
    e.kind = kind;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

// A touch is a pointer event with an id, so it shares that builder and adds the finger.
ScriptEvent Touch(std::uint64_t frame, int id, Phase phase, float x, float y) {
    ScriptEvent e = Pointer(frame, Kind::Touch, phase, x, y);
    e.touchId = id;
    return e;
}

// The name must be given in lower case, the form in which the parser stores it.
ScriptEvent Key(std::uint64_t frame, std::string name, bool down) {
    ScriptEvent e;
    e.frame = frame;
    e.kind = Kind::Key;
    e.key = std::move(name);
    e.keyDown = down;
    return e;
}

// For events with nothing beyond their frame and kind; the other fields keep their defaults.
ScriptEvent Plain(std::uint64_t frame, Kind kind) {
    ScriptEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

// Reduces events to their source lines, which identify each one uniquely in a single script and
// make an order easy to read in a failure.
std::vector<int> Lines(std::span<const ScriptEvent> events) {
    std::vector<int> lines;
    for (const ScriptEvent& e : events) lines.push_back(e.line);
    return lines;
}

}  // namespace

TEST(InputScript, ParsesEachKindOfLine) {
    struct Case {
        std::string line;
        ScriptEvent expected;
    };
    // Beyond one row for each kind and phase, these cover tabs, a trailing carriage return, a
    // comment with or without a space before it, negative and fractional coordinates, the largest
    // 64-bit frame, and a capital key name that is stored as 'q'.
    const Case cases[] = {
        {"0 down 10 20", Pointer(0, Kind::PointerDown, Phase::Down, 10, 20)},
        {"3 move 1.5 -2.25", Pointer(3, Kind::PointerMove, Phase::Move, 1.5f, -2.25f)},
        {"4 up 0 0   # released", Pointer(4, Kind::PointerUp, Phase::Up, 0, 0)},
        {"5 touch 1 down 100 200", Touch(5, 1, Phase::Down, 100, 200)},
        {"5 touch 2 move 1 2", Touch(5, 2, Phase::Move, 1, 2)},
        {"5 touch 0 up 3 4", Touch(5, 0, Phase::Up, 3, 4)},
        {"5 touch 2 cancel 1 2", Touch(5, 2, Phase::Cancel, 1, 2)},
        {"6 key Q down", Key(6, "q", true)},
        {"6 key escape up", Key(6, "escape", false)},
        {"7 key f12 down#no space before the comment", Key(7, "f12", true)},
        {"8 focus lost", Plain(8, Kind::FocusLost)},
        {"9 focus gained", Plain(9, Kind::FocusGained)},
        {"\t10\tquit \r", Plain(10, Kind::Quit)},
        {"18446744073709551615 quit", Plain(UINT64_MAX, Kind::Quit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        App::InputScriptResult r = App::ParseInputScript(c.line, "s.txt");
        ASSERT_TRUE(r.Ok()) << r.error;
        ASSERT_EQ(r.events.size(), 1u);
        ScriptEvent expected = c.expected;
        expected.line = 1;
        EXPECT_EQ(r.events[0], expected);
    }
}

// Errors are compared in full, file name and line included, because that text is what a script's
// writer has to go by.
TEST(InputScript, RejectsBadLinesWithFileAndLineNumber) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Comments, blank lines and CRLF endings all count towards the line number, so the bad line
    // after two header lines is 3. Event names are case-sensitive, unlike key names: 'DOWN' is
    // unknown. Of several surplus words only the first is named, and 'nan' is refused as a
    // coordinate although common number parsers accept it.
    const Case cases[] = {
        {"# header\n\n0 jump", "s.txt:3: unknown event 'jump'"},
        {"0 quit\r\n1 DOWN 1 2\r\n", "s.txt:2: unknown event 'DOWN'"},
        {"0 down 5", "s.txt:1: 'down' needs X and Y"},
        {"0 quit\n\n\n\n1 up 5", "s.txt:5: 'up' needs X and Y"},
        {"0 quit\n-1 quit", "s.txt:2: frame must be a whole number, got '-1'"},
        {"1.5 quit", "s.txt:1: frame must be a whole number, got '1.5'"},
        {"99999999999999999999 quit", "s.txt:1: frame is too large, got '99999999999999999999'"},
        {"7   # nothing else", "s.txt:1: missing event after frame '7'"},
        {"0 quit\n0 key foo down", "s.txt:2: unknown key 'foo'"},
        {"0 key q press", "s.txt:1: key state must be down or up, got 'press'"},
        {"0 key q", "s.txt:1: 'key' needs NAME and down or up"},
        {"0 quit now", "s.txt:1: unexpected 'now' after the 'quit' event"},
        {"0 down 1 2 3", "s.txt:1: unexpected '3' after the 'down' event"},
        {"0 touch 1 down 1 2 3 4 5", "s.txt:1: unexpected '3' after the 'touch' event"},
        {"0 down x 2", "s.txt:1: 'down' X must be a number, got 'x'"},
        {"0 move 1 nan", "s.txt:1: 'move' Y must be a number, got 'nan'"},
        {"0 move 1 2px", "s.txt:1: 'move' Y must be a number, got '2px'"},
        {"0 touch a down 1 2", "s.txt:1: touch id must be a whole number, got 'a'"},
        {"0 touch -1 down 1 2", "s.txt:1: touch id must be a whole number, got '-1'"},
        {"0 touch 1 hover 1 2", "s.txt:1: touch phase must be down, move, up or cancel, got 'hover'"},
        {"0 touch 1 down 1", "s.txt:1: 'touch' needs ID, down|move|up|cancel, X and Y"},
        {"0 focus away", "s.txt:1: focus must be lost or gained, got 'away'"},
        {"0 focus", "s.txt:1: 'focus' needs lost or gained"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        App::InputScriptResult r = App::ParseInputScript(c.text, "s.txt");
        EXPECT_EQ(r.error, c.error);
        // One bad line discards the whole script: the valid 'quit' ahead of some of these errors
        // must not come through.
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(InputScript, SortsByFrameKeepingFileOrderWithinAFrame) {
    App::InputScriptResult r = App::ParseInputScript(
        "5 key a down\n2 quit\n5 key b down\n2 focus lost\n0 down 1 1\n5 key a up\n", "s.txt");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(Lines(r.events), (std::vector<int>{5, 2, 4, 1, 3, 6}));
    // A leading UTF-8 byte order mark is skipped, so the comment behind it is still seen as one,
    // and a script without events yields an empty list.
    EXPECT_TRUE(App::ParseInputScript("\xEF\xBB\xBF# only a comment\n\n   \n", "s.txt").events.empty());
}

TEST(InputScript, EveryKeyNameIsLowerCaseUniqueAndAccepted) {
    std::set<std::string_view> seen;
    for (std::string_view name : App::KeyNames()) {
        // The insert reports false for a name already seen, which is how duplicates show.
        EXPECT_TRUE(seen.insert(name).second) << name;
        // The cast matters: isupper is undefined for negative char values.
        for (char c : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
        App::InputScriptResult r = App::ParseInputScript("0 key " + std::string(name) + " down", "s.txt");
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.events[0].key, name);
    }
    // The loop above would pass on an empty list, so a few names from each group are asked for by
    // hand.
    for (std::string_view name : {"a", "z", "0", "9", "f1", "escape", "space", "return", "left", "lshift"})
        EXPECT_TRUE(seen.count(name)) << name;
}

TEST(InputScript, LoadsFilesAndNamesTheUnreadableOnes) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "InputScriptTest";
    fs::create_directories(dir);
    std::string good = (dir / "good.txt").string();
    std::string bad = (dir / "bad.txt").string();
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before it is loaded.
    std::ofstream(good) << "1 quit\n0 focus lost\n";
    std::ofstream(bad) << "0 quit\n0 fly\n";

    App::InputScriptResult r = App::LoadInputScript(good);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(Lines(r.events), (std::vector<int>{2, 1}));

    // The path as passed in becomes the prefix of the error.
    EXPECT_EQ(App::LoadInputScript(bad).error, bad + ":2: unknown event 'fly'");

    // A directory is tried next to a missing file because opening one can succeed on some
    // platforms and fail only on reading.
    for (std::string unreadable : {(dir / "missing.txt").string(), dir.string()}) {
        r = App::LoadInputScript(unreadable);
        EXPECT_FALSE(r.Ok()) << unreadable;
        EXPECT_NE(r.error.find("'" + unreadable + "'"), std::string::npos) << r.error;
    }
    fs::remove_all(dir);
}

// EventsFor must be asked with rising frame numbers; each call hands out what is due up to that
// frame and not yet given.
TEST(InputScriptPlayer, HandsOutEachFrameOnceAndLateFramesAtTheNextAsk) {
    // A player without a script is finished from the start and can still be asked.
    App::InputScriptPlayer empty;
    EXPECT_TRUE(empty.Finished());
    EXPECT_TRUE(empty.EventsFor(0).empty());

    // Given out of order on purpose: the player sorts, keeping same-frame order.
    std::vector<ScriptEvent> events = {Plain(5, Kind::Quit), Key(0, "a", true), Plain(2, Kind::FocusLost),
                                       Key(0, "b", true)};
    // Lines are numbered by position in the list, so the checks below can tell which event came
    // out.
    for (int i = 0; i < 4; ++i) events[i].line = i + 1;
    App::InputScriptPlayer player(std::move(events));

    // Both frame 0 events, second and fourth in the list, come out in that order.
    EXPECT_EQ(Lines(player.EventsFor(0)), (std::vector<int>{2, 4}));
    EXPECT_TRUE(player.EventsFor(0).empty());  // handed out once only
    EXPECT_TRUE(player.EventsFor(1).empty());
    EXPECT_EQ(Lines(player.EventsFor(2)), (std::vector<int>{3}));
    EXPECT_TRUE(player.EventsFor(4).empty());
    // The quit on frame 5 is still waiting, so an empty answer does not mean the script is over.
    EXPECT_FALSE(player.Finished());
    EXPECT_EQ(Lines(player.EventsFor(7)), (std::vector<int>{1}));  // frame 5 was skipped, not lost
    EXPECT_TRUE(player.Finished());
    EXPECT_TRUE(player.EventsFor(8).empty());
}
