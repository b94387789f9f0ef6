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
    // Holds the finger while the robot leans forward past a small angle and lets go once it leans back,
    // which keeps it on its legs.
    Sensible,
};

struct RunResult {
    std::string end;  // "completed", "failed", or "none" when the frames ran out
    float seconds = 0.f;
    float distance = 0.f;  // the record's distance at the end
    float maxX = 0.f;      // the farthest the robot got along the course
    int damages = 0;
    int jumps = 0;
    int presses = 0;
};

// The robot's lean in degrees: 0 upright, negative forward (its own turn), positive backward.
inline float Lean(const Vorplex::Robot& robot) {
    const Engine::Rigidbody* body = robot.Body();
    float z = body ? body->transform()->eulerAngles().z : 0.f;
    z = std::fmod(z, 360.f);
    if (z < 0.f) z += 360.f;
    return z > 180.f ? z - 360.f : z;
}

inline RunResult PlayRun(StartedGame& game, RunPolicy policy, int maxFrames = 60 * 90) {
    RunResult result;
    game.PressStart();
    Vorplex::Robot* robot = game.Robot();
    if (!robot || game.Current() != game.Falling()) return result;
    Engine::Weak<Vorplex::Robot> alive(robot);
    robot->OnDamage.Subscribe([&result] { ++result.damages; });
    robot->OnJump.Subscribe([&result](Vorplex::Robot*) { ++result.jumps; });
    bool holding = false;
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
            if (policy == RunPolicy::Sensible && !r->IsHeadShot()) {
                const float lean = Lean(*r);
                if (!holding && lean < -25.f) {
                    holding = true;
                    ++result.presses;
                    game.Hold();
                    continue;
                }
                if (holding && lean > 5.f) {
                    holding = false;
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
