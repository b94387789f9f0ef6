/*
 * Checks that EffectsFactory loads the effects it has references for, step by step over several
 * frames, and parks them far away under one root object. SetUp registers a builder for each asset
 * key, puts a camera with its agent in the scene and hands the provider and the camera manager to
 * the factory. Loading starts only when a test calls Initialize. From then on the runtime's
 * after-update event drives the asset addressing, so the tests step frames until Loading()
 * completes.
 */
#include <gtest/gtest.h>

#include "EffectsContent.h"
#include "EffectsFixture.h"
#include "Models/CameraAgent.h"
#include "Models/Fireworks.h"
#include "Models/VisualEffect.h"
#include "Services/AssetsProvider/AssetsProvider.h"
#include "Services/CameraManager/CameraManager.h"
#include "Services/EffectsFactory/EffectsFactory.h"
#include "support/TestSupport.h"
#include "engine/platform/AssetAddressing.h"

namespace EffectsTest {
namespace {

using Engine::Vector3;
using Vorplex::EffectsFactory;

class EffectsFactoryTest : public EffectsFixture {
protected:
    void SetUp() override {
        // Ties the asset addressing to the frame clock, so stepping frames with Frames() also
        // updates pending loads.
        runtime.OnAfterUpdate.Subscribe([this] { assets.Update(); });
        // Static because the builders registered below keep a reference into it and can run in
        // later frames, after SetUp has returned. A plain local would leave them with a dangling
        // reference.
        static const Content::ContentData shipped = TestSupport::ShippedContent();
        const Content::EffectsData& fx = shipped.effects;
        assets.Register(Content::kFireworksAsset, [&fx] { return Content::BuildFireworksTemplate(fx.fireworks); });
        assets.Register(Content::kSmokeAsset, [&fx] { return Content::BuildVisualEffectTemplate("Smoke", fx.smoke); });
        assets.Register(Content::kExplosionAsset,
                        [&fx] { return Content::BuildVisualEffectTemplate("Explosion", fx.explosion); });
        assets.Register(Content::kHitAsset, [&fx] { return Content::BuildVisualEffectTemplate("Hit", fx.hit); });
        assets.Register(Content::kSlamAsset, [&fx] { return Content::BuildVisualEffectTemplate("Slam", fx.slam); });
        provider.Initialize();
        Engine::GameObject* cam = scene->CreateObject("Main Camera");
        camera = cam->AddComponent<Engine::Camera>();
        cameras.SetCamera(cam->AddComponent<Vorplex::CameraAgent>());
        factory = scene->CreateObject("EffectsFactory")->AddComponent<EffectsFactory>();
        // The references must be in place before a test calls Initialize. A test may still empty
        // one after SetUp, as the smoke test below does.
        factory->fireworks = {Content::kFireworksAsset};
        factory->smoke = {Content::kSmokeAsset};
        factory->explosion = {Content::kExplosionAsset};
        factory->hit = {Content::kHitAsset};
        factory->slam = {Content::kSlamAsset};
        factory->Construct(&provider, &cameras);
    }

    Engine::AssetAddressing assets;
    Vorplex::AssetsProvider provider;
    Vorplex::CameraManager cameras;
    Engine::Camera* camera = nullptr;
    EffectsFactory* factory = nullptr;
};

TEST_F(EffectsFactoryTest, LoadsTheFiveEffectsOneAfterAnotherAndParksThemUnderOneObject) {
    factory->Initialize();
    EXPECT_EQ(factory->Fireworks(), nullptr) << "none until its step is done";
    EXPECT_EQ(factory->Hit(), nullptr);
    // The limit of 30 frames turns a load that never ends into a failed assertion on the next line
    // instead of an endless loop.
    for (int i = 0; i < 30 && !factory->Loading().IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(factory->Loading().IsCompleted());
    EXPECT_FALSE(factory->Loading().IsFaulted());

    Engine::Transform* container = factory->Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->gameObject()->name(), "Effects");
    EXPECT_EQ(container->parent(), nullptr) << "a root of the scene";
    const Engine::Component* loaded[] = {factory->Fireworks(), factory->Smoke(), factory->Explosion(),
                                         factory->Hit(), factory->Slam()};
    for (const Engine::Component* effect : loaded) {
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform()->parent(), container);
        // Parked far from the origin, so a loaded effect is out of the way until Play moves it.
        EXPECT_EQ(effect->transform()->position(), (Vector3{9999.f, 9999.f, 9999.f}));
    }
    // Exactly five, so no effect was created twice or left beside its parked copy.
    EXPECT_EQ(container->childCount(), 5u);
    EXPECT_EQ(factory->Fireworks()->camera, camera) << "the real camera, for bursts placed on screen";
    // Waiting to be played.
    EXPECT_FALSE(factory->Hit()->IsPlaying());
    factory->Hit()->Play({1.f, 2.f, 3.f});
    Frames(1);
    EXPECT_GT(factory->Hit()->ParticleSystem()->particleCount(), 0);
}

TEST_F(EffectsFactoryTest, AnEffectNotSetInTheSceneStaysNoneAndTheOthersStillLoad) {
    // An empty reference stands for an effect that was not set. Smoke is the second in the list,
    // so Slam, the last, shows that the steps after the gap still run.
    factory->smoke = {};
    factory->Initialize();
    for (int i = 0; i < 30 && !factory->Loading().IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(factory->Loading().IsCompleted());
    EXPECT_EQ(factory->Smoke(), nullptr);
    EXPECT_NE(factory->Slam(), nullptr);
}

}  // namespace
}  // namespace EffectsTest
