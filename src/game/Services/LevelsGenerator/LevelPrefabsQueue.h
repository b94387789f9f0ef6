#pragma once

#include <algorithm>
#include <list>
#include <vector>

namespace Vorplex {

// A list of level templates and the order they are played in: the front of `levelsIndices` is current.
template <typename TReference>
class LevelPrefabsQueue {
public:
    virtual ~LevelPrefabsQueue() = default;

    std::vector<TReference> levelPrefabs;
    std::list<int> levelsIndices;
    bool IsInitialized = false;

    int CurrentLevelIndex() const { return levelsIndices.empty() ? 0 : levelsIndices.front(); }
    const TReference& CurrentLevel() const {
        return levelPrefabs[static_cast<std::size_t>(CurrentLevelIndex())];
    }
    int Count() const { return static_cast<int>(levelPrefabs.size()); }
    bool IsEmpty() const { return Count() == 0; }

    bool IsFits(int index) const { return index >= 0 && index < Count(); }
    const TReference& GetLevelPrefab(int index) const {
        return levelPrefabs[static_cast<std::size_t>(index)];
    }

    void Initialize() {
        RefillIndicies();
        IsInitialized = true;
    }
    void Initialize(int currentLevelIndex) {
        RefillIndicies(std::clamp(currentLevelIndex, 0, std::max(0, Count() - 1)));
        IsInitialized = true;
    }

    // Moves index to the front (removing its first occurrence) and returns its template.
    const TReference& SelectLevelPrefabBy(int index) {
        auto it = std::find(levelsIndices.begin(), levelsIndices.end(), index);
        if (it != levelsIndices.end()) levelsIndices.erase(it);
        levelsIndices.push_front(index);
        return levelPrefabs[static_cast<std::size_t>(index)];
    }

    virtual void RefillIndicies() = 0;
    virtual void RefillIndicies(int currentLevelIndex) = 0;
    virtual const TReference& SelectNextLevelPrefab() = 0;
};

}  // namespace Vorplex
