/*
 * Turns the effects JSON into checked plain data, and that data into GameObject templates.
 * LoadEffectsData reads each section through small readers that throw on a bad value; the
 * exceptions pick up the section's name on their way out and end as one message and an empty
 * result. ToParticles and AddParticles are a recursive pair: the first reads a system and its
 * children into a ParticleData tree, the second builds the same tree out of objects. The builders
 * check nothing themselves, so they rely on data that came through the loader or on the struct
 * defaults.
 */
#include "EffectsContent.h"

#include <cmath>
#include <stdexcept>

#include "JsonReading.h"

#include "Models/Fireworks.h"
#include "Models/SpiralEffect.h"
#include "Models/VisualEffect.h"
#include "Services/NewRecordManager/NewRecordFlag.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;
using Json::Number;
using nlohmann::json;

namespace {

// The bounds go to Number only for a key that is in the file. A missing key returns the fallback
// untested, so a default has to be sensible on its own.
float Optional(const json& j, const char* key, float fallback, float min, float max) {
    return j.contains(key) ? Number(j, key, min, max) : fallback;
}

// All four parts, alpha included, must lie in 0..1. The finite test is needed beside the
// comparisons because NaN is neither below 0 nor above 1 and would slip past them. `what` serves
// only to name the field in the message.
Color CheckedColor(const json& j, const char* what) {
    const Color c = Json::ToColor(j);
    for (float v : {c.r, c.g, c.b, c.a})
        if (!std::isfinite(v) || v < 0.f || v > 1.f)
            throw std::runtime_error(std::string(what) + ": colour parts must be between 0 and 1");
    return c;
}

// Requires min <= low <= high <= max. Equal ends are fine, so [2, 2] gives a fixed value, while
// [3, 2] throws. Only a missing key yields the fallback; a key that is present but malformed is an
// error.
Engine::FloatRange Range(const json& j, const char* key, Engine::FloatRange fallback, float min, float max) {
    if (!j.contains(key)) return fallback;
    const json& r = j.at(key);
    if (!r.is_array() || r.size() != 2) throw std::runtime_error(std::string(key) + " must be [low, high]");
    // A string or null element makes get throw, which the callers' catch blocks report like the
    // messages written here.
    const float low = r.at(0).get<float>(), high = r.at(1).get<float>();
    if (!std::isfinite(low) || !std::isfinite(high) || low < min || high > max || high < low)
        throw std::runtime_error(std::string(key) + " must rise within " + std::to_string(min) + " and " +
                                 std::to_string(max));
    return {low, high};
}

// The Vector2 holds the two ends of a range, x low and y high, not a point. Range's rule that the
// pair must rise therefore applies: [1, 4] passes and [4, 1] throws.
Engine::Vector2 Pair(const json& j, const char* key, Engine::Vector2 fallback, float min, float max) {
    const Engine::FloatRange r = Range(j, key, {fallback.x, fallback.y}, min, max);
    return {r.min, r.max};
}

// [start, end, exponent].
Engine::LifetimeCurve Curve(const json& j, const char* key) {
    // Without the key, the curve keeps the defaults of LifetimeCurve itself.
    Engine::LifetimeCurve c;
    if (!j.contains(key)) return c;
    const json& v = j.at(key);
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string(key) + " must be [start, end, exponent]");
    c.start = v.at(0).get<float>();
    c.end = v.at(1).get<float>();
    c.exponent = v.at(2).get<float>();
    // Both ends share the limit of 0 to 10, for size and alpha alike, because this function does
    // not know which of the two it is reading.
    for (float f : {c.start, c.end})
        if (!std::isfinite(f) || f < 0.f || f > 10.f) throw std::runtime_error(std::string(key) + ": out of range");
    // Unlike the two ends, the exponent may not be 0: 0.5 passes, 0 throws.
    if (!std::isfinite(c.exponent) || c.exponent <= 0.f || c.exponent > 10.f)
        throw std::runtime_error(std::string(key) + ": the exponent must be above 0 and at most 10");
    return c;
}

// Names must match exactly, case included. An unknown one throws instead of falling back to a
// default, so a misspelt shape stops the load. A further EmitterShape needs a line here before the
// JSON can use it.
Engine::EmitterShape ToShape(const std::string& name) {
    if (name == "Sphere") return Engine::EmitterShape::Sphere;
    if (name == "Hemisphere") return Engine::EmitterShape::Hemisphere;
    if (name == "Cone") return Engine::EmitterShape::Cone;
    if (name == "Circle") return Engine::EmitterShape::Circle;
    throw std::runtime_error("unknown shape \"" + name + "\"");
}

