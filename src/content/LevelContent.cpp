// Reading and checking the level list, the course files and their shared style. A designer edits these
// files by hand, so every problem is reported with the file and the place in it, and nothing half-read is
// ever built.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "JsonReading.h"
#include "LevelData.h"

namespace Content {
namespace {

using nlohmann::json;

// CheckCourse compares each piece's tag with this exact text, so "ground" in lower case is
// refused.
constexpr const char* kGroundTag = "Ground";
// Longer courses would not fit the run's camera, reward and time budget.
constexpr float kMaxCourseLength = 1000.f;

// Stream formatting keeps limits readable in messages: 200 prints as "200" and 1.5 as "1.5", where
// std::to_string would pad both to six decimals.
std::string Num(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Control never comes back from here, which is why value-returning callers such as Fields::Color
// can end in it without a return. The loaders catch the exception and put the file's path in
// front. An empty `where` drops the prefix, for problems at the top level of a file.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw std::runtime_error(where.empty() ? problem : where + ": " + problem);
}

// A JSON object read field by field; `where` names it in every message ("piece 3 (slope)").
class Fields {
public:
    Fields(const json& object, std::string where) : j_(object), where_(std::move(where)) {
        // The message uses where_, because the parameter `where` has already been moved from.
        if (!j_.is_object()) Fail(where_, "must be an object, got " + j_.dump());
    }

