/*
 * Files services by type: entries_ keeps registration order for the load and save passes, and
 * index_ maps a key to its position there. Initialize empties both and makes this locator the one
 * Instance returns.
 */
#include "Infrastructure/ServicesLocator.h"

#include "Infrastructure/ISaveable.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"

namespace Vorplex {
namespace {
Engine::Weak<ServicesLocator> instance;
}

ServicesLocator* ServicesLocator::Instance() {
    return instance.Get();
}

void ServicesLocator::Initialize() {
    instance = Engine::Weak<ServicesLocator>(this);
    entries_.clear();
    index_.clear();
}

void ServicesLocator::Add(std::type_index key, std::string name, void* typed, IService* service) {
    if (index_.count(key)) throw std::logic_error("ServicesLocator: " + name + " is already registered");
    // The third key gets position 2; entries are only appended until the next Initialize, so
    // positions stay valid.
    index_.emplace(key, entries_.size());
    entries_.push_back({key, std::move(name), typed, service});
}

void ServicesLocator::LoadAllServicesData() {
    // An empty entry holds a null service, which dynamic_cast turns into null and the loop skips.
    for (const auto& e : entries_)
        if (auto* saveable = dynamic_cast<ISaveable*>(e.service)) saveable->Load();
}

void ServicesLocator::SaveAllServicesData() {
    ISaveable* progress = nullptr;
    for (const auto& e : entries_) {
        auto* saveable = dynamic_cast<ISaveable*>(e.service);
        if (!saveable) continue;
        if (dynamic_cast<IPlayerProgressManager*>(e.service)) {
            progress = saveable;  // written last, after everyone has copied their values into it
            continue;
        }
        saveable->Save();
    }
    if (!progress) throw std::logic_error("ServicesLocator: saving needs a registered progress manager");
    progress->Save();
}

std::vector<std::string> ServicesLocator::KeyNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.name);
    return names;
}

void ServicesLocator::OnDestroy() {
    // A locator initialised later may have taken the place, and must keep it.
    if (instance.Get() == this) instance.Reset();
}

}  // namespace Vorplex