// The same strict matching as ToShape. A missing key never gets here: the caller then keeps
// ParticleData's Additive.
Engine::BlendMode ToBlend(const std::string& name) {
    if (name == "Alpha") return Engine::BlendMode::Alpha;
    if (name == "Additive") return Engine::BlendMode::Additive;
    throw std::runtime_error("unknown blend \"" + name + "\" (Alpha or Additive)");
}

// Starts from a default ParticleData and overwrites what the JSON names, so most keys may be left
// out. `depth` is 0 for an effect's own system and grows by one per level of children. Each level
// catches and rethrows with `where` in front, so a bad value in a child of hit reads "hit: hit:
// ...", one prefix per level.
ParticleData ToParticles(const json& j, const std::string& where, int depth = 0) {
    try {
        ParticleData d;
        if (j.contains("name")) d.name = j.at("name").get<std::string>();
        if (j.contains("position")) d.position = Json::ToVector3(j.at("position"));
        if (j.contains("eulerAngles")) d.eulerAngles = Json::ToVector3(j.at("eulerAngles"));
        // Positions and angles share one limit of 360 in either direction: an angle of -90 passes,
        // 400 throws.
        for (float f : {d.position.x, d.position.y, d.position.z, d.eulerAngles.x, d.eulerAngles.y, d.eulerAngles.z})
            if (!std::isfinite(f) || std::abs(f) > 360.f) throw std::runtime_error("position or angles out of range");
        d.duration = Optional(j, "duration", d.duration, 0.01f, 60.f);
        d.looping = j.value("looping", false);
        d.lifetime = Range(j, "lifetime", d.lifetime, 0.01f, 30.f);
        d.speed = Range(j, "speed", d.speed, 0.f, 200.f);
        d.size = Range(j, "size", d.size, 0.f, 50.f);
        // Once the key is present both colours are required; a system of one plain colour repeats
        // it.
        if (j.contains("color")) {
            const json& c = j.at("color");
            if (!c.is_array() || c.size() != 2) throw std::runtime_error("color must be [first, second]");
            d.colorA = CheckedColor(c.at(0), "color");
            d.colorB = CheckedColor(c.at(1), "color");
        }
        d.gravity = Optional(j, "gravity", 0.f, -10.f, 10.f);
        d.drag = Optional(j, "drag", 0.f, 0.f, 50.f);
        // Read as a float and cut to a whole number, so 99.9 becomes 99. The lower bound of 1
        // survives the cut, so the result cannot be 0.
        d.maxParticles = static_cast<int>(Optional(j, "maxParticles", 100.f, 1.f, 5000.f));
        d.rate = Optional(j, "rate", 0.f, 0.f, 5000.f);
        if (j.contains("bursts")) {
            for (const json& b : j.at("bursts")) {
                Engine::ParticleBurst burst;
                // Each burst must give its time and count. Cycles and interval may be missing and
                // then become 1 and 0.1.
                burst.time = Number(b, "time", 0.f, 60.f);
                burst.count = static_cast<int>(Number(b, "count", 0.f, 5000.f));
                burst.cycles = static_cast<int>(Optional(b, "cycles", 1.f, 1.f, 100.f));
                burst.interval = Optional(b, "interval", 0.1f, 0.f, 60.f);
                d.bursts.push_back(burst);
            }
        }
        if (j.contains("shape")) d.shape = ToShape(j.at("shape").get<std::string>());
        d.radius = Optional(j, "radius", 0.f, 0.f, 50.f);
        d.coneAngle = Optional(j, "coneAngle", 25.f, 0.f, 180.f);
        d.sizeOverLifetime = Curve(j, "sizeOverLifetime");
        d.alphaOverLifetime = Curve(j, "alphaOverLifetime");
        if (j.contains("colorOverLifetime")) {
            const json& c = j.at("colorOverLifetime");
            if (!c.is_array() || c.size() != 2) throw std::runtime_error("colorOverLifetime must be [start, end]");
            d.colorOverLifetimeStart = CheckedColor(c.at(0), "colorOverLifetime");
            d.colorOverLifetimeEnd = CheckedColor(c.at(1), "colorOverLifetime");
        }
        if (j.contains("blend")) d.blend = ToBlend(j.at("blend").get<std::string>());
        // This can run only once looping, rate and bursts have all been read. A one-shot system
        // with a rate of 0 and no bursts would never show a particle, so the load fails instead.
        // That includes a system meant merely to hold children.
        if (d.rate <= 0.f && d.bursts.empty() && !d.looping)
            throw std::runtime_error("emits nothing: give it a rate or bursts");
        if (j.contains("children")) {
            // The effect's system is level 0, so its children and grandchildren load, but a
            // grandchild with a children key of its own throws, even if that list is empty. This
            // also bounds the recursion in AddParticles, which walks the same tree.
            if (depth >= 2) throw std::runtime_error("children nest too deep");
            for (const json& c : j.at("children")) d.children.push_back(ToParticles(c, where, depth + 1));
        }
        return d;
    } catch (const std::exception& e) {
        throw std::runtime_error(where + ": " + e.what());
    }
}

