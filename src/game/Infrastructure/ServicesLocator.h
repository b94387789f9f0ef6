#pragma once

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Infrastructure/IService.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

// The registry of the game's services: one object per key type, enumerated in registration order.
// Registering a key twice, or asking for a key never registered, is a programming error and throws.
class ServicesLocator : public Engine::Component {
    ENGINE_COMPONENT(ServicesLocator)

    ServicesLocator() = default;
    // A copy starts empty: the registry belongs to the running game, not to the object's data.
    ServicesLocator(const ServicesLocator& other) : Engine::Component(other) {}

    // The locator initialised last; scene components reach their services through it.
    static ServicesLocator* Instance();

    void Initialize();

    template <typename T>
    void RegisterService(T* implementation) {
        Add(typeid(T), Engine::ShortTypeName<T>(), implementation, static_cast<IService*>(implementation));
    }

    // Registers an object the registry keeps alive for the rest of the run.
    template <typename T, typename Impl>
    Impl* RegisterService(std::unique_ptr<Impl> implementation) {
        Impl* raw = implementation.get();
        owned_.push_back(std::unique_ptr<IService>(std::move(implementation)));
        RegisterService<T>(static_cast<T*>(raw));
        return raw;
    }

    // The first active component implementing T on this object or below it (own object first, then
    // children depth-first). Without one the key gets an empty entry and none is returned.
    template <typename T>
    T* RegisterServiceComponent() {
        T* found = gameObject() ? gameObject()->GetComponentInChildren<T>() : nullptr;
        if (!found)
            Engine::Log::Warning("ServicesLocator: no component for " + Engine::ShortTypeName<T>() +
                                 "; its entry is empty");
        RegisterService<T>(found);
        return found;
    }

    // The object registered under exactly T (none for an empty entry).
    template <typename T>
    T* GetService() const {
        auto it = index_.find(typeid(T));
        if (it == index_.end())
            throw std::logic_error("ServicesLocator: no service registered under " +
                                   Engine::ShortTypeName<T>());
        return static_cast<T*>(entries_[it->second].typed);
    }

    template <typename T>
    bool HasService() const {
        return index_.count(typeid(T)) > 0;
    }

    // Every saveable service loads, in registration order.
    void LoadAllServicesData();
    // Every saveable service saves in registration order, the progress manager held back to the end.
    void SaveAllServicesData();

    std::size_t Count() const { return entries_.size(); }
    // Registration order, for diagnostics and tests.
    std::vector<std::string> KeyNames() const;
    IService* EntryAt(std::size_t i) const { return entries_[i].service; }

protected:
    void OnDestroy() override;

private:
    struct Entry {
        std::type_index key;
        std::string name;
        void* typed;
        IService* service;
    };
    void Add(std::type_index key, std::string name, void* typed, IService* service);

    std::vector<Entry> entries_;
    std::unordered_map<std::type_index, std::size_t> index_;
    std::vector<std::unique_ptr<IService>> owned_;
};

}  // namespace Vorplex
