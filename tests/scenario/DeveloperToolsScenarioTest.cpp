// The developer tools through the command line: only with --dev, the debug panel opens by the key chord
// and by three fingers on three corners, as a layout dump shows it; the overlay's box opens on DevMenu.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

const std::string kPanel = "DeveloperTools/DebugMenu/Content/Panel";

struct Case {
    const char* name;
    const char* script;
    bool dev;
    bool opens;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DeveloperToolsScenario : public ::testing::TestWithParam<Case> {};

TEST_P(DeveloperToolsScenario, ThePanelOpensOnlyByItsGesturesAndOnlyWithDev) {
    const Case c = GetParam();
    TempDir dir;
    WriteFile(dir / "script.txt", c.script);
    std::vector<std::string> more = {"--frames",       "141",
                                     "--input-script", (dir / "script.txt").string(),
                                     "--dump-layout",  "140:" + (dir / "after.json").string()};
    if (c.dev) more.push_back("--dev");
    auto run = RunProgram(Args(dir / "d", more));
    ASSERT_EQ(run.status, 0) << run.output;
    LayoutQuery after(dir / "after.json");
    EXPECT_EQ(after.Has(kPanel), c.opens) << after.Json().dump();
    EXPECT_EQ(after.Has("DeveloperTools/DebugMenu"), c.dev);
}

// Window pixels from the top left of the 540x960 window.
constexpr const char* kChord =
    "100 key q down\n100 key f down\n100 key j down\n110 key q up\n110 key f up\n110 key j up\n";
constexpr const char* kCorners =
    "100 touch 0 down 20 20\n100 touch 1 down 520 20\n100 touch 2 down 20 940\n"
    "104 touch 0 up 20 20\n104 touch 1 up 520 20\n104 touch 2 up 20 940\n";
constexpr const char* kOneCorner =
    "100 touch 0 down 10 10\n100 touch 1 down 30 30\n100 touch 2 down 50 50\n"
    "104 touch 0 up 10 10\n104 touch 1 up 30 30\n104 touch 2 up 50 50\n";

INSTANTIATE_TEST_SUITE_P(CommandLine, DeveloperToolsScenario,
                         ::testing::Values(Case{"ChordWithDev", kChord, true, true},
                                           Case{"CornersWithDev", kCorners, true, true},
                                           Case{"OneCornerWithDev", kOneCorner, true, false},
                                           Case{"ChordWithoutDev", kChord, false, false},
                                           Case{"CornersWithoutDev", kCorners, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
