#pragma once

#include <vector>

#include "LevelData.h"
#include "engine/math/Vector2.h"

namespace Content {

// What a stretch of road is, for its look and its bounce.
enum class SurfaceKind { Road, Kicker, Pad, Wall, Pit, RunOut };

// One flat face of the course seen from the side: from `a` to `b` down the course, its solid side on the
// right of that direction (below a road, behind a cliff face).
struct Surface {
    Engine::Vector2 a, b;
    SurfaceKind kind = SurfaceKind::Road;
    float bounce = 1.f;
    int piece = 0;  // the course piece it belongs to
    bool Vertical() const { return b.x - a.x < 1e-4f; }
};

struct GapSpan {
    float x0 = 0.f, x1 = 0.f;  // the two lips
    float y0 = 0.f, y1 = 0.f;
    float pitY = 0.f;
};

// A course's pieces laid end to end in the z = 0 plane: the road's faces in order, the hillside line
// behind the road (at or below it everywhere, down into the pits over gaps), the gaps and the finish.
struct CourseProfile {
    std::vector<Surface> road;
    std::vector<Engine::Vector2> hillside;
    std::vector<GapSpan> gaps;
    Engine::Vector2 finish;  // on the road, under the gate
    float endX = 0.f;        // the wall that closes the run-out

    // The top of the road at x (at a step, the upper side); over a gap, the line from lip to lip.
    float RoadHeightAt(float x) const;
    // The hillside's top at x; at a step, the upper side.
    float HillsideHeightAt(float x) const;
    const GapSpan* GapAt(float x, float margin = 0.f) const;
};

CourseProfile LayOutCourse(const CourseData& course);

}  // namespace Content
