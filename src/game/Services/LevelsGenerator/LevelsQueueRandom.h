/*
 * Keeps shuffled level indices in the inherited levelsIndices queue. SelectNextLevelPrefab drops
 * the front index, remembers it in lastLevelIndex and refills once the queue is empty. With more
 * than one level the refill leaves that index out, so a later cycle is one level short.
 */
#pragma once

#include <vector>

#include "Services/LevelsGenerator/LevelPrefabsQueue.h"
#include "Utilities/Utilities.h"

namespace Vorplex {

// The random levels: shuffled cycles that never repeat the level just played across their seam.
template <typename TReference>
class LevelsQueueRandom : public LevelPrefabsQueue<TReference> {
public:
    int lastLevelIndex = -1;

    void FillIndiciesExcluding(int indexToExclude) {
        std::vector<int> indices;
        for (int i = 0; i < this->Count(); ++i)
            if (i != indexToExclude) indices.push_back(i);
        Utilities::Shuffle(indices);
        for (int i : indices) this->levelsIndices.push_back(i);
    }
    void RefillIndicies(int currentLevelIndex) override {
        this->levelsIndices.clear();
        this->levelsIndices.push_back(currentLevelIndex);
        FillIndiciesExcluding(currentLevelIndex);
    }
    void RefillIndicies() override {
        this->levelsIndices.clear();
        // With a single level, excluding it would leave the queue empty, so -1 excludes nothing.
        // With three levels and 1 dropped last, the new cycle holds 0 and 2.
        FillIndiciesExcluding(this->Count() > 1 ? lastLevelIndex : -1);
    }
    const TReference& SelectNextLevelPrefab() override {
        if (!this->IsInitialized) {
            RefillIndicies();
            this->IsInitialized = true;
        }
        if (!this->levelsIndices.empty()) {
            lastLevelIndex = this->levelsIndices.front();
            this->levelsIndices.pop_front();
        }
        if (this->levelsIndices.empty()) RefillIndicies();
        return this->CurrentLevel();
    }
};

}  // namespace Vorplex
