#include "engine/render/Shaders.h"

namespace Engine::Shaders {

const char* const kVersion = "#version 330 core\n";

// Colours arrive as sRGB; light is added up in linear space and turned back for the screen, which keeps
// lit faces clean and shaded faces colourful instead of muddy.
const char* const kCommon = R"(
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToScreen(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
// Soft shoulder: bright light rolls off instead of clipping to flat white.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}
uniform vec3 uCameraPosition;
uniform vec4 uFog;       // start, 1 / (end - start), enabled, unused
uniform vec3 uFogColor;  // sRGB
float FogAmount(vec3 worldPosition) {
    float d = length(worldPosition - uCameraPosition);
    float f = clamp((d - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    return f * f * (3.0 - 2.0 * f);
}
)";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uSurface;        // rim, specular, emission, unlit
uniform float uSaturation;    // 1: the colours as they are, 0: their grey
uniform vec3 uToLight;        // unit, towards the light
uniform vec3 uLightColor;     // linear, times intensity
uniform vec3 uAmbient;        // linear
uniform vec3 uSkyTint;        // linear: the rim light's colour
out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec4 base = uColor * vColor;
    base.rgb = mix(vec3(dot(base.rgb, vec3(0.299, 0.587, 0.114))), base.rgb, uSaturation);
    vec3 albedo = ToLinear(base.rgb) * texel.rgb;
    float alpha = base.a * texel.a;
    if (uSurface.w > 0.5) {
        fragColor = vec4(ToScreen(albedo), alpha);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);

    // Wrapped lambert: the light reaches a little past the side of a shape, and the terminator is soft.
    float ndl = dot(n, uToLight);
    float wrapped = clamp((ndl + 0.45) / 1.45, 0.0, 1.0);
    float diffuse = wrapped * wrapped * (3.0 - 2.0 * wrapped);
    // Sky-and-ground ambient: tops a bit brighter than bottoms, so form reads even in the shade.
    vec3 ambient = uAmbient * mix(0.78, 1.08, n.y * 0.5 + 0.5);
    // A face turned full to the sun shows the material's own colour (times the light's); the shaded
    // side falls to the ambient level. Colours stay what the designer picked instead of burning out.
    vec3 light = ambient + max(uLightColor - ambient, vec3(0.0)) * diffuse;

    vec3 halfway = normalize(uToLight + toEye);
    float highlight = pow(max(dot(n, halfway), 0.0), 28.0) * uSurface.y * step(0.0, ndl);
    // Rim light on silhouettes; kept off upward faces so wide grounds do not haze over.
    float facing = 1.0 - max(dot(n, toEye), 0.0);
    float rim = pow(facing, 3.0) * uSurface.x * (0.45 + 0.55 * diffuse) * (1.0 - 0.9 * max(n.y, 0.0));

    vec3 color = albedo * light + uLightColor * highlight + uSkyTint * rim + albedo * uSurface.z;
    color = ToScreen(Shoulder(color));
    color = mix(color, uFogColor, FogAmount(vWorldPosition));
    fragColor = vec4(color, alpha);
}
)";

// One triangle that covers the screen, no vertex data.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uRight;      // camera axes in world space
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;    // horizontal, vertical
uniform vec3 uTop;        // sRGB
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform float uBrightness;  // 1 for the view; below 1 for the backdrop beside a narrower view
out vec4 fragColor;

void main() {
    // The true horizon crosses this column of the screen at horizonY (where the view ray is level);
    // the gradient runs from it to the screen's top and bottom edges, so the top and bottom colours
    // always show and the horizon colour sits where the fog meets the sky.
    float ry = uUp.y * uTanHalf.y;
    float horizonY = abs(ry) > 1e-4 ? -(uForward.y + uRight.y * vNdc.x * uTanHalf.x) / ry : -2.0;
    horizonY = clamp(horizonY, -0.85, 0.85);
    vec3 color;
    if (vNdc.y >= horizonY) {
        float t = (vNdc.y - horizonY) / (1.0 - horizonY);
        color = mix(uHorizon, uTop, pow(t, 0.8));
    } else {
        float t = (horizonY - vNdc.y) / (horizonY + 1.0);
        color = mix(uHorizon, uBottom, sqrt(t));
    }
    vec3 ray = normalize(uForward + uRight * vNdc.x * uTanHalf.x + uUp * vNdc.y * uTanHalf.y);
    float sun = max(dot(ray, uSunDirection), 0.0);
    color += uSunColor * (pow(sun, 400.0) * 0.6 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color * uBrightness, 1.0);
}
)";

const char* const kStreamVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorldPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kStreamFragment = R"(
in vec3 vWorldPosition;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uShape;       // 0 soft dot, 1 ribbon, 2 texture
uniform int uAdditive;
out vec4 fragColor;

void main() {
    vec4 color = vColor;
    if (uShape == 0) {
        float d = length(vUv * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.25, 1.0, d);
    } else if (uShape == 1) {
        float d = abs(vUv.y * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.5, 1.0, d);
    } else {
        vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
        color.rgb *= ToScreen(texel.rgb);
        color.a *= texel.a;
    }
    float fog = FogAmount(vWorldPosition);
    if (uAdditive != 0)
        color.a *= 1.0 - fog;
    else
        color.rgb = mix(color.rgb, uFogColor, fog);
    fragColor = color;
}
)";

}  // namespace Engine::Shaders
