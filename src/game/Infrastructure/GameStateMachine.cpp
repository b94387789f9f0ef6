/*
 * Builds the seven states and hands them the services they work with, looked up by key type and
 * passed as plain pointers. Constructing BootstrapState fills the registry as a side effect, which
 * the later lookups depend on. Nothing is entered here: the caller does that with Enter once the
 * states stand in the map, so a state may switch to another by type.
 */
#include "Infrastructure/GameStateMachine.h"

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/BootstrapState.h"
#include "Infrastructure/States/InitializationState.h"
#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "Infrastructure/States/LoadingState.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Infrastructure/States/RobotFallingState.h"
#include "Services/CameraManager/ICameraManager.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/InputController/IInputController.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/LoadingCurtainManager/ILoadingCurtainManager.h"
#include "Services/NewRecordManager/NewRecordManager.h"
#include "Services/PlayerController/IPlayerController.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SDKManager/ISDKManager.h"
#include "Services/SceneLoader/ISceneLoader.h"
#include "Services/SoundManager/ISoundManager.h"
#include "Services/TutorialManager/ITutorialManager.h"
#include "Services/UIFactory/IUIFactory.h"
#include "Services/UpdateProvider/IUpdateProvider.h"
#include "Services/VibrationController/IVibrationController.h"

namespace Vorplex {

void GameStateMachine::Initialize(ServicesLocator* servicesLocator) {
    servicesLocator_ = servicesLocator;
    // servicesLocator must not be null, and its registry must not hold these keys yet: a second
    // call without clearing it would throw in Add when BootstrapState registers again.
    ServicesLocator& s = *servicesLocator;
    // The bootstrap state registers the services, so it comes first and the others can take theirs.
    AddState<BootstrapState>(this, servicesLocator);
    // GetService throws for a key never registered but returns null for an empty entry, so a
    // component that was not found shows up only as a null argument here.
    AddState<LoadingState>(this, servicesLocator, s.GetService<ISceneLoader>(), s.GetService<ISDKManager>(),
                           s.GetService<ILoadingCurtainManager>(), s.GetService<ILevelsGenerator>());
    // InitializationState::Enter calls through all seven of these without a null test, so none of
    // their entries may be empty.
    AddState<InitializationState>(this, s.GetService<ICameraManager>(), s.GetService<IInputController>(),
                                  s.GetService<IUIFactory>(), s.GetService<IPlayerController>(),
                                  s.GetService<IEffectsFactory>(), s.GetService<ILoadingCurtainManager>(),
                                  s.GetService<AssemblingSystemAdapter>());
    AddState<RobotAssemblingState>(this, s.GetService<IUIFactory>(), s.GetService<IPlayerController>(),
                                   s.GetService<IVibrationController>(), s.GetService<ISoundManager>(),
                                   s.GetService<ICameraManager>(), s.GetService<AssemblingSystemAdapter>(),
                                   s.GetService<ITutorialManager>());
    // NewRecordManager and AssemblingSystemAdapter are keyed by their own class, not by an
    // interface; a lookup must name the exact type used at registration.
    AddState<RobotFallingState>(this, s.GetService<IUIFactory>(), s.GetService<ILevelsGenerator>(),
                                s.GetService<ICameraManager>(), s.GetService<AssemblingSystemAdapter>(),
                                s.GetService<IUpdateProvider>(), s.GetService<IPlayerProgressManager>(),
                                s.GetService<ICurrencyController>(), s.GetService<ITutorialManager>(),
                                s.GetService<NewRecordManager>());
    // LevelCompletedState tests only the sound manager for null; the other five must be present.
    AddState<LevelCompletedState>(this, s.GetService<IUIFactory>(), s.GetService<IPlayerController>(),
                                  s.GetService<ILevelsGenerator>(), s.GetService<IEffectsFactory>(),
                                  s.GetService<IPlayerProgressManager>(), s.GetService<ISoundManager>());
    // The same set as above without the effects factory.
    AddState<LevelFailedState>(this, s.GetService<IUIFactory>(), s.GetService<IPlayerController>(),
                               s.GetService<ILevelsGenerator>(), s.GetService<IPlayerProgressManager>(),
                               s.GetService<ISoundManager>());
}

}  // namespace Vorplex
