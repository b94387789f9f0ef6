#pragma once
// Plays a run of the started game as a player would: presses Start and then holds or lifts the finger by
// what the screen shows of the robot (how far it has turned), frame by frame, until the run ends.
#include <cmath>
#include <string>

#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "engine/physics/Rigidbody.h"
#include "support/StartedGame.h"

namespace TestSupport {

enum class RunPolicy {
    // Never touches the screen.
    None,
    // Holds the finger once the robot has tipped too far forward and lets go once it is back at a small
    // forward lean: it lands on its legs leaning into the slope, so each jump throws it on.
    Sensible,
};

struct RunResult {
    std::string end;  // "completed", "failed", or "none" when the frames ran out
    float seconds = 0.f;
    float distance = 0.f;  // the record's distance at the end
    float maxX = 0.f;      // the farthest the robot got along the course
    int damages = 0;
    int jumps = 0;
};

// The robot's lean in degrees: 0 upright, negative forward (its own turn), positive backward.
inline float Lean(const Vorplex::Robot& robot) {
    const Engine::Rigidbody* body = robot.Body();
    float z = body ? body->transform()->eulerAngles().z : 0.f;
    z = std::fmod(z, 360.f);
    if (z < 0.f) z += 360.f;
    return z > 180.f ? z - 360.f : z;
}

// The sensible player's finger, frame by frame.
class SensibleFinger {
public:
    static constexpr float kHoldBelow = -55.f;
    static constexpr float kLiftAbove = -20.f;

    bool IsHolding() const { return holding_; }
    // +1: put the finger down now, -1: lift it now, 0: leave it as it is.
    int Decide(const Vorplex::Robot& robot) {
        if (robot.IsHeadShot()) return 0;
        const float lean = Lean(robot);
        if (!holding_ && lean < kHoldBelow) {
            holding_ = true;
            return 1;
        }
        if (holding_ && lean > kLiftAbove) {
            holding_ = false;
            return -1;
        }
        return 0;
    }

private:
    bool holding_ = false;
};

// One frame with the finger put down (move > 0), lifted (move < 0) or left as it is.
inline void PlayFrame(StartedGame& game, int move) {
    if (move) game.fingerWanted = move > 0;
    // A video hint that is up is closed first, as a player does; then the finger goes back to what the
    // run wants of it.
    std::vector<App::ScriptEvent> taps = game.HintTapEvents();
    if (!taps.empty() || game.TappingHint()) {
        for (const App::ScriptEvent& e : taps) game.session->Apply(e);
        game.session->Frame();
        if (!game.TappingHint() && game.fingerWanted) game.Hold();
        return;
    }
    if (move > 0)
        game.Hold();
    else if (move < 0)
        game.Release();
    else
        game.session->Frame();
}

inline RunResult PlayRun(StartedGame& game, RunPolicy policy, int maxFrames = 60 * 90) {
    RunResult result;
    game.PressStart();
    Vorplex::Robot* robot = game.Robot();
    if (!robot || game.Current() != game.Falling()) return result;
    Engine::Weak<Vorplex::Robot> alive(robot);
    robot->OnDamage.Subscribe([&result] { ++result.damages; });
    robot->OnJump.Subscribe([&result](Vorplex::Robot*) { ++result.jumps; });
    SensibleFinger finger;
    result.end = "none";
    for (int frame = 0; frame < maxFrames; ++frame) {
        result.seconds = static_cast<float>(frame) / 60.f;
        Vorplex::IState* state = game.Current();
        if (state == game.Machine()->GetState<Vorplex::LevelCompletedState>()) {
            result.end = "completed";
            break;
        }
        if (state == game.Machine()->GetState<Vorplex::LevelFailedState>()) {
            result.end = "failed";
            break;
        }
        const Vorplex::Robot* r = alive.Get();
        if (r) result.maxX = std::max(result.maxX, r->Position().x);
        PlayFrame(game, r && policy == RunPolicy::Sensible ? finger.Decide(*r) : 0);
    }
    if (finger.IsHolding()) game.Release();
    result.distance = game.Progress().DistanceTraveled;
    return result;
}

}  // namespace TestSupport
