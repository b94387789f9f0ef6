/*
 * Pins down how argument lists become Options, which exact complaint a bad list earns, and where
 * the data directory falls by default. Most tests walk a table of cases and trace the joined
 * arguments or print the inputs, so a failure names its row. The help text is checked against the
 * parser itself, which ties the documented options to the accepted ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using App::FrameOutput;
using App::Options;
using App::ParseCommandLine;

namespace {

// Joins the arguments with single spaces, for failure traces only; an argument holding a space is
// not quoted.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

}  // namespace

// Each row states only what differs from a default Options, and the whole struct is then compared,
// so an option that disturbs an unrelated field fails too. The first row shows that no arguments
// at all is valid, and the second that a flag may be repeated.
TEST(CommandLine, ParsesGoodCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(Options&)> expect;
    };
    // Values may follow as the next argument or after '='. The two forms differ for values
    // starting with two dashes: '--data-dir=--odd' is taken, while a separate '--headless' after
    // '--seed' counts as a missing value. A single dash, as in '-log', is fine either way.
    const Case cases[] = {
        {{}, [](Options&) {}},
        {{"--headless", "--fullscreen", "--stats", "--help", "--version", "--headless"},
         [](Options& o) { o.headless = o.fullscreen = o.stats = o.help = o.version = true; }},
        {{"--dev"}, [](Options& o) { o.dev = true; }},
        {{"--frames", "120", "--seed=42"},
         [](Options& o) {
             o.frames = 120;
             o.seed = 42;
         }},
        {{"--frames=0", "--seed", "18446744073709551615"},
         [](Options& o) {
             o.frames = 0;
             // The largest 64-bit seed must survive unchanged; one more is refused in the table of
             // bad lines.
             o.seed = UINT64_MAX;
         }},
        {{"--window", "1080x1920"},
         [](Options& o) {
             o.windowWidth = 1080;
             o.windowHeight = 1920;
         }},
        {{"--window=16384X1"},
         [](Options& o) {
             // Both ends of the allowed size, 16384 and 1, with a capital X as the separator.
             o.windowWidth = 16384;
             o.windowHeight = 1;
         }},
        {{"--data-dir", "/tmp/d", "--input-script=in put.txt", "--log-file", "-log"},
         [](Options& o) {
             o.dataDir = "/tmp/d";
             o.inputScript = "in put.txt";
             o.logFile = "-log";
         }},
        {{"--data-dir=--odd"}, [](Options& o) { o.dataDir = "--odd"; }},
        {{"--quality", "low"}, [](Options& o) { o.quality = "low"; }},
        {{"--quality=auto"}, [](Options& o) { o.quality = "auto"; }},
        {{"--screenshot", "10:a.png", "--dump-layout=0:l.json", "--screenshot=10:dir/b:c.png"},
         [](Options& o) {
             // Screenshots add up in the order given, even for the same frame, and the split is at
             // the first colon, so 'dir/b:c.png' keeps its own.
             o.screenshots = {{10, "a.png"}, {10, "dir/b:c.png"}};
             o.dumpLayouts = {{0, "l.json"}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        Options expected;
        c.expect(expected);
        App::ParseResult r = ParseCommandLine(c.args);
        // Stops here on a parse error, since comparing the options would only bury the message.
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.options, expected);
    }
}

TEST(CommandLine, RejectsBadCommandLinesNamingTheCulprit) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Limits are tested just past their edge. The width 4294967836 is 2^32 + 540, so a parser that
    // cut it to 32 bits would see a harmless 540; it has to be refused before any such narrowing.
    // A repeated '--seed' is an error even when its two spellings differ.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--headless", "--frobnicate=3"}, "unknown option '--frobnicate'"},
        {{"-h"}, "unknown option '-h'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames", "abc"}, "option '--frames' needs a number, got 'abc'"},
        {{"--frames", "12abc"}, "option '--frames' needs a number, got '12abc'"},
        {{"--frames=1.5"}, "option '--frames' needs a number, got '1.5'"},
        {{"--frames", "-1"}, "option '--frames' cannot be negative, got '-1'"},
        {{"--seed", "18446744073709551616"}, "option '--seed' is out of range, got '18446744073709551616'"},
        {{"--seed"}, "option '--seed' needs a value"},
        {{"--seed", "--headless"}, "option '--seed' needs a value"},
        {{"--data-dir="}, "option '--data-dir' needs a value"},
        {{"--seed", "1", "--seed=2"}, "option '--seed' given more than once"},
        {{"--headless=yes"}, "option '--headless' takes no value"},
        {{"--window", "540"}, "option '--window' expects WxH, got '540'"},
        {{"--window", "540x-1"}, "option '--window' expects WxH, got '540x-1'"},
        {{"--window", "x960"}, "option '--window' expects WxH, got 'x960'"},
        {{"--window", "0x960"}, "option '--window' needs a width and height above zero, got '0x960'"},
        {{"--window", "4294967836x960"}, "option '--window' allows at most 16384 per side"},
        {{"--screenshot", "12"}, "option '--screenshot' expects FRAME:PATH, got '12'"},
        {{"--screenshot", "12:"}, "option '--screenshot' needs a path after ':', got '12:'"},
        {{"--quality", "medium"}, "option '--quality' takes auto, low or high, not 'medium'"},
        {{"--quality", "HIGH"}, "option '--quality' takes auto, low or high, not 'HIGH'"},
        {{"--dump-layout", "-1:a.json"},
         "option '--dump-layout' needs a frame number before ':', got '-1:a.json'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        App::ParseResult r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.Ok());
        // A substring match, so the parser may add text around the message without breaking the
        // test.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(CommandLine, HelpMentionsOnlyOptionsThatParse) {
    const std::string help = App::HelpText();
    // The match ends at the first character that is neither a lower-case letter nor a dash, so '='
    // or a space after an option is left out of its name.
    const std::regex option("--[a-z-]+");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator();
         ++it) {
        std::string name = it->str();
        App::ParseResult r = ParseCommandLine({name});
        // An option that needs a value still fails when given bare, but with another message; only
        // being unknown counts against it here.
        EXPECT_EQ(r.error.find("unknown option"), std::string::npos) << name;
        names.insert(name);
    }
    // The set folds repeated mentions into one. Adding or removing an option means changing this
    // count.
    EXPECT_EQ(names.size(), 15u);  // every option is documented
}

// The XDG directory wins only when it is an absolute path; unset, empty and relative values all
// fall back to the home directory. With neither set the result is an empty string, not a guess.
TEST(CommandLine, DefaultDataDirFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/tumblebot"},
        {nullptr, "/home/u", "/home/u/.local/share/tumblebot"},
        {"", "/home/u", "/home/u/.local/share/tumblebot"},
        {"relative", "/home/u", "/home/u/.local/share/tumblebot"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Null pointers stand for unset variables and are swapped for a label, as streaming a null
        // C string is undefined.
        EXPECT_EQ(App::DefaultDataDir(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}
