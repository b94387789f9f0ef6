/*
 * Plays a copy of the data directory named by PROBE_DIR and records the finger's moves as input
 * script lines. A fixed tap comes first; then SensibleFinger decides from the robot's lean while
 * the falling state lasts. Each decision is both applied to the session and written out.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <filesystem>
#include "InputScript.h"
#include "support/RunDriver.h"
using namespace TestSupport;
TEST(ZzShotProbe, Write) {
    const char* src = std::getenv("PROBE_DIR");
    if (!src) GTEST_SKIP();
    TempDir d;
    std::filesystem::copy(src, d.Path(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    auto session = StartGame(d.Path(), 1);
    auto events = App::ParseInputScript("188 down 270 525\n190 up 270 525\n", "x").events;
    App::InputScriptPlayer player(events);
    SensibleFinger finger;
    std::ofstream out("/tmp/tune/probe-fingers.txt");
    out << "188 down 270 525\n190 up 270 525\n";
    auto* locator = Vorplex::ServicesLocator::Instance();
    int ended = -1;
    // After frame 200 the loop stops as soon as there is no robot or the falling state is not
    // current, and a finger still held gets a closing up line.
    for (int frame = 0; frame < 3000; ++frame) {
        for (const auto& e : player.EventsFor(frame)) session->Apply(e);
        auto* as = locator->GetService<Vorplex::AssemblingSystemAdapter>()->RobotAssembler(); auto* robot = as ? as->CurrentRobot() : nullptr;
        auto* machine = locator->GetService<Vorplex::GameStateMachine>();
        if (robot && frame > 190 && machine->CurrentState() == machine->GetState<Vorplex::RobotFallingState>()) {
            if (int move = finger.Decide(*robot)) {
                App::ScriptEvent e; e.kind = move > 0 ? App::ScriptEvent::Kind::PointerDown : App::ScriptEvent::Kind::PointerUp; e.x = 270; e.y = 560;
                session->Apply(e);
                // The line carries the frame whose Frame call follows the event, the same order as
                // for the scripted tap.
                out << frame << (move > 0 ? " down" : " up") << " 270 560\n";
            }
        } else if (ended < 0 && frame > 200) { ended = frame; std::printf("ended %d\n", frame); if (finger.IsHolding()) out << frame << " up 270 560\n"; break; }
        session->Frame();
    }
}
