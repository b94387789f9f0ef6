#pragma once
// The shipped levels, for tests that go through every course.
#include <ostream>
#include <vector>

#include "ContentData.h"
#include "support/TestSupport.h"

namespace CourseTesting {

inline const Content::ContentData& Shipped() {
    static const Content::ContentData data = TestSupport::ShippedContent();
    return data;
}

inline std::vector<Content::LevelData> ShippedLevels() {
    std::vector<Content::LevelData> all = Shipped().startingLevels;
    all.insert(all.end(), Shipped().randomLevels.begin(), Shipped().randomLevels.end());
    return all;
}

}  // namespace CourseTesting

namespace Content {
// Failures name the course rather than dump its bytes.
inline void PrintTo(const LevelData& level, std::ostream* out) {
    *out << level.name;
}
}  // namespace Content