// Copies just the settings of the particle system. Name, position, angles and children describe
// objects, and AddParticles and AddSpiral deal with them. A new field in ParticleData does nothing
// until ToParticles reads it and a line here passes it on.
void Apply(Engine::ParticleSystem& ps, const ParticleData& d) {
    ps.duration = d.duration;
    ps.looping = d.looping;
    // Every effect waits for the game to play it.
    ps.playOnAwake = false;
    ps.startLifetime = d.lifetime;
    ps.startSpeed = d.speed;
    ps.startSize = d.size;
    ps.startColorA = d.colorA;
    ps.startColorB = d.colorB;
    ps.gravityModifier = d.gravity;
    ps.drag = d.drag;
    // Bursts stay where they were made when the effect moves on to its next place.
    ps.simulationSpace = Engine::SimulationSpace::World;
    ps.maxParticles = d.maxParticles;
    ps.rateOverTime = d.rate;
    ps.bursts = d.bursts;
    ps.shape = d.shape;
    ps.shapeRadius = d.radius;
    ps.coneAngle = d.coneAngle;
    ps.sizeOverLifetime = d.sizeOverLifetime;
    ps.alphaOverLifetime = d.alphaOverLifetime;
    ps.colorOverLifetimeStart = d.colorOverLifetimeStart;
    ps.colorOverLifetimeEnd = d.colorOverLifetimeEnd;
    ps.blend = d.blend;
}

// The system on `object` and its children below it.
Engine::ParticleSystem* AddParticles(GameObject& object, const ParticleData& d) {
    // Only the children below are placed from their data. Placing `object` itself is left to the
    // caller, as AddSpiral does.
    auto* ps = object.AddComponent<Engine::ParticleSystem>();
    Apply(*ps, d);
    for (const ParticleData& c : d.children) {
        GameObject* child = object.CreateChild(c.name);
        child->transform().SetLocalPosition(c.position);
        child->transform().SetLocalEulerAngles(c.eulerAngles);
        // The child's system stays with its own object; the caller receives only the top one.
        AddParticles(*child, c);
    }
    return ps;
}

}  // namespace

