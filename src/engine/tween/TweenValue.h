#pragma once

#include <concepts>

#include "engine/math/Color.h"

namespace Engine {

// How a tween blends values of type T. Any type with a static T::Lerp(a, b, t) tweens as it is; relative
// tweens and incremental loops also need +, - and * by a float. Other types specialise this template.
template <typename T>
struct TweenTraits {
    static T Lerp(const T& a, const T& b, float t) requires requires(const T& x, const T& y, float s) {
        { T::Lerp(x, y, s) } -> std::convertible_to<T>;
    }
    { return T::Lerp(a, b, t); }
    static T Add(const T& a, const T& b) requires requires(const T& x, const T& y) {
        { x + y } -> std::convertible_to<T>;
    }
    { return a + b; }
    static T Subtract(const T& a, const T& b) requires requires(const T& x, const T& y) {
        { x - y } -> std::convertible_to<T>;
    }
    { return a - b; }
    static T Scale(const T& a, float s) requires requires(const T& x, float f) {
        { x* f } -> std::convertible_to<T>;
    }
    { return a * s; }
};

template <>
struct TweenTraits<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Subtract(float a, float b) { return a - b; }
    static float Scale(float a, float s) { return a * s; }
};

// Colours have no arithmetic operators of their own; tweens treat them as four channels.
template <>
struct TweenTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Subtract(const Color& a, const Color& b) {
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    }
    static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

template <typename T>
concept Tweenable = std::copyable<T> && requires(const T& a, const T& b, float t) {
    { TweenTraits<T>::Lerp(a, b, t) } -> std::convertible_to<T>;
};

// Types whose tweens can be relative and loop incrementally.
template <typename T>
concept TweenOffsettable = Tweenable<T> && requires(const T& a, const T& b, float s) {
    { TweenTraits<T>::Add(a, b) } -> std::convertible_to<T>;
    { TweenTraits<T>::Subtract(a, b) } -> std::convertible_to<T>;
    { TweenTraits<T>::Scale(a, s) } -> std::convertible_to<T>;
};

}  // namespace Engine
