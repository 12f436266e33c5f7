// Atlas loading and the frame registry.
#include "engine/resources/SpriteFrameCache.h"

#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/resources/ContentPath.h"
#include "engine/resources/OwnedRef.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace zen {

namespace {

// One atlas entry as plain values, so that it can be checked against the texture before a
// SpriteFrame is made.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

bool finiteNonNegative(float value)
{
    // The comparison alone would let infinity through, so finiteness is tested as well; NaN fails
    // both.
    return std::isfinite(value) && value >= 0.0f;
}

// Null when the entry is not a well-formed frame.
std::optional<ParsedFrame> parseFrame(const std::string& name, const PlistValue& entry)
{
    if (!entry.isDict()) {
        return std::nullopt;
    }
    ParsedFrame frame;
    frame.name = name;
    const PlistValue* rect = entry.find("frame");
    if (!rect || !rect->isString()) {
        return std::nullopt;
    }
    auto parsedRect = parsePlistRect(rect->asString());
    if (!parsedRect || !finiteNonNegative(parsedRect->origin.x) || !finiteNonNegative(parsedRect->origin.y) ||
        !finiteNonNegative(parsedRect->size.width) || !finiteNonNegative(parsedRect->size.height)) {
        return std::nullopt;
    }
    frame.rect = *parsedRect;
    // Without a "sourceSize" the picture counts as untrimmed and its source is as large as its
    // rectangle.
    frame.sourceSize = frame.rect.size;
    if (const PlistValue* rotated = entry.find("rotated")) {
        if (!rotated->isBool() && !rotated->isNumber()) {
            return std::nullopt;
        }
        frame.rotated = rotated->asBool();
    }
    if (const PlistValue* offset = entry.find("offset")) {
        // A value that is not a string and a string that does not parse both end as nullopt, so
        // one test refuses either. Unlike sizes, an offset may be negative.
        auto point = offset->isString() ? parsePlistPoint(offset->asString()) : std::nullopt;
        if (!point) {
            return std::nullopt;
        }
        frame.offset = *point;
    }
    if (const PlistValue* source = entry.find("sourceSize")) {
        auto size = source->isString() ? parsePlistSize(source->asString()) : std::nullopt;
        if (!size || !finiteNonNegative(size->width) || !finiteNonNegative(size->height)) {
            return std::nullopt;
        }
        frame.sourceSize = *size;
    }
    return frame;
}

// The block a frame covers in its texture must lie inside it: renderers read those
// pixels.
bool insideTexture(const ParsedFrame& frame, const Texture2D& texture)
{
    // A rotated frame swaps its sides in the texture: a 30 x 50 picture at x = 100 covers a block
    // 50 wide and 30 high, so the texture must be at least 150 wide.
    float blockWidth = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    float blockHeight = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    return frame.rect.origin.x + blockWidth <= float(texture.getPixelsWide()) &&
        frame.rect.origin.y + blockHeight <= float(texture.getPixelsHigh());
}

// The texture an atlas names: metadata.textureFileName beside the atlas, else the
// atlas's own name with ".png". Null when it is refused or cannot be loaded.
Texture2D* atlasTexture(const std::string& fullPath, const PlistValue& root)
{
    const PlistValue& name = root.get("metadata").get("textureFileName");
    if (name.isNone()) {
        return TextureCache::instance().addImage(replaceExtension(fullPath, ".png"));
    }
    // A name that is given but unusable refuses the atlas; it does not fall back to the ".png"
    // beside it.
    if (!name.isString() || !isPlainRelativeName(name.asString())) {
        return nullptr;
    }
    return TextureCache::instance().addImage(folderOf(fullPath) + name.asString());
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance()
{
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return load(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    return load(plist, &textureFile);
}

// Asks about the atlas file, not its frames: it stays true after single frames have been removed
// by name.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string fullPath = FileUtils::instance().fullPathForFilename(plist);
    return !fullPath.empty() && m_Files.count(fullPath) != 0;
}

// Works in two stages: every entry is parsed, checked and built first, and only then is anything
// registered. One bad entry therefore leaves the registry as it was.
bool SpriteFrameCache::load(const std::string& plist, const std::string* textureFile)
{
    std::string fullPath = FileUtils::instance().fullPathForFilename(plist);
    if (fullPath.empty()) {
        return false;
    }
    // A loaded atlas is not read again, and a texture file passed this time has no effect.
    if (m_Files.count(fullPath)) {
        return true;
    }
    auto root = dictionaryFromFile(fullPath);
    if (!root) {
        return false;
    }
    const PlistValue::Dict* frames = root->get("frames").asDict();
    if (!frames) {
        return false;
    }
    Texture2D* texture = textureFile ? TextureCache::instance().addImage(*textureFile) : atlasTexture(fullPath, *root);
    if (!texture) {
        return false;
    }
    std::vector<RefPtr<SpriteFrame>> made;
    std::vector<std::string> names;
    made.reserve(frames->size());
    names.reserve(frames->size());
    for (const auto& [name, entry] : *frames) {
        auto frame = parseFrame(name, entry);
        if (!frame || !insideTexture(*frame, *texture)) {
            return false;
        }
        // Cannot come back empty: the texture is not null and parseFrame has refused negative
        // sizes, which are the only reasons for init to fail.
        made.push_back(makeOwned<SpriteFrame>(texture, frame->rect, frame->rotated, frame->offset, frame->sourceSize));
        names.push_back(name);
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i]->setName(names[i]);
        // A name already registered is taken over by this atlas. The stored path records the
        // owner, which removeSpriteFramesFromFile compares.
        m_Frames[names[i]] = Entry{made[i], fullPath};
    }
    // The names are moved away here, so this must follow the loop that reads them.
    m_Files.emplace(fullPath, std::move(names));
    return true;
}

// A null frame is ignored; otherwise the name is taken over from whatever frame held it.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame) {
        // A frame known under several names shows the first it was given.
        if (frame->getName().empty()) {
            frame->setName(name);
        }
        m_Frames[name] = Entry{RefPtr<SpriteFrame>(frame), std::string()};
    }
}

// The pointer adds no reference, so a caller that keeps the frame beyond its removal from the
// cache must hold its own.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto found = m_Frames.find(name);
    return found == m_Frames.end() ? nullptr : found->second.frame.get();
}

// The atlas still counts as loaded, so loading it again does not bring the frame back; removing
// the whole atlas first does.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    m_Frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    std::string fullPath = FileUtils::instance().fullPathForFilename(plist);
    auto file = m_Files.find(fullPath);
    if (file == m_Files.end()) {
        // The file may have gone from the disk since it was loaded: match the name.
        file = std::find_if(m_Files.begin(), m_Files.end(),
                            [&](const auto& entry) { return pathEndsWithName(entry.first, plist); });
    }
    if (file == m_Files.end()) {
        return;
    }
    // Some listed names may already be gone through removeSpriteFrameByName, hence the lookup
    // before each erase.
    for (const std::string& name : file->second) {
        auto found = m_Frames.find(name);
        // A later atlas may have taken the name over; its frame stays.
        if (found != m_Frames.end() && found->second.file == file->first) {
            m_Frames.erase(found);
        }
    }
    // Erased last, because the loop reads both the path and the names from this entry.
    m_Files.erase(file);
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Both maps must be emptied together: if m_Files kept its entries, load would report those
    // atlases as present and never restore their frames.
    m_Frames.clear();
    m_Files.clear();
}

} // namespace zen