// Every section is required: at() throws on a missing key, and the catch at the end turns that
// into the message. The result is built in a local and returned last, so a problem in the final
// section leaves nothing half loaded. `error` is written through without a test and must point to
// a string.
std::optional<EffectsData> LoadEffectsData(const std::string& path, std::string* error) {
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    try {
        const json& j = *file;
        EffectsData d;
        d.hit = ToParticles(j.at("hit"), "hit");
        d.slam = ToParticles(j.at("slam"), "slam");
        d.explosion = ToParticles(j.at("explosion"), "explosion");
        d.smoke = ToParticles(j.at("smoke"), "smoke");

        const json& f = j.at("fireworks");
        d.fireworks.delay = Number(f, "delay", 0.01f, 10.f);
        d.fireworks.distanceFromCamera = Number(f, "distanceFromCamera", 0.5f, 500.f);
        d.fireworks.count = static_cast<int>(Number(f, "count", 0.f, 100.f));
        d.fireworks.worldRadius = Number(f, "worldRadius", 0.f, 100.f);
        for (const json& r : f.at("rules")) {
            if (!r.is_array() || r.size() != 4) throw std::runtime_error("fireworks: a rule is [xMin, xMax, yMin, yMax]");
            // The four numbers go axis by axis: [0.2, 0.8, 0.5, 0.9] spans 0.2 to 0.8 in x and 0.5
            // to 0.9 in y.
            Vorplex::Vector2Random rule{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(),
                                        r.at(3).get<float>()};
            // The limits let a rectangle reach one full viewport past each edge, yet still catch
            // numbers written in pixels, such as 640.
            for (float v : {rule.xMin, rule.xMax, rule.yMin, rule.yMax})
                if (!std::isfinite(v) || v < -1.f || v > 2.f)
                    throw std::runtime_error("fireworks: rules are viewport rectangles, near 0..1");
            if (rule.xMax < rule.xMin || rule.yMax < rule.yMin)
                throw std::runtime_error("fireworks: a rule's maximum is below its minimum");
            d.fireworks.rules.push_back(rule);
        }
        d.fireworks.viewportScale = Json::ToVector2(f.at("viewportScale"));
        d.fireworks.viewportOffset = Json::ToVector2(f.at("viewportOffset"));
        // The limit is on size, not sign, so a scale of -1 is accepted.
        for (float v : {d.fireworks.viewportScale.x, d.fireworks.viewportScale.y, d.fireworks.viewportOffset.x,
                        d.fireworks.viewportOffset.y})
            if (!std::isfinite(v) || std::abs(v) > 2.f)
                throw std::runtime_error("fireworks: the viewport area must be near 0..1");
        for (const json& c : f.at("colors")) d.fireworks.colors.push_back(CheckedColor(c, "fireworks colors"));
        d.fireworks.particles = ToParticles(f.at("particles"), "fireworks");

        const json& s = j.at("spiral");
        // These two pairs may be left out, which keeps SpiralData's 1 to 4 and 1 to 2. They are
        // separate from the lifetime and speed inside `particles`, which ToParticles reads.
        d.spiral.lifetime = Pair(s, "lifetime", d.spiral.lifetime, 0.01f, 100.f);
        d.spiral.speed = Pair(s, "speed", d.spiral.speed, 0.01f, 100.f);
        d.spiral.particles = ToParticles(s.at("particles"), "spiral");

        const json& flag = j.at("recordFlag");
        RecordFlagData& r = d.recordFlag;
        r.standZ = Number(flag, "standZ", -100.f, 100.f);
        r.poleHeight = Number(flag, "poleHeight", 0.5f, 50.f);
        r.textHeight = Number(flag, "textHeight", 0.1f, 20.f);
        r.clothSize = Json::ToVector2(flag.at("clothSize"));
        // Needs poleHeight to be read already. With a pole of 6, a cloth of 2.6 by 1.6 passes and
        // one 6 high does not. The condition is one negated whole so that a NaN side, which makes
        // its comparisons false, is rejected too.
        if (!(r.clothSize.x > 0.f && r.clothSize.x < 50.f && r.clothSize.y > 0.f && r.clothSize.y < r.poleHeight))
            throw std::runtime_error("recordFlag: the cloth must be above 0 and shorter than the pole");
        r.poleColor = CheckedColor(flag.at("poleColor"), "recordFlag");
        r.clothColor = CheckedColor(flag.at("clothColor"), "recordFlag");
        r.textColor = CheckedColor(flag.at("textColor"), "recordFlag");
        r.outlineColor = CheckedColor(flag.at("outlineColor"), "recordFlag");
        return d;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
}

// The root is named by the argument. The name, position and angles in `data` itself are not read
// here, while those of its children are.
std::unique_ptr<GameObject> BuildVisualEffectTemplate(const std::string& name, const ParticleData& data) {
    auto root = GameObject::Create(name);
    AddParticles(*root, data);
    root->AddComponent<Vorplex::VisualEffect>();
    return root;
}

// The particle part of the data goes to the systems and the rest to the component, which takes the
// place VisualEffect has in the other templates. A new field in FireworksData needs its own line
// here.
std::unique_ptr<GameObject> BuildFireworksTemplate(const FireworksData& data) {
    auto root = GameObject::Create("Fireworks");
    AddParticles(*root, data.particles);
    auto* fireworks = root->AddComponent<Vorplex::Fireworks>();
    fireworks->delay = data.delay;
    fireworks->distanceFromCamera = data.distanceFromCamera;
    fireworks->count = data.count;
    fireworks->optinalRules = data.rules;
    fireworks->viewportScale = data.viewportScale;
    fireworks->viewportOffset = data.viewportOffset;
    fireworks->worldRadius = data.worldRadius;
    fireworks->colors = data.colors;
    return root;
}

// The robot owns the new child, so the returned pointer is good only while the robot object lives.
// Name, position and angles are applied here because AddParticles does not place the object it is
// given.
Vorplex::SpiralEffect* AddSpiral(GameObject& robot, const SpiralData& data) {
    GameObject* object = robot.CreateChild(data.particles.name);
    object->transform().SetLocalPosition(data.particles.position);
    object->transform().SetLocalEulerAngles(data.particles.eulerAngles);
    auto* spiral = object->AddComponent<Vorplex::SpiralEffect>();
    spiral->particleSystem = AddParticles(*object, data.particles);
    spiral->lifetime = data.lifetime;
    spiral->speed = data.speed;
    return spiral;
}

// The root carries only the component and is free to be moved to the chosen spot; everything
// visible hangs under FlagModel. The numbers in the comments below are for a pole of 6, a cloth of
// 2.6 by 1.6 and a text height of 2.
std::unique_ptr<GameObject> BuildRecordFlagTemplate(const RecordFlagData& data) {
    using Engine::Meshes::Piece;
    auto root = GameObject::Create("NewRecordFlag");
    auto* flag = root->AddComponent<Vorplex::NewRecordFlag>();

    // The model stands on the hillside behind the road: its foot is where the placing ray met the ground.
    GameObject* model = root->CreateChild("FlagModel");
    model->transform().SetLocalPosition({0.f, 0.f, data.standZ});
    flag->flagModel = &model->transform();
    const float h = data.poleHeight;
    const Engine::Vector2 cloth = data.clothSize;
    std::vector<Piece> pieces;
    // The foot plate is 0.3 high and centred at 0.15, so it rests on y = 0.
    pieces.push_back({Engine::Meshes::Cylinder(0.5f, 1.f, 10), {0.f, 0.15f, 0.f}, Engine::Quaternion::Identity(),
                      {1.1f, 0.3f, 1.1f}, data.poleColor});
    // Centred at half its height and stretched to h, the pole runs from 0 to h, whatever the
    // height.
    pieces.push_back({Engine::Meshes::Cylinder(0.5f, 1.f, 8), {0.f, h * 0.5f, 0.f}, Engine::Quaternion::Identity(),
                      {0.22f, h, 0.22f}, data.poleColor});
    // The knob's radius is 0.5 * 0.45 = 0.225. Centred at 6.1 it starts at 5.875, below the pole's
    // tip at 6, so no gap shows.
    pieces.push_back({Engine::Meshes::IcoSphere(0.5f, 1), {0.f, h + 0.1f, 0.f}, Engine::Quaternion::Identity(),
                      {0.45f, 0.45f, 0.45f}, Color{1.f, 0.85f, 0.25f}});
    // The cloth in two slanted halves, a low-poly flutter.
    const float half = cloth.x * 0.5f;
    // Here half is 1.3, so this piece is centred at x = 0.75 and 1.35 wide. Before its slant it
    // runs from 0.075 to 1.425, and its inner edge sits inside the pole's radius of 0.11. In
    // height it goes from 4.3 to 5.9, just under the tip.
    pieces.push_back({Engine::Meshes::Box(), {half * 0.5f + 0.1f, h - cloth.y * 0.5f - 0.1f, 0.f},
                      Engine::Quaternion::Euler({0.f, -12.f, 0.f}), {half + 0.05f, cloth.y, 0.08f}, data.clothColor});
    // Centred at x = 2 and 1.3 wide, it begins at 1.35 before its slant and so overlaps the first
    // half. The opposite turn, the shift in z and the slightly paler colour make the fold visible.
    pieces.push_back({Engine::Meshes::Box(), {half * 1.5f + 0.05f, h - cloth.y * 0.5f - 0.1f, -0.2f},
                      Engine::Quaternion::Euler({0.f, 14.f, 0.f}), {half, cloth.y * 0.92f, 0.08f},
                      Color::Lerp(data.clothColor, Color::White(), 0.15f)});
    // The pieces become one mesh with one renderer. Their colours go in through Combine, which is
    // why the material is plain white.
    model->AddComponent<Engine::MeshRenderer>(Engine::Meshes::Combine(pieces), Engine::Material::Create(Color::White()));

    GameObject* label = model->CreateChild("Distance");
    // Half the text height is added so that the gap above the pole stays 0.6 for any text size:
    // here the centre is at 7.6 and the lower edge at 6.6, clear of the knob's top at 6.325.
    label->transform().SetLocalPosition({0.f, h + 0.6f + data.textHeight * 0.5f, 0.f});
    label->AddComponent<Engine::SpriteRenderer>();
    auto* text = label->AddComponent<Engine::WorldText>();
    text->height = data.textHeight;
    text->color = data.textColor;
    text->outlineColor = data.outlineColor;
    // No text is set here; the flag component gets this pointer to the label.
    flag->textField = text;
    return root;
}

}  // namespace Content
