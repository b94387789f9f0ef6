#pragma once

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "Infrastructure/IService.h"
#include "Infrastructure/IState.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class ServicesLocator;

// Drives the whole game: one instance of each state class, entered one at a time.
class GameStateMachine : public Engine::Component, public IService {
    ENGINE_COMPONENT(GameStateMachine)

    GameStateMachine() = default;
    GameStateMachine(const GameStateMachine& other) : Engine::Component(other) {}

    // Constructs the seven states in their fixed order; the first registers every service.
    void Initialize(ServicesLocator* servicesLocator);

    // Exits the current state, makes T current, logs the entry, enters T, then announces the state that
    // is current once T's entry has returned (a nested entry is announced twice, the outer one never).
    template <typename T>
    void Enter() {
        auto it = states_.find(typeid(T));
        if (it == states_.end())
            throw std::logic_error("GameStateMachine: " + Engine::ShortTypeName<T>() + " is not a state");
        if (currentState_) currentState_->Exit();
        currentState_ = it->second.get();
        Engine::Log::Info("GameStateMachine.Enter<" + Engine::ShortTypeName<T>() + ">");
        it->second->Enter();
        OnStateChanged.Raise(currentState_);
    }

    IState* CurrentState() const { return currentState_; }

    template <typename T>
    T* GetState() const {
        auto it = states_.find(typeid(T));
        return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    Engine::Event<IState*> OnStateChanged;

private:
    template <typename T, typename... Args>
    void AddState(Args&&... args) {
        states_[typeid(T)] = std::make_unique<T>(std::forward<Args>(args)...);
    }

    ServicesLocator* servicesLocator_ = nullptr;
    std::unordered_map<std::type_index, std::unique_ptr<IState>> states_;
    IState* currentState_ = nullptr;
};

}  // namespace Vorplex
