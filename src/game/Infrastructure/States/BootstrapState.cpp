/*
 * Fills the service registry on construction and, once entered, loads the initial scene and moves
 * on to LoadingState. Plain services are created here and owned by the registry; component
 * services are searched for on the locator's object and below it, and may come back null.
 * Collaborators are passed through constructors, Construct calls or plain fields, so a service has
 * to be registered before whatever needs it. The machine looks services up right after this
 * constructor returns, which is why none of this waits for Enter.
 */
#include "Infrastructure/States/BootstrapState.h"

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/LoadingState.h"
#include "Services/AssetsProvider/AssetsProvider.h"
#include "Services/CameraManager/CameraManager.h"
#include "Services/CoroutineRunner/ICoroutineRunner.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/EffectsFactory/ScoreTextSpawner.h"
#include "Services/GameFactory/AssetsHolder.h"
#include "Services/GameFactory/GameFactory.h"
#include "Services/GameManager/IGameManager.h"
#include "Services/InputController/IInputController.h"
#include "Services/InputJoystick/IInputJoyStick.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/LoadingCurtainManager/ILoadingCurtainManager.h"
#include "Services/NewRecordManager/NewRecordManager.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/PlayerProgressManager/PlayerProgressManager.h"
#include "Services/SDKManager/QuillonManager.h"
#include "Services/SaveLoadManager/ISaveLoadManager.h"
#include "Services/SceneLoader/SceneLoader.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/TimeController/TimeController.h"
#include "Services/TutorialManager/TutorialManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "Services/UpdateProvider/IUpdateProvider.h"
#include "Services/VibrationController/IVibrationController.h"

namespace Vorplex {

BootstrapState::BootstrapState(GameStateMachine* gameStateMachine, ServicesLocator* servicesLocator)
    : gameStateMachine(gameStateMachine), servicesLocator(servicesLocator) {
    RegisterServices();
}

void BootstrapState::Enter() {
    // The callback holds this, so the state must outlive the load; the machine's state map owns
    // it.
    servicesLocator->GetService<ISceneLoader>()->LoadInitialSceneAsync(nullptr,
                                                                       [this] { OnInitialSceneLoaded(); });
}

void BootstrapState::OnInitialSceneLoaded() {
    gameStateMachine->Enter<LoadingState>();
}

// The fixed order of the registry: every step takes its collaborators from rows above it, and the
// load and save passes walk the services in this same order.
void BootstrapState::RegisterServices() {
    ServicesLocator& s = *servicesLocator;

    // Passed as a raw pointer, so the registry lists the machine without owning it.
    s.RegisterService<GameStateMachine>(gameStateMachine);
    auto* coroutineRunner = s.RegisterServiceComponent<ICoroutineRunner>();
    // The unique_ptr overload keeps the object in owned_ and returns the raw pointer that later
    // rows use.
    auto* sceneLoader = s.RegisterService<ISceneLoader>(std::make_unique<SceneLoader>(coroutineRunner));
    auto* saveLoadManager = s.RegisterServiceComponent<ISaveLoadManager>();
    // The save manager and the progress manager need each other: the progress manager takes its
    // partner in the constructor, and the save manager gets its own through Construct in the next
    // statement.
    auto* playerProgressManager =
        s.RegisterService<IPlayerProgressManager>(std::make_unique<PlayerProgressManager>(saveLoadManager));
    if (saveLoadManager) saveLoadManager->Construct(gameStateMachine, servicesLocator, playerProgressManager);

    // Registration happens even when no component is found: the key gets an empty entry, so a
    // later GetService returns null instead of throwing.
    if (auto* gameManager = s.RegisterServiceComponent<IGameManager>())
        gameManager->Construct(gameStateMachine, servicesLocator);
    auto* inputController = s.RegisterServiceComponent<IInputController>();
    auto* cameraManager = s.RegisterService<ICameraManager>(std::make_unique<CameraManager>());
    if (auto* joystick = s.RegisterServiceComponent<IInputJoyStick>())
        joystick->Construct(inputController, cameraManager);
    auto* playerController = s.RegisterServiceComponent<IPlayerController>();
    if (playerController) playerController->Construct(inputController);
    // The progress manager's entry is above this one, so a load pass reaches it before the
    // services built on it.
    auto* currencyController = s.RegisterServiceComponent<ICurrencyController>();
    if (currencyController) currencyController->Construct(playerProgressManager);
    auto* assetsProvider = s.RegisterService<IAssetsProvider>(std::make_unique<AssetsProvider>());
    // Initialised before the level generator, effects factory, UI factory and game factory receive
    // it.
    assetsProvider->Initialize();
    auto* levelsGenerator = s.RegisterServiceComponent<ILevelsGenerator>();
    if (levelsGenerator) levelsGenerator->Construct(playerProgressManager, sceneLoader, assetsProvider);
    auto* vibrationController = s.RegisterServiceComponent<IVibrationController>();
    if (vibrationController) vibrationController->Construct(playerProgressManager);
    auto* soundManager = s.RegisterServiceComponent<ISoundManager>();
    if (soundManager) soundManager->Construct(playerProgressManager);
    auto* effectsFactory = s.RegisterServiceComponent<IEffectsFactory>();
    if (effectsFactory) effectsFactory->Construct(assetsProvider, cameraManager);
    auto* uiFactory = s.RegisterServiceComponent<IUIFactory>();
    // The six arguments come from rows above; a component that was not found is passed on as null.
    if (uiFactory)
        uiFactory->Construct(currencyController, levelsGenerator, effectsFactory, vibrationController,
                             inputController, assetsProvider);
    // Takes its collaborators as fields rather than through Construct; uiFactory may be null here.
    if (auto* scoreTextSpawner = s.RegisterServiceComponent<ScoreTextSpawner>()) {
        scoreTextSpawner->uiFactory = uiFactory;
        scoreTextSpawner->cameraManager = cameraManager;
    }
    // Keyed by the interface, since LoadingState asks for ISDKManager and a lookup needs the exact
    // type.
    s.RegisterService<ISDKManager>(std::make_unique<QuillonManager>(gameStateMachine, levelsGenerator));
    s.RegisterServiceComponent<ILoadingCurtainManager>();
    auto* assetsHolder = s.RegisterServiceComponent<AssetsHolder>();
    s.RegisterService<IGameFactory>(std::make_unique<GameFactory>(assetsProvider, assetsHolder));
    // Has to stand above the tutorial manager, which takes the adapter in its constructor.
    auto* assemblingSystemAdapter = s.RegisterServiceComponent<AssemblingSystemAdapter>();
    if (assemblingSystemAdapter)
        assemblingSystemAdapter->Construct(playerController, cameraManager, effectsFactory,
                                           vibrationController, soundManager);
    s.RegisterServiceComponent<IUpdateProvider>();
    auto* timeController = s.RegisterService<ITimeController>(std::make_unique<TimeController>());
    s.RegisterService<ITutorialManager>(
        std::make_unique<TutorialManager>(uiFactory, coroutineRunner, levelsGenerator, playerProgressManager,
                                          assemblingSystemAdapter, timeController));
    if (auto* newRecordManager = s.RegisterServiceComponent<NewRecordManager>())
        newRecordManager->Construct(playerProgressManager, effectsFactory, saveLoadManager);
}

}  // namespace Vorplex
