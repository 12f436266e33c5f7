// The sprite-frame cache: frames by name, loaded from atlas property lists.
//
// An atlas is a dict with "frames" (name -> frame, rotated, offset, sourceSize) and
// "metadata" (textureFileName, beside the atlas). A file is taken whole or not at
// all: a frame that does not parse, or that reaches outside its texture, or a
// texture that cannot be loaded, refuses the file and registers nothing. Frame names
// are global; a later atlas replaces frames of the same name. Removing a file drops
// the frames that are still its own. Depends on FileUtils, PropertyList and the
// texture cache.
#pragma once

#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrame.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace zen {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads an atlas (a name through the search paths); true when its frames are
    // registered, now or before. The second form takes the texture from the given
    // image file instead of the atlas's metadata.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return m_Frames.size(); }

private:
    SpriteFrameCache() = default;
    bool load(const std::string& fullPath, const std::string* textureFile);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string file; // full path of the atlas that registered it ("" when added by hand)
    };
    std::unordered_map<std::string, Entry> m_Frames;
    std::map<std::string, std::vector<std::string>> m_Files; // atlas full path -> frame names
};

} // namespace zen
