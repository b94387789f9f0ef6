/*
 * Holds the GLSL text for four kinds of drawing: lit meshes, the sky, streamed particles and
 * trails, and pixel-for-pixel layer copies. The strings are joined before compiling, so their
 * order matters: kMeshVertex, kMeshFragment and kStreamFragment call functions from kCommon and
 * must follow it, while the sky and copy shaders need only kVersion. Mesh colours become linear in
 * the vertex stage, are lit in the fragment stage and return to sRGB before fog is mixed in. Sky
 * and stream colours stay in sRGB throughout.
 */
#include "engine/render/Shaders.h"

namespace Engine::Shaders {

// GLSL wants the version directive ahead of everything else, so defines such as TEXTURED or
// OPACITY go after this string. Its closing newline lets such a define start on a line of its own.
const char* const kVersion = "#version 330 core\n";

// Colours arrive as sRGB; light is added up in linear space and turned back for the screen, which keeps
// lit faces clean and shaded faces colourful instead of muddy.
const char* const kCommon = R"(
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
// c^(1/2.2) on 0..1 from three square roots, within a tenth of a step of 8-bit colour of pow(): a
// software renderer takes a logarithm and an exponential per channel for pow(), for every fragment.
vec3 ToScreen(vec3 c) {
    vec3 x = max(c, vec3(0.0));
    vec3 s1 = sqrt(x);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return 0.9015318 * s1 + 0.1740058 * s2 - 0.0378328 * s3 - 0.0380687 * x;
}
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

// Built twice: with TEXTURED defined for materials with a texture, without for the plain colours most
// of the scene has (a software renderer pays for every texture fetch). The material and vertex colours
// are mixed and made linear per vertex: the low-poly shapes carry one colour per face, so the fragments
// get the same values for far less work.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform float uSaturation;    // 1: the colours as they are, 0: their grey
out vec3 vWorldPosition;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;              // linear
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#ifdef TEXTURED
    vUv = aUv;
#endif
    vec4 base = uColor * aColor;
    base.rgb = mix(vec3(dot(base.rgb, vec3(0.299, 0.587, 0.114))), base.rgb, uSaturation);
    vColor = vec4(ToLinear(base.rgb), base.a);
    gl_Position = uViewProjection * world;
}
)";

// TEXTURED must be defined for both mesh stages or neither, since vUv has to exist on each side.
// The texel multiplies a linear colour without conversion, so the sampler has to return linear
// values. Unlit surfaces leave early and get neither shoulder nor fog. A face side-on to the light
// (ndl 0) has wrapped 0.31 and diffuse about 0.23; diffuse reaches 0 at ndl -0.45. The step()
// removes highlights from faces turned away from the light. Fog is mixed after ToScreen because
// uFogColor is sRGB; mixed earlier, distant ground would miss the horizon's colour.
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
in vec4 vColor;
uniform vec4 uSurface;        // rim, specular, emission, unlit
uniform vec3 uToLight;        // unit, towards the light
uniform vec3 uLightColor;     // linear, times intensity
uniform vec3 uAmbient;        // linear
uniform vec3 uSkyTint;        // linear: the rim light's colour
out vec4 fragColor;

void main() {
    vec3 albedo = vColor.rgb;
    float alpha = vColor.a;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    albedo *= texel.rgb;
    alpha *= texel.a;
#endif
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

    // The highlight's power of 28 and the rim's cube by multiplication: the same curves as pow()
    // without its logarithm and exponential per fragment.
    vec3 halfway = normalize(uToLight + toEye);
    float h = max(dot(n, halfway), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
    float highlight = h8 * h8 * h8 * h4 * uSurface.y * step(0.0, ndl);
    // Rim light on silhouettes; kept off upward faces so wide grounds do not haze over.
    float facing = 1.0 - max(dot(n, toEye), 0.0);
    float rim = facing * facing * facing * uSurface.x * (0.45 + 0.55 * diffuse) * (1.0 - 0.9 * max(n.y, 0.0));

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

// t^0.8 on 0..1 from square roots, within half a step of 8-bit colour (pow() costs a software renderer
// a logarithm and an exponential per pixel).
float Pow08(float t) {
    float s1 = sqrt(max(t, 0.0));
    float s2 = sqrt(s1);
    float s3 = sqrt(s2);
    return 0.7065761 * s1 - 0.3339425 * s2 + 0.0947784 * s3 + 0.5343033 * t;
}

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
        color = mix(uHorizon, uTop, clamp(Pow08(t), 0.0, 1.0));
    } else {
        float t = (horizonY - vNdc.y) / (horizonY + 1.0);
        color = mix(uHorizon, uBottom, sqrt(t));
    }
    vec3 ray = normalize(uForward + uRight * vNdc.x * uTanHalf.x + uUp * vNdc.y * uTanHalf.y);
    // The sun's disc (power 400) and glow (power 12), by repeated squaring.
    float s = max(dot(ray, uSunDirection), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    float s32 = s16 * s16, s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128;
    color += uSunColor * (s256 * s128 * s16 * 0.6 + s8 * s4 * 0.12);
    fragColor = vec4(color * uBrightness, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. The attribute locations match
// kMeshVertex, with 1 left out because these vertices have no normal. The colour passes through as
// sRGB, which kStreamFragment relies on.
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

// The dot is solid out to a quarter of its radius, half as opaque at d = 0.625 and gone at 1, so
// the quad's corners stay empty. A ribbon fades only across its width, along v. Any other uShape
// value samples the texture, whose linear texel goes through ToScreen to match the sRGB vertex
// colour. Additive shapes lose alpha in fog instead of taking its colour, since adding the fog
// colour would brighten the haze behind them.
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

// gl_FragCoord sits at pixel centres, so 10.5 truncates to texel 10 and nothing is filtered. The
// source must cover every pixel drawn, because texelFetch does not clamp to the edge. Opacity
// scales all four channels since the colours are already multiplied by coverage: at 0.5, (0.4, 0,
// 0, 0.8) becomes (0.2, 0, 0, 0.4). Scaling alpha alone would leave the layer too bright.
const char* const kPixelCopyFragment = R"(
uniform sampler2D uSource;
#ifdef OPACITY
uniform float uOpacity;
#endif
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0);
#ifdef OPACITY
    fragColor *= uOpacity;
#endif
}
)";

}  // namespace Engine::Shaders
