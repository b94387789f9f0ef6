#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Content {

// The course pieces a designer chains from the start point, each beginning where the last one ended.
enum class PieceType { Slope, Flat, Bump, Kicker, Drop, Gap, Pad, Finish };

// One piece of a course file. Lengths run along x (the way down the course), heights along y.
struct PieceData {
    PieceType type = PieceType::Flat;
    // The tag of the piece's solid surfaces; only "Ground" is accepted.
    std::string tag;
    float length = 0.f;  // slope, flat, bump, kicker, pad: how far along x
    float drop = 0.f;    // slope, pad: how much lower the end is (negative climbs); gap: the far side's
    float rise = 0.f;    // bump: its top above the road; kicker: its lip above the road
    float height = 0.f;  // drop: the cliff's height
    float width = 0.f;   // gap: from lip to lip
    float depth = 0.f;   // gap: the pit floor below the lower lip
    float bounce = 1.f;  // pad: the leg-jump multiplier of its surface
    float runOut = 0.f;  // finish: the road after the gate
};

// Colours of one look of a course.
struct ThemeData {
    std::string name;
    std::vector<Engine::Color> road;  // alternating tiles
    std::vector<Engine::Color> curb;  // alternating blocks of the low edges
    std::vector<Engine::Color> kicker;
    std::vector<Engine::Color> pad;
    Engine::Color dirt, cliff, pit, grass, foreground, hills;
    std::vector<Engine::Color> leaves;
    Engine::Color trunk, rock, bush, cloud;
    // "pine", "round" or "cactus": the kinds of tree that grow here.
    std::vector<std::string> trees;
};

// The sizes every course shares, so the road can be retuned in one place.
struct RoadStyleData {
    float width = 8.f;        // the road's colliders, centred on z = 0
    float thickness = 3.f;    // of every surface's collider, below its top
    float tileLength = 5.f;   // colour tiles along the road
    float curbHeight = 0.3f;  // the low edges, for the look only
    float curbWidth = 0.45f;
    float faceDepth = 3.f;        // the road's front face, down to the foreground
    float hillsideOffset = 0.4f;  // the hillside band lies this far below the road
    float hillsideNear = 5.f;     // its colliders' z range
    float hillsideFar = 20.f;
    float foregroundOffset = 2.5f;  // the grass in front of the road, below it
    float pitDepth = 8.f;           // a gap's pit floor below its lower lip, unless the gap says
    float runOut = 40.f;            // the road after the finish gate, unless the finish says
    float finishTriggerHeight = 100.f;
    float finishTriggerWidth = 2.f;
    float gateHeight = 7.f;
    float endWallHeight = 6.f;  // closes the run-out
};

// The colours of the marks every course shares: the finish gate and the distance markers.
struct MarkingsData {
    std::vector<Engine::Color> gatePost{{1.f, 0.35f, 0.35f}, {1.f, 1.f, 1.f}};  // stripes
    std::vector<Engine::Color> banner{{0.15f, 0.16f, 0.2f}, {1.f, 1.f, 1.f}};   // checks
    std::vector<Engine::Color> markerPost{{1.f, 1.f, 1.f}, {1.f, 0.45f, 0.3f}};
    Engine::Color sign{1.f, 1.f, 0.96f};
    Engine::Color digits{0.16f, 0.18f, 0.26f};
};

struct SceneryData {
    std::uint32_t seed = 0;  // the course looks the same every time it is built
    float trees = 1.f;       // densities: 0 none, 1 the usual
    float rocks = 1.f;
    float bushes = 1.f;
    float clouds = 1.f;
    float markerEvery = 25.f;  // distance markers, in the run's metres from the spawn point
};

// Everything a course is built from.
struct CourseData {
    std::string file;
    Engine::Vector3 spawnPoint{0.f, 13.f, 0.f};
    Engine::Vector2 start{-8.f, 6.f};  // top of the road where the first piece begins
    std::vector<PieceData> pieces;
    SceneryData scenery;
    ThemeData theme;
    RoadStyleData road;
    MarkingsData markings;
};

struct LevelData {
    std::string guid;
    std::string name;
    std::string courseFile;  // relative to the assets folder
    CourseData course;
};

struct LevelsData {
    std::vector<LevelData> starting;
    std::vector<LevelData> random;
};

// The sizes and themes of assets/levels/style.json.
struct CourseStyleData {
    RoadStyleData road;
    MarkingsData markings;
    std::vector<ThemeData> themes;
};

const char* PieceTypeName(PieceType type);

// What is wrong with a course, or empty: a solid surface without the "Ground" tag, no finish or one that
// is not the last piece, a road that does not begin under the launch point.
std::string CheckCourse(const CourseData& course);

std::optional<CourseStyleData> LoadCourseStyle(const std::string& path, std::string* error);
// One course file, checked; the message names the file and the problem.
std::optional<CourseData> LoadCourseData(const std::string& path, const CourseStyleData& style,
                                         std::string* error);
// levels.json with every course it lists and the shared style, from the assets folder.
std::optional<LevelsData> LoadLevelsData(const std::string& assetsDir, std::string* error);

}  // namespace Content
