/*
 * Exercises scene loading, cached asset loading and the creation of the root UI on a bare runtime,
 * without starting the whole game. Loads run as coroutines on a runner that outlives scene
 * changes, and they move on only when a test runs frames, so the tests can tell what finishes
 * inside a call from what needs later frames. The fixture registers two small scenes and one asset
 * template for them.
 */
#include <gtest/gtest.h>

#include "Models/Level.h"
#include "Services/AssetsProvider/AssetsProvider.h"
#include "Services/CoroutineRunner/CoroutineRunner.h"
#include "Services/SceneLoader/SceneLoader.h"
#include "Services/UIFactory/UIFactory.h"
#include "UI/UI.h"
#include "engine/Runtime.h"
#include "engine/core/Routine.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/scene/SceneManager.h"

using namespace Vorplex;

namespace {

class ScenesAndAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asset loads advance after each runtime update, so a load that is not cached can't finish
        // inside the call that started it.
        runtime.OnAfterUpdate.Subscribe([this] { assets.Update(); });
        runtime.Scenes().RegisterScene("Initial", [](Engine::Scene& s) { s.CreateObject("first"); });
        runtime.Scenes().RegisterScene("Main", [this](Engine::Scene& s) {
            // The flag is read when Main is built, so a test has to set it before loading the
            // scene.
            if (mainHasUI) s.CreateObject("UI")->AddComponent<UI>();
        });
        runtime.Scenes().LoadScene("Initial");
        Engine::GameObject* host = runtime.Scenes().GetActiveScene()->CreateObject("host");
        // The runner has to survive scene changes, or a coroutine that waits for a new scene would
        // die with the old one.
        runtime.Scenes().DontDestroyOnLoad(host);
        runner = host->AddComponent<CoroutineRunner>();
        assets.Register("level", [] {
            auto root = Engine::GameObject::Create("LevelTemplate");
            root->AddComponent<Level>();
            return root;
        });
    }
    void Frame() { runtime.Frame(1.f / 60.f); }

    Engine::Runtime runtime;
    Engine::AssetAddressing assets;
    CoroutineRunner* runner = nullptr;
    bool mainHasUI = false;
};

TEST_F(ScenesAndAssetsTest, LoadingTheOpenSceneCompletesAtOnceAndSetsItsFlag) {
    SceneLoader loader(runner);
    bool loaded = false;
    // SetUp has already opened this scene. The progress callback may be null.
    loader.LoadInitialSceneAsync(nullptr, [&] { loaded = true; });
    EXPECT_TRUE(loaded);  // inside the call: nothing was loaded
    EXPECT_TRUE(loader.IsInitialSceneLoaded());
}

TEST_F(ScenesAndAssetsTest, LoadingAnotherSceneClearsTheFlagsAndReportsProgressFromTheNextFrame) {
    SceneLoader loader(runner);
    // Sets the initial scene's flag first, so that the next load has something to clear.
    loader.LoadInitialSceneAsync(nullptr, nullptr);
    std::vector<float> progress;
    bool loaded = false;
    loader.LoadMainSceneAsync([&](float p) { progress.push_back(p); }, [&] { loaded = true; });
    EXPECT_FALSE(loader.IsInitialSceneLoaded());
    EXPECT_TRUE(progress.empty());  // never in the frame of the request
    // Limited to five frames, so a load that never completes fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 5 && !loaded; ++i) Frame();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loader.IsMainSceneLoaded());
    EXPECT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.f);
    EXPECT_EQ(loader.GetActiveScene()->name(), "Main");
}

// Waits for a task and hands its result out through pointers, which must stay valid until the
// routine ends. The done flag is written last, so once it is true the result is there; if the task
// throws, neither is written.
Engine::Routine Capture(Engine::Task<Level*> task, Level** out, bool* done) {
    *out = co_await task;
    *done = true;
}

TEST_F(ScenesAndAssetsTest, ASecondLoadComesFromTheCacheUntilReleased) {
    AssetsProvider provider;
    provider.Initialize();
    Level* first = nullptr;
    bool done = false;
    runner->StartCoroutine(Capture(provider.Load<Level>({"level"}), &first, &done));
    EXPECT_FALSE(done);  // completes in a later frame
    Frame();
    Frame();
    ASSERT_TRUE(done);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(assets.LoadsStarted(), 1u);

    Level* second = nullptr;
    done = false;
    runner->StartCoroutine(Capture(provider.Load<Level>({"level"}), &second, &done));
    // No frame has run since the request, and the count of started loads stays at one.
    EXPECT_TRUE(done);  // from the cache, at once
    EXPECT_EQ(second, first);
    EXPECT_EQ(assets.LoadsStarted(), 1u);

    EXPECT_TRUE(provider.Release({"level"}));
    EXPECT_FALSE(provider.Release({"level"}));  // nothing cached any more
    done = false;
    runner->StartCoroutine(Capture(provider.Load<Level>({"level"}), &second, &done));
    Frame();
    Frame();
    EXPECT_TRUE(done);
    // The asset had to be loaded anew, which proves that the release really emptied the cache
    // entry.
    EXPECT_EQ(assets.LoadsStarted(), 2u);
}

TEST_F(ScenesAndAssetsTest, InstantiatingMakesACopyInTheActiveSceneAndAFailedLoadIsCachedAsNone) {
    AssetsProvider provider;
    Level* copy = nullptr;
    bool done = false;
    runner->StartCoroutine(Capture(provider.InstantiateAsync<Level>({"level"}), &copy, &done));
    Frame();
    Frame();
    ASSERT_TRUE(done);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->scene(), runtime.Scenes().GetActiveScene());
    EXPECT_TRUE(copy->isActiveAndEnabled());

    // A marker that is never dereferenced. Starting from null would not show whether the failed
    // load wrote its null result.
    Level* missing = reinterpret_cast<Level*>(1);
    done = false;
    runner->StartCoroutine(Capture(provider.Load<Level>({"no-such-asset"}), &missing, &done));
    Frame();
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(provider.IsCached("no-such-asset"));
    // Instantiating it fails; the routine that asked ends with the error.
    done = false;
    runner->StartCoroutine(Capture(provider.InstantiateAsync<Level>({"no-such-asset"}), &missing, &done));
    Frame();
    // The error leaves the routine at the await, before the flag is set.
    EXPECT_FALSE(done);
}

TEST_F(ScenesAndAssetsTest, TheUIFactoryUsesARootUIOfTheSceneOrMakesOneFromItsTemplate) {
    auto templ = Engine::GameObject::Create("UITemplate");
    templ->AddComponent<UI>();
    for (bool present : {true, false}) {
        mainHasUI = present;
        runtime.Scenes().LoadScene("Initial");
        runtime.Scenes().LoadScene("Main");
        Engine::Scene* main = runtime.Scenes().GetActiveScene();
        // Counted before the factory runs, so that a root it adds shows as exactly one more.
        std::size_t roots = main->rootCount();
        UIFactory factory;
        factory.uiPrefab = templ.get();
        factory.Initialize();
        ASSERT_NE(factory.UI(), nullptr);
        EXPECT_TRUE(factory.UI()->IsConstructed());
        EXPECT_EQ(main->rootCount(), present ? roots : roots + 1) << "UI in scene: " << present;
        // The UI in use must be a copy even when the template supplied it; the template itself
        // stays untouched for the next pass.
        EXPECT_NE(factory.UI(), templ->GetComponent<UI>());
    }
}

}  // namespace
