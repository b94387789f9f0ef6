/*
 * Gives tests a scene they can step by hand, with the reward particles wired up but not yet
 * started. Open sets the screen size, loads an empty scene, adds the camera, then builds a
 * template and instantiates it; the particle system inside the copy gets its two services by
 * direct assignment. Open runs no frame itself, so a derived fixture decides when the first one
 * comes. After that, Frame and Frames move time on in sixtieths of a second and RectAt looks
 * elements up by their path in the copy.
 */
#pragma once
// The user-interface template as the game copies it, over a scene with the game camera tilted as the
// grid view has it, and the two services the flying coins take: the camera manager and a UI factory
// that knows the copy.
#include <gtest/gtest.h>

#include <memory>

#include "AttractableParticlesSystemUI/AttractableParticleUI.h"
#include "AttractableParticlesSystemUI/AttractableParticlesSystemUI.h"
#include "ContentData.h"
#include "Models/CameraAgent.h"
#include "Services/CameraManager/CameraManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "UI/UI.h"
#include "UiContent.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace CurrencyTesting {

// Answers UI() with the pointer Open stores in it; the other overrides do nothing, so no further
// service has to exist for these tests.
struct FakeUIFactory : Vorplex::IUIFactory {
    Vorplex::UI* ui = nullptr;
    Vorplex::UI* UI() const override { return ui; }
    void Construct(Vorplex::ICurrencyController*, Vorplex::ILevelsGenerator*, Vorplex::IEffectsFactory*,
                   Vorplex::IVibrationController*, Vorplex::IInputController*,
                   Vorplex::IAssetsProvider*) override {}
    void Initialize() override {}
};

class CurrencyUiFixture : public ::testing::Test {
protected:
    // A fixture that needs another screen size overrides this and calls Open itself, so that the
    // scene is opened once.
    void SetUp() override { Open(1080, 1920); }
    void TearDown() override { Engine::Input::State().Reset(); }

    // Nothing runs before the first frame, so the services are in place when the particles start.
    void Open(int width, int height) {
        // The input state is shared by the whole process, so whatever an earlier test left in it
        // is cleared before the size is set.
        Engine::Input::State().Reset();
        Engine::Input::State().SetScreenSize(width, height);
        runtime.Scenes().RegisterScene("Ui", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Ui");

        Engine::GameObject* cameraObject = scene->CreateObject("Main Camera");
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->pixelWidth = width;
        camera->pixelHeight = height;
        cameraObject->transform().SetPosition({1.5f, 11.5f, -18.f});
        cameraObject->transform().SetRotation(Engine::Quaternion::Euler(6.f, -4.f, 0.f));
        cameras.SetCamera(cameraObject->AddComponent<Vorplex::CameraAgent>());

        templ = Content::BuildUiTemplate(Content::ContentData{});
        copy = Engine::Instantiate(*templ);
        ui = copy->GetComponent<Vorplex::UI>();
        factory.ui = ui;
        particles = ui->AttractableParticlesSystemUI();
        particles->cameraManager = &cameras;
        particles->uiFactory = &factory;
    }
    void Frame() { runtime.Frame(1.f / 60.f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Engine::RectTransform* RectAt(const char* path) const {
        // A wrong path fails the test with that path in the message, and null comes back instead
        // of a call through a missing object.
        Engine::GameObject* object = copy->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<Engine::RectTransform>() : nullptr;
    }
    Engine::Camera* GameCamera() const { return cameras.Camera()->Camera(); }

    // Declared first and so destroyed last: the template below is released while the runtime still
    // exists.
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    Vorplex::CameraManager cameras;
    FakeUIFactory factory;
    std::unique_ptr<Engine::GameObject> templ;
    Engine::GameObject* copy = nullptr;
    Vorplex::UI* ui = nullptr;
    Vorplex::AttractableParticlesSystemUI* particles = nullptr;
};

}  // namespace CurrencyTesting
