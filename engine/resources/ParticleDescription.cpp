// Reading particle descriptions.
#include "engine/resources/ParticleDescription.h"

#include "engine/io/FileUtils.h"

#include <cmath>

namespace zen {

namespace {

// Reads one optional (or required) number into a float; false when the value is of
// another kind, not finite, or required and missing.
bool readNumber(const PlistValue& root, const char* key, float& out, bool required = false)
{
    // When the key is missing, out is left alone, so the default in ParticleDescription stands.
    const PlistValue* value = root.find(key);
    if (!value) {
        return !required;
    }
    if (!value->isNumber()) {
        return false;
    }
    double number = value->asReal();
    // The bound is tested while the number is still a double, because converting one outside
    // float's range is undefined.
    if (!std::isfinite(number) || std::fabs(number) > 1e30) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// A missing colour keeps its default and counts as success; one that is present must have exactly
// four finite numbers. A failure at a later item leaves earlier ones written, so the caller
// discards the description.
bool readColor(const PlistValue& root, const char* key, ParticleColor& out)
{
    const PlistValue* value = root.find(key);
    if (!value) {
        return true;
    }
    if (!value->isArray() || value->size() != 4) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const PlistValue& item = value->get(i);
        double number = item.asReal(NAN);
        if (!item.isNumber() || !std::isfinite(number)) {
            return false;
        }
        out[i] = static_cast<float>(number);
    }
    return true;
}

} // namespace

// Fills a local description and returns it only when every check has passed, so no half-read
// description gets out.
std::optional<ParticleDescription> ParticleDescription::fromPlist(const PlistValue& root)
{
    if (!root.isDict()) {
        return std::nullopt;
    }
    ParticleDescription d;
    const PlistValue* texture = root.find("texture");
    if (!texture || !texture->isString() || texture->asString().empty()) {
        return std::nullopt;
    }
    d.texture = texture->asString();
    // The count goes through readNumber like the other numbers, so it is held as a float until its
    // range is known.
    float maxParticles = 0.0f;
    bool ok = readNumber(root, "duration", d.duration, true) && readNumber(root, "maxParticles", maxParticles, true) &&
        readNumber(root, "emissionRate", d.emissionRate, true) && readNumber(root, "life", d.life, true);
    struct Optional {
        const char* key;
        float* field;
    } optionals[] = {
        {"lifeVariance", &d.lifeVariance},
        {"speed", &d.speed},
        {"speedVariance", &d.speedVariance},
        {"angle", &d.angle},
        {"angleVariance", &d.angleVariance},
        {"startSize", &d.startSize},
        {"startSizeVariance", &d.startSizeVariance},
        {"endSize", &d.endSize},
        {"endSizeVariance", &d.endSizeVariance},
        {"startSpin", &d.startSpin},
        {"endSpin", &d.endSpin},
        {"gravityX", &d.gravityX},
        {"gravityY", &d.gravityY},
        {"radialAccel", &d.radialAccel},
        {"tangentialAccel", &d.tangentialAccel},
        {"sourcePositionVarianceX", &d.sourcePositionVarianceX},
        {"sourcePositionVarianceY", &d.sourcePositionVarianceY},
    };
    // Once ok is false the remaining reads are short-circuited, and the single test below refuses
    // the file.
    for (const Optional& o : optionals) {
        ok = ok && readNumber(root, o.key, *o.field);
    }
    ok = ok && readColor(root, "startColor", d.startColor) &&
        readColor(root, "startColorVariance", d.startColorVariance) && readColor(root, "endColor", d.endColor) &&
        readColor(root, "endColorVariance", d.endColorVariance);
    // The count must lie in range before it is cast to int. The duration has no sign test because
    // a negative one means endless emission.
    if (!ok || maxParticles < 0.0f || maxParticles > float(kMaxParticlesPerSystem) || d.emissionRate < 0.0f ||
        d.life < 0.0f) {
        return std::nullopt;
    }
    // The cast drops a fraction: 250.7 becomes 250.
    d.maxParticles = static_cast<int>(maxParticles);
    if (const PlistValue* type = root.find("positionType")) {
        // A position type that is present must be a number from 0 to 2; an absent one leaves the
        // default 0.
        if (!type->isNumber() || type->asInt(-1) < 0 || type->asInt(-1) > 2) {
            return std::nullopt;
        }
        d.positionType = static_cast<int>(type->asInt());
    }
    if (const PlistValue* additive = root.find("blendAdditive")) {
        // Property lists write flags either as booleans or as numbers such as 1, so both are taken
        // and other kinds refused.
        if (!additive->isBool() && !additive->isNumber()) {
            return std::nullopt;
        }
        d.blendAdditive = additive->asBool();
    }
    return d;
}

ParticleDescriptionCache& ParticleDescriptionCache::instance()
{
    static ParticleDescriptionCache cache;
    return cache;
}

// Looks up by full path, so the same file is parsed once however it was named. The path goes back
// with the description because the caller needs its folder to find the texture.
ParticleDescriptionCache::Loaded ParticleDescriptionCache::descriptionForFile(const std::string& file)
{
    std::string fullPath = FileUtils::instance().fullPathForFilename(file);
    if (fullPath.empty()) {
        return {};
    }
    auto found = m_Descriptions.find(fullPath);
    if (found != m_Descriptions.end()) {
        return {found->second, fullPath};
    }
    auto root = dictionaryFromFile(fullPath);
    auto description = root ? ParticleDescription::fromPlist(*root) : std::nullopt;
    // A refused file is not remembered, so each later request reads and parses it again.
    if (!description) {
        return {};
    }
    // Shared ownership lets emitters keep their description after removeAll empties the cache.
    auto shared = std::make_shared<const ParticleDescription>(std::move(*description));
    m_Descriptions.emplace(fullPath, shared);
    return {shared, fullPath};
}

} // namespace zen
