/*
 * Holds level indices in ascending order in the inherited levelsIndices queue. Advancing drops the
 * front one and refills from 0 when nothing is left; with no levels the queue stays empty.
 */
#pragma once

#include "Services/LevelsGenerator/LevelPrefabsQueue.h"

namespace Vorplex {

// The starting levels: played once, in order; after the last one the list starts again.
template <typename TReference>
class LevelsQueueSequnetial : public LevelPrefabsQueue<TReference> {
public:
    void RefillIndicies() override {
        this->levelsIndices.clear();
        for (int i = 0; i < this->Count(); ++i) this->levelsIndices.push_back(i);
    }
    void RefillIndicies(int currentLevelIndex) override {
        // An index at or past the end starts over from 0: with five levels, 3 queues 3 and 4,
        // while 5 queues 0 to 4.
        if (currentLevelIndex >= this->Count()) {
            RefillIndicies();
            return;
        }
        this->levelsIndices.clear();
        for (int i = currentLevelIndex; i < this->Count(); ++i) this->levelsIndices.push_back(i);
    }
    const TReference& SelectNextLevelPrefab() override {
        if (!this->IsInitialized) {
            RefillIndicies();
            this->IsInitialized = true;
        }
        if (!this->levelsIndices.empty()) this->levelsIndices.pop_front();
        if (this->levelsIndices.empty()) RefillIndicies();
        return this->CurrentLevel();
    }
};

}  // namespace Vorplex
