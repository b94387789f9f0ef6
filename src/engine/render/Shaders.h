#pragma once

namespace Engine::Shaders {

// GLSL 3.30 core sources of the OpenGL renderer. A shader is compiled from kVersion, then (for fragment
// shaders that light or fog) kCommon, then its own body.
extern const char* const kVersion;
extern const char* const kCommon;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Particles and trails: world-space vertices streamed every frame.
extern const char* const kStreamVertex;
extern const char* const kStreamFragment;
// Each pixel takes the pixel at the same place of the texture bound as "uSource": a kept layer or
// copy laid over the target. With OPACITY defined, the pixel is scaled by "uOpacity" (a layer of colours
// multiplied by their coverage, laid over at that opacity).
extern const char* const kPixelCopyFragment;

}  // namespace Engine::Shaders
