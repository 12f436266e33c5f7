// Particle descriptions: the effect rows of the manifest plus one juice or smoke
// splash per fruit kind, in the fruit's colour.
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/Writers.h"

#include <set>

namespace zcg {

namespace {

// Turns each particle row into one property list and passes it to Output under the row's name. The
// effect rows go first, then the fruit splashes, which juiceParticle converts to the same row type
// so that describe serves both. Each list is built completely in memory before it is written, with
// every key directly followed by its value, and colours become arrays of red, green, blue and
// alpha.
void colour(PlistWriter& p, const std::string& key, uint32_t rgb, float alpha)
{
    const Rgba c = hex(rgb, alpha);
    p.key(key);
    p.beginArray();
    p.real(c.r);
    p.real(c.g);
    p.real(c.b);
    p.real(c.a);
    p.endArray();
}

std::string describe(const ParticleSpec& s)
{
    PlistWriter p;
    p.beginDict();
    p.key("texture");
    p.string(s.texture);
    p.key("duration");
    p.real(s.duration);
    p.key("maxParticles");
    p.integer(s.maxParticles);
    p.key("emissionRate");
    p.real(s.rate);
    p.key("life");
    p.real(s.life);
    p.key("lifeVariance");
    p.real(s.lifeVar);
    p.key("speed");
    p.real(s.speed);
    p.key("speedVariance");
    p.real(s.speedVar);
    p.key("angle");
    p.real(s.angle);
    p.key("angleVariance");
    p.real(s.angleVar);
    p.key("startSize");
    p.real(s.startSize);
    p.key("startSizeVariance");
    p.real(s.startSizeVar);
    p.key("endSize");
    p.real(s.endSize);
    p.key("endSizeVariance");
    p.real(0);
    colour(p, "startColor", s.startColour, s.startAlpha);
    colour(p, "endColor", s.endColour, s.endAlpha);
    p.key("startColorVariance");
    p.beginArray();
    // The fourth entry is alpha; its zero variance keeps the fade the same for all particles while
    // their tint differs slightly.
    for (double v : {0.06, 0.06, 0.06, 0.0})
        p.real(v);
    p.endArray();
    p.key("startSpin");
    p.real(0);
    p.key("endSpin");
    // The match is on the exact texture name, so a star picture under another name would get an
    // end spin of 0.
    p.real(s.texture == "ptc_star.png" ? 180 : 0);
    p.key("gravityX");
    p.real(s.gravityX);
    p.key("gravityY");
    p.real(s.gravityY);
    p.key("sourcePositionVarianceX");
    p.real(s.posVarX);
    p.key("sourcePositionVarianceY");
    p.real(s.posVarY);
    p.key("positionType");
    p.integer(s.positionType);
    p.key("blendAdditive");
    p.boolean(s.additive);
    p.endDict();
    return p.finish();
}

} // namespace

void writeParticles(Output& out)
{
    for (const ParticleSpec& s : particles())
        out.write(s.name, describe(s));
    // Fruits may share a splash name. insert reports true only for a new name, so the first fruit
    // in row order decides the contents and no file is written twice.
    std::set<std::string> written;
    for (const FruitSpec& f : fruits())
        if (written.insert(f.juicePlist).second)
            out.write(f.juicePlist, describe(juiceParticle(f)));
}

} // namespace zcg
