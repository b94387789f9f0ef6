#pragma once
// Plays a run of the started game as a player would: presses Start and then holds or lifts the finger by
// what the screen shows of the robot (how far it has turned), frame by frame, until the run ends.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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
    // The same, reacting to what the screen showed a sixth of a second ago.
    Late,
};

struct RunResult {
    std::string end;  // "completed", "failed", or "none" when the frames ran out
    float seconds = 0.f;
    float distance = 0.f;  // the record's distance at the end
    float maxX = 0.f;      // the farthest the robot got along the course
    int damages = 0;
    int jumps = 0;
    int presses = 0;
    // Frames after Start at which the finger went down (true) or up (false).
    std::vector<std::pair<int, bool>> fingers;
};

// The robot's lean in degrees: 0 upright, negative forward (its own turn), positive backward.
inline float Lean(const Vorplex::Robot& robot) {
    const Engine::Rigidbody* body = robot.Body();
    float z = body ? body->transform()->eulerAngles().z : 0.f;
    z = std::fmod(z, 360.f);
    if (z < 0.f) z += 360.f;
    return z > 180.f ? z - 360.f : z;
}

// The sensible finger's lean band, in degrees.
inline constexpr float kHoldBelow = -55.f;
inline constexpr float kLiftAbove = -20.f;

inline RunResult PlayRun(StartedGame& game, RunPolicy policy, int maxFrames = 60 * 90) {
    RunResult result;
    game.PressStart();
    Vorplex::Robot* robot = game.Robot();
    if (!robot || game.Current() != game.Falling()) return result;
    Engine::Weak<Vorplex::Robot> alive(robot);
    robot->OnDamage.Subscribe([&result] { ++result.damages; });
    robot->OnJump.Subscribe([&result](Vorplex::Robot*) { ++result.jumps; });
    bool holding = false;
    constexpr int kLateFrames = 10;
    float seen[kLateFrames] = {};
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
        if (Vorplex::Robot* r = alive.Get()) {
            result.maxX = std::max(result.maxX, r->Position().x);
            seen[frame % kLateFrames] = Lean(*r);
            if (policy != RunPolicy::None && !r->IsHeadShot()) {
                const float lean = policy == RunPolicy::Late && frame >= kLateFrames
                                       ? seen[(frame + 1) % kLateFrames]
                                       : Lean(*r);
                if (!holding && lean < kHoldBelow) {
                    holding = true;
                    ++result.presses;
                    result.fingers.emplace_back(frame, true);
                    game.Hold();
                    continue;
                }
                if (holding && lean > kLiftAbove) {
                    holding = false;
                    result.fingers.emplace_back(frame, false);
                    game.Release();
                    continue;
                }
            }
        }
        game.session->Frame();
    }
    if (holding) game.Release();
    result.distance = game.Progress().DistanceTraveled;
    return result;
}

}  // namespace TestSupport
