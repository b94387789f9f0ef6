/*
 * Turns the program's arguments into Options or a single error message for the user.
 * ParseCommandLine looks each argument up in the table kOptions, finds its value and either sets a
 * flag, stores the text or calls the entry's apply function, which checks and converts the value.
 * An apply function returns an empty string for success, and the first error ends the parse. Rules
 * that involve several options are checked only once all arguments have been read. The help text,
 * the version text and the default data directory are built separately, from constants and
 * parameters alone.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string>

#include "engine/render/GraphicsQuality.h"

namespace App {

namespace {

// Big enough for any display, small enough that width * height * 4 cannot overflow anything downstream.
constexpr std::uint64_t kMaxWindowSide = 16384;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Gives messages one shape, for example: option '--window' expects WxH, got '540'.
std::string OptionError(std::string_view option, std::string_view problem, std::string_view value) {
    return "option " + Quoted(option) + " " + std::string(problem) + ", got " + Quoted(value);
}

// Accepts plain decimal digits only: a sign, a space or trailing text makes it fail. On failure
// out may still have changed, as "12x" stores 12 before the end check refuses it, so callers must
// use out only after true.
bool ParseWhole(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Empty when `text` is a whole non-negative decimal that fits; otherwise the message for the user.
std::string ParseCount(std::string_view option, std::string_view text, std::uint64_t& out) {
    if (ParseWhole(text, out)) return {};
    std::uint64_t ignored = 0;
    // "-5" is reported as negative because the rest is a number, and so is "-0"; "-x" falls
    // through to the general message.
    if (text.size() > 1 && text[0] == '-' && ParseWhole(text.substr(1), ignored))
        return OptionError(option, "cannot be negative", text);
    // Digits alone can fail only by being too large: 18446744073709551616 is one more than 64 bits
    // hold and gets the range message.
    bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    if (allDigits) return OptionError(option, "is out of range", text);
    return OptionError(option, "needs a number", text);
}

std::string ParseWindow(Options& o, std::string_view option, std::string_view text) {
    // The first x or X splits the text, so "540x960" gives 540 and 960. "540x960x2" is refused,
    // because "960x2" is not a whole number.
    std::size_t x = text.find_first_of("xX");
    std::uint64_t w = 0, h = 0;
    if (x == std::string_view::npos || !ParseWhole(text.substr(0, x), w) ||
        !ParseWhole(text.substr(x + 1), h))
        return OptionError(option, "expects WxH", text);
    if (w == 0 || h == 0) return OptionError(option, "needs a width and height above zero", text);
    // The limit has to be checked while the sides are still 64 bits wide; cast to int first, a
    // huge value could turn into a small or negative one. Nothing is stored in the options until
    // both sides have passed.
    if (w > kMaxWindowSide || h > kMaxWindowSide)
        return OptionError(option, "allows at most " + std::to_string(kMaxWindowSide) + " per side", text);
    o.windowWidth = static_cast<int>(w);
    o.windowHeight = static_cast<int>(h);
    return {};
}

std::string ParseFrameOutput(std::vector<FrameOutput>& list, std::string_view option, std::string_view text) {
    // Splitting at the first colon lets the path contain more of them: "120:a:b.png" means frame
    // 120 and path "a:b.png".
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return OptionError(option, "expects FRAME:PATH", text);
    FrameOutput out;
    if (!ParseWhole(text.substr(0, colon), out.frame))
        return OptionError(option, "needs a frame number before ':'", text);
    out.path = std::string(text.substr(colon + 1));
    if (out.path.empty()) return OptionError(option, "needs a path after ':'", text);
    // Requests are appended in the order given, and two for the same frame are both kept.
    list.push_back(std::move(out));
    return {};
}

using Apply = std::string (*)(Options&, std::string_view option, std::string_view value);

std::string ApplyFrames(Options& o, std::string_view option, std::string_view value) {
    std::uint64_t n = 0;
    std::string error = ParseCount(option, value, n);
    // The option is set only on success, so a bad value leaves it as it was. Zero is accepted
    // here, unlike for the number of levels.
    if (error.empty()) o.frames = n;
    return error;
}

std::string ApplySeed(Options& o, std::string_view option, std::string_view value) {
    std::uint64_t n = 0;
    std::string error = ParseCount(option, value, n);
    if (error.empty()) o.seed = n;
    return error;
}

std::string ApplyScreenshot(Options& o, std::string_view option, std::string_view value) {
    return ParseFrameOutput(o.screenshots, option, value);
}

std::string ApplyDumpLayout(Options& o, std::string_view option, std::string_view value) {
    return ParseFrameOutput(o.dumpLayouts, option, value);
}

std::string ApplyAutoplay(Options& o, std::string_view option, std::string_view value) {
    // A bare "--autoplay" arrives here with an empty value, because its table entry allows that.
    o.autoplay = AutoplayPolicy::Parse(value);
    if (!o.autoplay)
        return OptionError(option, "expects keep or greedy, optionally with :best or :random", value);
    return {};
}

std::string ApplyLevels(Options& o, std::string_view option, std::string_view value) {
    std::uint64_t n = 0;
    std::string error = ParseCount(option, value, n);
    // Zero is looked at only after a clean parse, so "abc" or "-1" keeps its more exact message.
    if (error.empty() && n == 0) error = OptionError(option, "needs at least one level", value);
    if (error.empty()) o.levels = n;
    return error;
}

std::string ApplyQuality(Options& o, std::string_view option, std::string_view value) {
    // ParseSetting serves only as a check here; what gets stored is the user's own text.
    if (!Engine::GraphicsQuality::ParseSetting(value))
        return "option " + Quoted(option) + " takes auto, low or high, not " + Quoted(value);
    o.quality = value;
    return {};
}

// Exactly one of `flag`, `text` and `apply` is set; flags take no value. An optional value is taken only
// from "--opt=value" or a next argument that is not an option.
struct OptionSpec {
    std::string_view name;
    // Pointers to members let a table entry name the field of Options it fills, so plain flags and
    // texts need no function of their own.
    bool Options::*flag = nullptr;
    std::string Options::*text = nullptr;
    Apply apply = nullptr;
    bool repeatable = false;
    bool optionalValue = false;
};

// An entry's position here is also its position in the parser's seen array, and the order has no
// other effect. A new option needs an entry here and its own lines in HelpText, which is not
// generated from this table.
constexpr OptionSpec kOptions[] = {
    {.name = "--headless", .flag = &Options::headless},
    {.name = "--fullscreen", .flag = &Options::fullscreen},
    {.name = "--stats", .flag = &Options::stats},
    {.name = "--dev", .flag = &Options::dev},
    {.name = "--help", .flag = &Options::help},
    {.name = "--version", .flag = &Options::version},
    {.name = "--data-dir", .text = &Options::dataDir},
    {.name = "--input-script", .text = &Options::inputScript},
    {.name = "--log-file", .text = &Options::logFile},
    {.name = "--frames", .apply = ApplyFrames},
    {.name = "--seed", .apply = ApplySeed},
    {.name = "--window", .apply = ParseWindow},
    {.name = "--quality", .apply = ApplyQuality},
    {.name = "--screenshot", .apply = ApplyScreenshot, .repeatable = true},
    {.name = "--dump-layout", .apply = ApplyDumpLayout, .repeatable = true},
    {.name = "--autoplay", .apply = ApplyAutoplay, .optionalValue = true},
    {.name = "--levels", .apply = ApplyLevels},
    {.name = "--balance-report", .text = &Options::balanceReport},
    {.name = "--record-input", .text = &Options::recordInput},
};

// Options that only make sense together; the message names the one given alone.
std::string CheckCombinations(const Options& o) {
    // Running after the whole parse makes the order of arguments irrelevant: "--levels 3
    // --autoplay" is as good as the reverse. Only the first conflict found is reported.
    if (!o.autoplay && o.levels) return "option '--levels' needs --autoplay";
    if (!o.autoplay && !o.balanceReport.empty()) return "option '--balance-report' needs --autoplay";
    if (o.autoplay && !o.inputScript.empty())
        return "options '--autoplay' and '--input-script' both play input";
    return {};
}

constexpr std::size_t kOptionCount = sizeof(kOptions) / sizeof(kOptions[0]);

}  // namespace

// The arguments must come without the program's name, since the loop starts at 0 and refuses
// anything that does not begin with a dash. After an error the options may be partly filled, so
// the caller has to look at the error before using them.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    bool seen[kOptionCount] = {};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // A lone "-" or "--" has no special meaning and is refused like a stray word, while "-x"
        // goes on to be reported as an unknown option.
        if (!arg.starts_with("-") || arg == "-" || arg == "--") {
            result.error = "unexpected argument " + Quoted(arg);
            return result;
        }
        std::size_t equals = arg.find('=');
        // Without an '=', equals is npos and substr takes the whole argument as the name.
        std::string_view name = arg.substr(0, equals);
        std::size_t index = 0;
        while (index < kOptionCount && kOptions[index].name != name) ++index;
        if (index == kOptionCount) {
            result.error = "unknown option " + Quoted(name);
            return result;
        }
        const OptionSpec& spec = kOptions[index];

        // Flags leave the loop before the check for repeats, so giving one twice does no harm.
        if (spec.flag != nullptr) {
            if (equals != std::string_view::npos) {
                result.error = "option " + Quoted(name) + " takes no value";
                return result;
            }
            result.options.*spec.flag = true;
            continue;
        }
        // Only a double dash stops the next argument from being taken as the value. "--frames -5"
        // therefore reaches ParseCount, which can say that the number is negative. A value taken
        // this way also moves i on, so it is not read again as an option.
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
            // A following "--option" is a forgotten value, not a value; "--opt=--odd" still gets one through.
            value = args[++i];
        }
        // A missing value and an empty one, as in "--data-dir=", end in the same message.
        if (value.empty() && !spec.optionalValue) {
            result.error = "option " + Quoted(name) + " needs a value";
            return result;
        }
        // A second "--frames" is an error instead of silently replacing the first, while
        // repeatable options add to their lists.
        if (seen[index] && !spec.repeatable) {
            result.error = "option " + Quoted(name) + " given more than once";
            return result;
        }
        seen[index] = true;
        if (spec.text != nullptr) {
            result.options.*spec.text = value;
        } else {
            // The function gets the name without any "=value", so messages read the same for both
            // ways of writing an option.
            result.error = spec.apply(result.options, name, value);
            if (!result.Ok()) return result;
        }
    }
    // Every earlier failure has already returned, so no message is overwritten here.
    result.error = CheckCombinations(result.options);
    return result;
}

// Adjacent literals join into one string, so a row without "\n" at its end continues on the next.
// Defaults such as 540x960 are written out by hand and must be changed together with the values
// they describe.
std::string HelpText() {
    return "Usage: tumblebot [options]\n"
           "\n"
           "  --headless               run with no window and no audio, on a fixed 60 fps clock,\n"
           "                           as fast as the CPU allows\n"
           "  --frames N               quit after N frames\n"
           "  --data-dir DIR           where the save file, preferences and publisher event log live\n"
           "                           (default $XDG_DATA_HOME/tumblebot, else ~/.local/share/tumblebot)\n"
           "  --seed N                 seed every random draw, so a run can be repeated\n"
           "  --window WxH             window size in pixels, default 540x960; any shape: a wider\n"
           "                           window plays the portrait game in a centred column\n"
           "                           (headless runs keep the same size for layout)\n"
           "  --fullscreen             start in full screen, on the whole display\n"
           "  --input-script FILE      replay input from FILE, one event a line:\n"
           "                             FRAME down|move|up X Y                  mouse, left button\n"
           "                             FRAME touch ID down|move|up|cancel X Y  one finger of a "
           "multi-touch\n"
           "                             FRAME key NAME down|up                  e.g. q, f, j, escape\n"
           "                             FRAME focus lost|gained\n"
           "                             FRAME quit\n"
           "                             # a comment\n"
           "  --screenshot FRAME:PATH  write that frame as PNG (repeatable)\n"
           "  --dump-layout FRAME:PATH write that frame's UI, grid and run state as JSON (repeatable)\n"
           "  --log-file PATH          also write the log there\n"
           "  --stats                  at exit, print frame times (whole frame: p50, p99, max, fps;\n"
           "                           events, update, ui, render, present) for the frames under the\n"
           "                           loading curtain, the first second after it, and the rest\n"
           "  --autoplay [POLICY]      the game plays itself through the same pointer events a player "
           "makes,\n"
           "                           headless or in a window; POLICY is BUILD or BUILD:TAP (default "
           "greedy:best)\n"
           "                             keep     never changes the robot on the grid (on a fresh start it\n"
           "                                      builds the free first robot)\n"
           "                             greedy   buys the dearest part it can afford that makes the robot\n"
           "                                      dearer, and builds a valid robot around it\n"
           "                             :best    taps the reward's claim as the pointer enters the best "
           "zone\n"
           "                             :random  taps it at a random moment of the pointer's swing\n"
           "  --levels N               with --autoplay: stop after N levels played (a failed level played\n"
           "                           again counts again)\n"
           "  --balance-report DIR     with --autoplay: write DIR/balance.csv (one row per level played) "
           "and\n"
           "                           DIR/balance.png (distance, completion and gold per level)\n"
           "  --record-input PATH      write the input the game received as an input script; replaying it\n"
           "                           (with the same --seed) gives the same run\n"
           "  --quality auto|low|high  how finely to draw (default: the choice in the settings, auto\n"
           "                           unless changed); auto lowers multisampling, shadows and then\n"
           "                           the 3D view's resolution and detail while frames miss 60 fps.\n"
           "                           A run with an input script draws at a fixed quality unless\n"
           "                           given auto\n"
           "  --dev                    developer tools: the debug panel (three fingers on three\n"
           "                           corners, or Q+F+J held), the DevMenu overlay, the log console\n"
           "  --help                   show this help and quit\n"
           "  --version                show the version and quit\n"
           "\n"
           "A value follows its option after a space or an '='. Frames count from 0.\n"
           "The game's data is read from $TUMBLEBOT_ASSETS when set; otherwise from 'assets' beside\n"
           "the program, then from <prefix>/share/tumblebot.\n"
           "Exit status: 0 normal end, 1 fatal error, 2 bad arguments or input script.\n";
}

std::string VersionText(std::string_view version) {
    return "tumblebot " + std::string(version) + "\n";
}

// Either argument may be null. "/data" gives "/data/tumblebot"; "data" is relative, so with a home
// of "/home/me" the result is "/home/me/.local/share/tumblebot".
std::string DefaultDataDir(const char* xdgDataHome, const char* home) {
    // Relative values of XDG_DATA_HOME are to be ignored, as if it were not set.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/tumblebot";
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/tumblebot";
    // An empty result means that neither variable gave a usable directory, and the caller has to
    // deal with that.
    return {};
}

}  // namespace App
