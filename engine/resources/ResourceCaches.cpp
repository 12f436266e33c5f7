/*
 * Empties the five caches in one call, dependents first: armatures hand back their atlases while
 * the sprite frames are still registered, and textures go last.
 */
#include "engine/resources/ResourceCaches.h"

#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/ParticleDescription.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace zen {

void purgeResourceCaches()
{
    ArmatureDataManager::instance().removeAll();
    BitmapFontCache::instance().removeAllFonts();
    ParticleDescriptionCache::instance().removeAll();
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
}

} // namespace zen
