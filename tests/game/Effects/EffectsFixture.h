#pragma once
// A scene with a clock, tweens and routines, and a camera, for the effects and the record flag.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace EffectsTest {

class EffectsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    EffectsFixture() {
        runtime.Scenes().RegisterScene("T", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("T");
    }

    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) runtime.Frame(seconds);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // An object in the scene with a one-shot particle system that waits to be played, and T on it.
    template <typename T>
    T* WithParticles(const char* name, Engine::ParticleSystem** system = nullptr) {
        auto object = Engine::GameObject::Create(name);
        auto* ps = object->AddComponent<Engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 0.1f;
        ps->rateOverTime = 0.f;
        ps->bursts = {{0.f, 10, 1, 0.1f}};
        ps->startLifetime = {1.f};
        ps->simulationSpace = Engine::SimulationSpace::World;
        T* t = object->template AddComponent<T>();
        if (system) *system = ps;
        scene->AddRootObject(std::move(object));
        return t;
    }

    // A camera at the origin looking along +z.
    Engine::Camera* NewCamera() {
        Engine::GameObject* o = scene->CreateObject("Camera");
        auto* camera = o->AddComponent<Engine::Camera>();
        camera->pixelWidth = 540;
        camera->pixelHeight = 960;
        return camera;
    }

    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    Engine::PhysicsWorld world;
};

}  // namespace EffectsTest
