#include "CourseProfile.h"

#include <algorithm>
#include <cmath>

namespace Content {

using Engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;
// Enough facets for a round look at the sizes the files allow, few enough for cheap colliders.
constexpr int kBumpSegments = 8;
constexpr int kKickerSegments = 5;
// The flat top of the block that closes the run-out.
constexpr float kEndBlockLength = 6.f;
// How far the hillside runs on before the road's start and after its end, out of the cameras' sight.
constexpr float kLeadIn = 60.f;
constexpr float kLeadOut = 150.f;

class Layout {
public:
    explicit Layout(const CourseData& course) : c_(course.start), off_(course.road.hillsideOffset) {
        // The hillside reaches back past the road's start, so no camera sees the world's edge there.
        p_.hillside.push_back({c_.x - kLeadIn, c_.y - off_});
        p_.hillside.push_back({c_.x, c_.y - off_});
    }

    void Face(Vector2 to, SurfaceKind kind, float bounce = 1.f) {
        p_.road.push_back({c_, to, kind, bounce, piece_});
        c_ = to;
    }
    void Hill(Vector2 at) { p_.hillside.push_back({at.x, at.y - off_}); }
    // The hillside follows the road exactly.
    void FaceAndHill(Vector2 to, SurfaceKind kind, float bounce = 1.f) {
        Face(to, kind, bounce);
        Hill(to);
    }

    void Add(const PieceData& piece, int index) {
        piece_ = index;
        const Vector2 from = c_;
        switch (piece.type) {
            case PieceType::Flat:
                FaceAndHill({from.x + piece.length, from.y}, SurfaceKind::Road);
                break;
            case PieceType::Slope:
                FaceAndHill({from.x + piece.length, from.y - piece.drop}, SurfaceKind::Road);
                break;
            case PieceType::Pad:
                FaceAndHill({from.x + piece.length, from.y - piece.drop}, SurfaceKind::Pad, piece.bounce);
                break;
            case PieceType::Bump:
                // Half a cosine wave up and down: no edge to catch on.
                for (int i = 1; i <= kBumpSegments; ++i) {
                    const float t = static_cast<float>(i) / kBumpSegments;
                    FaceAndHill({from.x + piece.length * t,
                                 from.y + piece.rise * 0.5f * (1.f - std::cos(2.f * kPi * t))},
                                SurfaceKind::Road);
                }
                break;
            case PieceType::Kicker:
                // Curving up ever steeper, so the lip throws the robot up rather than only forward; its
                // back drops straight down to the road it stands on. The hillside stays at that road.
                for (int i = 1; i <= kKickerSegments; ++i) {
                    const float t = static_cast<float>(i) / kKickerSegments;
                    Face({from.x + piece.length * t, from.y + piece.rise * t * t}, SurfaceKind::Kicker);
                }
                Face({c_.x, from.y}, SurfaceKind::Wall);
                Hill(c_);
                break;
            case PieceType::Drop:
                FaceAndHill({from.x, from.y - piece.height}, SurfaceKind::Wall);
                break;
            case PieceType::Gap: {
                GapSpan gap;
                gap.x0 = from.x;
                gap.x1 = from.x + piece.width;
                gap.y0 = from.y;
                gap.y1 = from.y - piece.drop;
                gap.pitY = std::min(gap.y0, gap.y1) - piece.depth;
                p_.gaps.push_back(gap);
                FaceAndHill({gap.x0, gap.pitY}, SurfaceKind::Wall);
                FaceAndHill({gap.x1, gap.pitY}, SurfaceKind::Pit);
                FaceAndHill({gap.x1, gap.y1}, SurfaceKind::Wall);
                break;
            }
            case PieceType::Finish:
                p_.finish = from;
                FaceAndHill({from.x + piece.runOut, from.y}, SurfaceKind::RunOut);
                p_.endX = c_.x;
                break;
        }
    }

    // A wall and a block close the run-out, so a robot past the finish stops rather than rolls off.
    CourseProfile Finish(const CourseData& course) {
        const Vector2 end = c_;
        Face({end.x, end.y + course.road.endWallHeight}, SurfaceKind::Wall);
        Face({end.x + kEndBlockLength, end.y + course.road.endWallHeight}, SurfaceKind::Road);
        // The hillside runs on at the run-out's height for the look of it.
        p_.hillside.push_back({end.x + kLeadOut, end.y - off_});
        return std::move(p_);
    }

private:
    CourseProfile p_;
    Vector2 c_;
    float off_;
    int piece_ = 0;
};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

CourseProfile LayOutCourse(const CourseData& course) {
    Layout layout(course);
    for (std::size_t i = 0; i < course.pieces.size(); ++i) layout.Add(course.pieces[i], static_cast<int>(i));
    return layout.Finish(course);
}

const GapSpan* CourseProfile::GapAt(float x, float margin) const {
    for (const GapSpan& g : gaps)
        if (x > g.x0 - margin && x < g.x1 + margin) return &g;
    return nullptr;
}

float CourseProfile::RoadHeightAt(float x) const {
    if (const GapSpan* g = GapAt(x)) return Lerp(g->y0, g->y1, (x - g->x0) / (g->x1 - g->x0));
    float before = road.empty() ? 0.f : road.front().a.y;
    bool found = false;
    float top = 0.f;
    for (const Surface& s : road) {
        if (s.Vertical() || s.kind == SurfaceKind::Pit) continue;
        if (x >= s.a.x && x <= s.b.x) {
            // Right at a step two faces meet: the upper one.
            const float y = Lerp(s.a.y, s.b.y, (x - s.a.x) / (s.b.x - s.a.x));
            top = found ? std::max(top, y) : y;
            found = true;
        } else if (x > s.b.x) {
            before = s.b.y;
        }
    }
    return found ? top : before;
}

float CourseProfile::HillsideHeightAt(float x) const {
    if (hillside.empty()) return 0.f;
    if (x <= hillside.front().x) return hillside.front().y;
    for (std::size_t i = 0; i + 1 < hillside.size(); ++i) {
        const Vector2 a = hillside[i], b = hillside[i + 1];
        if (b.x - a.x < 1e-4f) continue;
        if (x >= a.x && x <= b.x) {
            const float y = Lerp(a.y, b.y, (x - a.x) / (b.x - a.x));
            // Right at a step, the upper side.
            if (x == a.x && i > 0) return std::max(y, hillside[i - 1].y);
            return y;
        }
    }
    return hillside.back().y;
}

}  // namespace Content
