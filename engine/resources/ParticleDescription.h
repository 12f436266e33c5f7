// Particle descriptions: the property-list dict that describes one emitter, and the
// cache of parsed descriptions (the game makes a new emitter of the same file for
// every splash and spark).
//
// Required keys: texture, duration, maxParticles, emissionRate, life. Everything
// else is optional with 0 (colours: opaque white, variances 0). A required key
// missing, a value of the wrong kind, a number that is not finite (or beyond 1e30,
// which no emitter means and a float cannot always hold), a negative count
// or rate or life, more than kMaxParticlesPerSystem particles, or a position type
// other than 0, 1, 2 refuses the file. Unknown keys are ignored.
// Depends on PropertyList and FileUtils.
#pragma once

#include "engine/io/PropertyList.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zen {

inline constexpr int kMaxParticlesPerSystem = 10000;

using ParticleColor = std::array<float, 4>; // r, g, b, a in 0..1

struct ParticleDescription {
    std::string texture;
    float duration = -1.0f; // seconds of emission; negative: for ever
    int maxParticles = 0;
    float emissionRate = 0.0f; // particles per second
    float life = 0.0f, lifeVariance = 0.0f;
    float speed = 0.0f, speedVariance = 0.0f;
    float angle = 0.0f, angleVariance = 0.0f; // degrees, counter-clockwise from +x
    float startSize = 0.0f, startSizeVariance = 0.0f;
    float endSize = 0.0f, endSizeVariance = 0.0f; // endSize -1: keep the start size
    ParticleColor startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
    float startSpin = 0.0f, endSpin = 0.0f;
    float gravityX = 0.0f, gravityY = 0.0f;
    float radialAccel = 0.0f, tangentialAccel = 0.0f;
    float sourcePositionVarianceX = 0.0f, sourcePositionVarianceY = 0.0f;
    int positionType = 0; // 0 free, 1 relative, 2 grouped
    bool blendAdditive = false;

    static constexpr float kKeepStartSize = -1.0f;

    // Nullopt when the dict is refused (see above).
    static std::optional<ParticleDescription> fromPlist(const PlistValue& root);
};

class ParticleDescriptionCache {
public:
    static ParticleDescriptionCache& instance();

    struct Loaded {
        std::shared_ptr<const ParticleDescription> description;
        std::string fullPath; // of the description file: its texture is looked up beside it
    };
    // Null description when the file is missing or refused.
    Loaded descriptionForFile(const std::string& file);
    void removeAll() { m_Descriptions.clear(); }

private:
    ParticleDescriptionCache() = default;
    std::map<std::string, std::shared_ptr<const ParticleDescription>> m_Descriptions; // by full path
};

} // namespace zen