    // A key whose value is null still counts as present, so an optional field written as null is
    // reported as a wrong type instead of taking its fallback.
    bool Has(const char* key) const { return j_.contains(key); }
    // Returns a reference into the parsed document, valid only while that document lives.
    const json& At(const char* key) const {
        if (!j_.contains(key)) Fail(where_, std::string("no ") + key);
        return j_.at(key);
    }
    std::string Text(const char* key) const {
        const json& v = At(key);
        if (!v.is_string()) Fail(where_, std::string(key) + " must be a text, got " + v.dump());
        return v.get<std::string>();
    }
    // Whole numbers are accepted as well as decimals, and both bounds are allowed values. The
    // finite test stands apart from the comparisons because NaN would slip through both of them.
    float Number(const char* key, float min, float max) const {
        const json& v = At(key);
        if (!v.is_number()) Fail(where_, std::string(key) + " must be a number, got " + v.dump());
        const float value = v.get<float>();
        if (!std::isfinite(value) || value < min || value > max)
            Fail(where_, std::string(key) + " " + Num(value) + " is out of range (" + Num(min) + " to " +
                             Num(max) + ")");
        return value;
    }
    // The fallback is returned without a range check, so the caller must pass one that fits.
    float Number(const char* key, float min, float max, float fallback) const {
        return Has(key) ? Number(key, min, max) : fallback;
    }
    // A minus sign or a decimal point makes the value something other than an unsigned JSON
    // number, so -1 and 2.0 both fail. The limit is tested on the 64-bit value, since 4294967296
    // narrowed to 32 bits first would pass as 0.
    std::uint32_t Unsigned(const char* key) const {
        const json& v = At(key);
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            Fail(where_, std::string(key) + " must be a whole number from 0, got " + v.dump());
        return v.get<std::uint32_t>();
    }
    // json::exception does not derive from std::runtime_error, so the two need separate handlers.
    // The first is replaced by a message showing the expected form; the second keeps its own text.
    Engine::Color Color(const char* key) const {
        try {
            return Json::ToColor(At(key));
        } catch (const json::exception&) {
            Fail(where_, std::string(key) + ": expected [r, g, b], got " + At(key).dump());
        } catch (const std::runtime_error& e) {
            Fail(where_, std::string(key) + ": " + e.what());
        }
    }
    // An empty list is refused, so a palette that loads has at least one colour. One bad entry
    // fails the whole list, and the message shows that entry rather than the full array.
    std::vector<Engine::Color> Colors(const char* key) const {
        const json& v = At(key);
        if (!v.is_array() || v.empty())
            Fail(where_, std::string(key) + " must be a list of colours, got " + v.dump());
        std::vector<Engine::Color> colors;
        for (const json& c : v) {
            try {
                colors.push_back(Json::ToColor(c));
            } catch (const std::exception&) {
                Fail(where_, std::string(key) + ": expected [r, g, b], got " + c.dump());
            }
        }
        return colors;
    }
    // Fields outside `known` are typing mistakes that would otherwise be silently ignored.
    void OnlyKnown(std::initializer_list<const char*> known) const {
        for (const auto& [key, value] : j_.items()) {
            // JSON has no comment syntax, so designers may put a "comment" field in any object
            // checked here.
            if (key == "comment") continue;
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                Fail(where_, "unknown field \"" + key + "\"");
        }
    }
    const std::string& Where() const { return where_; }

private:
    // Held by reference, not copied: the parsed document must outlive this reader. The loaders
    // keep it in a local that lasts for the whole read.
    const json& j_;
    std::string where_;
};

struct PieceKind {
    PieceType type;
    const char* name;
};
// Read in both directions: ToPiece looks up a type by name, PieceTypeName a name by type. A new
// piece type needs a row here as well as a case in ToPiece's switch; without the row no course
// file can use it.
constexpr PieceKind kPieceKinds[] = {
    {PieceType::Slope, "slope"},   {PieceType::Flat, "flat"},     {PieceType::Bump, "bump"},
    {PieceType::Kicker, "kicker"}, {PieceType::Drop, "drop"},     {PieceType::Gap, "gap"},
    {PieceType::Pad, "pad"},       {PieceType::Finish, "finish"},
};

// Steeper than this is a wall, which is what a drop is for.
float SteepestDrop(float length) {
    // A piece 10 long may fall 15, a slope of about 56 degrees. Callers negate the result to get
    // the steepest climb.
    return 1.5f * length;
}

// Sets only the fields its type uses and leaves the others at their PieceData defaults;
// CheckCourse's length sum depends on those being zero. `road` supplies the gap depth and run-out
// that a piece leaves out.
PieceData ToPiece(const json& j, int number, const RoadStyleData& road) {
    const std::string where = "piece " + std::to_string(number);
    Fields f(j, where);
    const std::string typeName = f.Text("type");
    const auto kind = std::find_if(std::begin(kPieceKinds), std::end(kPieceKinds),
                                   [&](const PieceKind& k) { return typeName == k.name; });
    if (kind == std::end(kPieceKinds)) Fail(where, "unknown piece type \"" + typeName + "\"");
    // A second reader over the same object, made once the type is known, so later messages say
    // "piece 3 (slope)" instead of just "piece 3".
    Fields p(j, where + " (" + typeName + ")");
    PieceData piece;
    piece.type = kind->type;
    // Every piece has solid surfaces, and a robot resting on a surface that is not ground would never
    // end its run.
    if (!p.Has("tag")) Fail(p.Where(), "no tag (its surfaces must be tagged \"Ground\")");
    // Only has to be a text at this point; its value is judged by CheckCourse after all pieces are
    // read.
    piece.tag = p.Text("tag");
    switch (piece.type) {
        case PieceType::Slope:
            p.OnlyKnown({"type", "tag", "length", "drop"});
            // Must be read before the drop, whose range depends on it: length 10 allows -15 to 15.
            piece.length = p.Number("length", 1.f, 200.f);
            piece.drop = p.Number("drop", -SteepestDrop(piece.length), SteepestDrop(piece.length));
            break;
        case PieceType::Flat:
            p.OnlyKnown({"type", "tag", "length"});
            piece.length = p.Number("length", 1.f, 200.f);
            break;
        case PieceType::Bump:
            p.OnlyKnown({"type", "tag", "length", "rise"});
            piece.length = p.Number("length", 2.f, 60.f);
            // At most half the length, capped at 8 from length 16 on. The shortest bump, 2 long,
            // still has a usable range of 0.2 to 1.
            piece.rise = p.Number("rise", 0.2f, std::min(8.f, piece.length * 0.5f));
            break;
        case PieceType::Kicker:
            p.OnlyKnown({"type", "tag", "length", "rise"});
            piece.length = p.Number("length", 2.f, 40.f);
            // A lip may be as high as the kicker is long, up to 12, so twice as steep a limit as a
            // bump's.
            piece.rise = p.Number("rise", 0.3f, std::min(12.f, piece.length));
            break;
        case PieceType::Drop:
            p.OnlyKnown({"type", "tag", "height"});
            // A drop is vertical: its length stays 0 and it adds nothing to the course's length.
            piece.height = p.Number("height", 0.5f, 60.f);
            break;
        case PieceType::Gap:
            p.OnlyKnown({"type", "tag", "width", "drop", "depth"});
            piece.width = p.Number("width", 1.f, 40.f);
            piece.drop = p.Number("drop", -10.f, 40.f, 0.f);
            piece.depth = p.Number("depth", 2.f, 40.f, road.pitDepth);
            break;
        case PieceType::Pad:
            p.OnlyKnown({"type", "tag", "length", "drop", "bounce"});
            piece.length = p.Number("length", 1.f, 40.f);
            piece.drop = p.Number("drop", -SteepestDrop(piece.length), SteepestDrop(piece.length), 0.f);
            // Required, and starting above the default of 1 that other pieces keep, so a pad's
            // multiplier is always more than 1.
            piece.bounce = p.Number("bounce", 1.05f, 5.f);
            break;
        case PieceType::Finish:
            p.OnlyKnown({"type", "tag", "runOut"});
            piece.runOut = p.Number("runOut", 10.f, 200.f, road.runOut);
            break;
    }
    return piece;
}

ThemeData ToTheme(const std::string& name, const json& j) {
    Fields f(j, "theme \"" + name + "\"");
    f.OnlyKnown({"road", "curb", "kicker", "pad", "dirt", "cliff", "pit", "grass", "foreground", "hills",
                 "leaves", "trunk", "rock", "bush", "cloud", "trees"});
    ThemeData t;
    t.name = name;
    t.road = f.Colors("road");
    t.curb = f.Colors("curb");
    t.kicker = f.Colors("kicker");
    t.pad = f.Colors("pad");
    t.dirt = f.Color("dirt");
    t.cliff = f.Color("cliff");
    t.pit = f.Color("pit");
    t.grass = f.Color("grass");
    t.foreground = f.Color("foreground");
    t.hills = f.Color("hills");
    t.leaves = f.Colors("leaves");
    t.trunk = f.Color("trunk");
    t.rock = f.Color("rock");
    t.bush = f.Color("bush");
    t.cloud = f.Color("cloud");
    const json& trees = f.At("trees");
    // Unlike the colour lists, this one may be empty.
    if (!trees.is_array()) Fail(f.Where(), "trees must be a list, got " + trees.dump());
    for (const json& kind : trees) {
        if (!kind.is_string() || (kind != "pine" && kind != "round" && kind != "cactus"))
            Fail(f.Where(), "unknown tree " + kind.dump() + " (pine, round or cactus)");
        t.trees.push_back(kind.get<std::string>());
    }
    return t;
}

// Every size is required here, so the defaults in RoadStyleData never fill in for a field missing
// from the style file.
RoadStyleData ToRoadStyle(const json& j) {
    Fields f(j, "road");
    f.OnlyKnown({"width", "thickness", "tileLength", "curbHeight", "curbWidth", "faceDepth", "hillsideOffset",
                 "hillside", "foregroundOffset", "pitDepth", "runOut", "finishTriggerHeight",
                 "finishTriggerWidth", "gateHeight", "endWallHeight"});
    RoadStyleData r;
    r.width = f.Number("width", 7.f, 30.f);
    r.thickness = f.Number("thickness", 0.5f, 20.f);
    r.tileLength = f.Number("tileLength", 0.5f, 50.f);
    r.curbHeight = f.Number("curbHeight", 0.f, 2.f);
    r.curbWidth = f.Number("curbWidth", 0.05f, 2.f);
    r.faceDepth = f.Number("faceDepth", 0.5f, 30.f);
    r.hillsideOffset = f.Number("hillsideOffset", 0.f, 5.f);
    // Checked against the road's width, which therefore has to be read first. With width 8 the
    // near edge must be above 4 and at most 12, and the far edge at least 12.
    const json& band = f.At("hillside");
    if (!band.is_array() || band.size() != 2 || !band[0].is_number() || !band[1].is_number())
        Fail("road", "hillside must be [near z, far z], got " + band.dump());
    r.hillsideNear = band[0].get<float>();
    r.hillsideFar = band[1].get<float>();
    // The distance flag looks for ground straight down at z = 12.
    if (r.hillsideNear <= r.width * 0.5f || r.hillsideNear > 12.f || r.hillsideFar < 12.f)
        Fail("road", "hillside " + band.dump() + " must lie behind the road and cover z = 12");
    r.foregroundOffset = f.Number("foregroundOffset", 0.f, 20.f);
    // This and runOut stand in unchecked for a gap's depth and a finish's run-out. Their limits
    // match the ones in ToPiece; change them together.
    r.pitDepth = f.Number("pitDepth", 2.f, 40.f);
    r.runOut = f.Number("runOut", 10.f, 200.f);
    r.finishTriggerHeight = f.Number("finishTriggerHeight", 30.f, 1000.f);
    r.finishTriggerWidth = f.Number("finishTriggerWidth", 0.5f, 10.f);
    r.gateHeight = f.Number("gateHeight", 3.f, 30.f);
    r.endWallHeight = f.Number("endWallHeight", 1.f, 50.f);
    return r;
}

MarkingsData ToMarkings(const json& j) {
    Fields f(j, "markings");
    f.OnlyKnown({"gatePost", "banner", "markerPost", "sign", "digits"});
    MarkingsData m;
    m.gatePost = f.Colors("gatePost");
    m.banner = f.Colors("banner");
    m.markerPost = f.Colors("markerPost");
    m.sign = f.Color("sign");
    m.digits = f.Color("digits");
    return m;
}

// A course file's own message, which already names that file.
struct CourseFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Loads each listed course on the spot, and the first problem abandons the whole list. `guids`
// belongs to the caller and is shared between lists, so a guid repeated in another list is caught
// too.
std::vector<LevelData> ToLevels(const json& list, const char* listName, const std::string& assetsDir,
                                const CourseStyleData& style, std::set<std::string>& guids) {
    std::vector<LevelData> levels;
    if (!list.is_array()) Fail(listName, "must be a list, got " + list.dump());
    int number = 0;
    for (const json& j : list) {
        Fields f(j, std::string(listName) + " level " + std::to_string(++number));
        f.OnlyKnown({"guid", "name", "course"});
        LevelData level;
        level.guid = f.Text("guid");
        level.name = f.Text("name");
        level.courseFile = f.Text("course");
        // insert reports false in `second` when the guid is already in the set.
        if (!guids.insert(level.guid).second) Fail(f.Where(), "guid \"" + level.guid + "\" is used twice");
        std::string error;
        auto course = LoadCourseData(assetsDir + "/" + level.courseFile, style, &error);
        // Thrown as its own type so LoadLevelsData can tell it from a problem in levels.json and
        // leave its text alone.
        if (!course) throw CourseFileError(error);
        level.course = std::move(*course);
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace

const char* PieceTypeName(PieceType type) {
    for (const PieceKind& k : kPieceKinds)
        if (k.type == type) return k.name;
    return "?";
}

// Returns the first problem found: tags and piece order, then total length, then the start point.
std::string CheckCourse(const CourseData& course) {
    int number = 0;
    int finishes = 0;
    for (const PieceData& piece : course.pieces) {
        ++number;
        const std::string where = "piece " + std::to_string(number) + " (" + PieceTypeName(piece.type) + ")";
        if (piece.tag.empty()) return where + ": no tag (its surfaces must be tagged \"Ground\")";
        if (piece.tag != kGroundTag) return where + ": tag \"" + piece.tag + "\" is not \"Ground\"";
        // Tested before counting, so a second finish is caught as well: slope, finish, finish
        // gives "piece 3 (finish): comes after the finish". After the loop only a missing finish
        // is left to check.
        if (finishes > 0) return where + ": comes after the finish";
        if (piece.type == PieceType::Finish) ++finishes;
    }
    if (finishes == 0) return "no finish piece";
    float length = 0.f;
    // A piece has at most one of these three above zero, so adding them all gives its extent along
    // x. A slope of 100, a gap of 10 and a run-out of 40 make 150.
    for (const PieceData& piece : course.pieces) length += piece.length + piece.width + piece.runOut;
    if (length > kMaxCourseLength)
        return "the course is " + Num(length) + " long, at most " + Num(kMaxCourseLength);
    // The robot is launched from the spawn point forward and down; a road that begins ahead of it or
    // above it would let it fall past the road's start.
    if (course.start.x > course.spawnPoint.x - 3.f || course.start.y > course.spawnPoint.y - 5.f)
        return "start [" + Num(course.start.x) + ", " + Num(course.start.y) +
               "] must lie under the launch point: x at most " + Num(course.spawnPoint.x - 3.f) +
               ", y at most " + Num(course.spawnPoint.y - 5.f);
    // With the default spawn point at x 0, y 13 the limits are x -3 and y 8, which the default
    // start of -8, 6 meets.
    return {};
}

// `error` must point to a string, since the handler writes to it directly.
std::optional<CourseStyleData> LoadCourseStyle(const std::string& path, std::string* error) {
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    try {
        Fields f(*file, "");
        f.OnlyKnown({"road", "markings", "themes"});
        CourseStyleData style;
        style.road = ToRoadStyle(f.At("road"));
        style.markings = ToMarkings(f.At("markings"));
        const json& themes = f.At("themes");
        if (!themes.is_object() || themes.empty()) Fail("themes", "must name at least one theme");
        // Every theme is checked, even one no course uses, so a single bad theme stops all levels
        // from loading.
        for (const auto& [name, theme] : themes.items()) style.themes.push_back(ToTheme(name, theme));
        return style;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<CourseData> LoadCourseData(const std::string& path, const CourseStyleData& style,
                                         std::string* error) {
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    CourseData course;
    course.file = path;
    // Road, markings and later the theme are copied in, so the finished course does not depend on
    // `style` staying alive.
    course.road = style.road;
    course.markings = style.markings;
    try {
        Fields f(*file, "");
        f.OnlyKnown({"spawnPoint", "start", "scenery", "pieces"});
        // A Fail inside one of these handlers is not caught by its neighbour; it goes to the outer
        // catch, which adds the path.
        try {
            course.spawnPoint = Json::ToVector3(f.At("spawnPoint"));
        } catch (const json::exception&) {
            Fail("", "spawnPoint: expected [x, y, z], got " + f.At("spawnPoint").dump());
        } catch (const std::runtime_error& e) {
            Fail("", std::string("spawnPoint: ") + e.what());
        }
        const json& start = f.At("start");
        if (!start.is_array() || start.size() != 2 || !start[0].is_number() || !start[1].is_number())
            Fail("", "start: expected [x, y], got " + start.dump());
        course.start = {start[0].get<float>(), start[1].get<float>()};

        Fields scenery(f.At("scenery"), "scenery");
        scenery.OnlyKnown({"seed", "theme", "trees", "rocks", "bushes", "clouds", "markerEvery"});
        course.scenery.seed = scenery.Unsigned("seed");
        const std::string themeName = scenery.Text("theme");
        const auto theme = std::find_if(style.themes.begin(), style.themes.end(),
                                        [&](const ThemeData& t) { return t.name == themeName; });
        if (theme == style.themes.end()) Fail("scenery", "unknown theme \"" + themeName + "\"");
        course.theme = *theme;
        // Densities and marker spacing are optional; the seed and theme above are not.
        course.scenery.trees = scenery.Number("trees", 0.f, 3.f, 1.f);
        course.scenery.rocks = scenery.Number("rocks", 0.f, 3.f, 1.f);
        course.scenery.bushes = scenery.Number("bushes", 0.f, 3.f, 1.f);
        course.scenery.clouds = scenery.Number("clouds", 0.f, 3.f, 1.f);
        course.scenery.markerEvery = scenery.Number("markerEvery", 10.f, 200.f, 25.f);

        const json& pieces = f.At("pieces");
        if (!pieces.is_array()) Fail("", "pieces must be a list, got " + pieces.dump());
        int number = 0;
        for (const json& piece : pieces) course.pieces.push_back(ToPiece(piece, ++number, style.road));
        // Runs inside the try so its message gets the file's path like the rest. An empty piece
        // list ends up here as "no finish piece".
        if (const std::string problem = CheckCourse(course); !problem.empty()) Fail("", problem);
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
    return course;
}

std::optional<LevelsData> LoadLevelsData(const std::string& assetsDir, std::string* error) {
    // Comes first because reading any course needs the shared sizes and themes.
    auto style = LoadCourseStyle(assetsDir + "/levels/style.json", error);
    if (!style) return std::nullopt;
    const std::string path = assetsDir + "/levels.json";
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    LevelsData levels;
    std::set<std::string> guids;
    // CourseFileError also derives from std::exception, so its handler has to come first;
    // otherwise a course's message would get the path of levels.json put before its own.
    try {
        Fields f(*file, "");
        f.OnlyKnown({"starting", "random"});
        levels.starting = ToLevels(f.At("starting"), "starting", assetsDir, *style, guids);
        levels.random = ToLevels(f.At("random"), "random", assetsDir, *style, guids);
    } catch (const CourseFileError& e) {
        *error = e.what();
        return std::nullopt;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
    return levels;
}

}  // namespace Content
