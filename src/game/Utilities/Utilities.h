#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

class Utilities {
public:
    // Where currentValue lies between min and max, as 0..1 (or 1..0 when inverse). Without clamp, values
    // outside the range map outside 0..1.
    static float Normalize(float currentValue, float min, float max, bool inverse, bool clamp);

    // Maps a value from one range onto another; with clamp the result is held inside the output range.
    static float Remap(float inputValue, float rangeInputMin, float rangeInputMax, float rangeOutputMin,
                       float rangeOutputMax, bool clamp);

    // The first T on one of the scene's root objects, in root order. Children are not searched.
    template <typename T>
    static T* GetComponentInTopChildren(const Engine::Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            if (T* found = scene.GetRoot(i)->GetComponent<T>()) return found;
        return nullptr;
    }

    // The component whose transform is nearest to target; on a tie the earlier one wins. Null entries
    // are skipped.
    template <typename T>
    static T* FindClosest(std::span<T* const> objects, const Engine::Vector3& target) {
        T* closest = nullptr;
        float closestSqr = 0.f;
        for (T* candidate : objects) {
            if (!candidate) continue;
            float sqr = (candidate->transform()->position() - target).SqrMagnitude();
            if (!closest || sqr < closestSqr) {
                closest = candidate;
                closestSqr = sqr;
            }
        }
        return closest;
    }
    template <typename T>
    static T* FindClosest(const std::vector<T*>& objects, const Engine::Vector3& target) {
        return FindClosest(std::span<T* const>(objects), target);
    }

    // In-place uniform shuffle drawing from the engine's random source, so a seed repeats it.
    static void Shuffle(std::vector<int>& values);

    // A world position as an offset from the canvas's pivot, in canvas units.
    static Engine::Vector2 WorldToCanvasPosition(const Engine::RectTransform& canvas,
                                                 const Engine::Camera& camera,
                                                 const Engine::Vector3& position);
};

}  // namespace Vorplex
