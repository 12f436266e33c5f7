// Registering and removing armature files.
#include "engine/resources/ArmatureDataManager.h"

#include "engine/io/FileUtils.h"
#include "engine/resources/ContentPath.h"
#include "engine/resources/SpriteFrameCache.h"

#include <algorithm>

namespace zen {

ArmatureDataManager& ArmatureDataManager::instance()
{
    static ArmatureDataManager manager;
    return manager;
}

// Both maps are written only after every step that can fail, so a refusal leaves the registered
// armatures as they were.
bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath)
{
    auto& files = FileUtils::instance();
    std::string configPath = files.fullPathForFilename(configFilePath);
    if (configPath.empty()) {
        return false;
    }
    // Keyed by the resolved path, so two spellings of one file count as the same. The image and
    // atlas arguments of a repeated call are ignored.
    if (m_Files.count(configPath)) {
        return true;
    }
    auto text = files.getStringFromFile(configPath);
    auto armatures = text ? parseArmatureConfig(*text) : std::nullopt;
    if (!armatures) {
        if (text) {
            files.reportContentProblem(configFilePath, "is damaged");
        }
        return false;
    }
    auto& frames = SpriteFrameCache::instance();
    // Asked before the load, since afterwards the answer no longer tells who loaded the atlas.
    // Both the undo below and a later removal depend on it.
    const bool atlasWasLoaded = frames.isSpriteFramesWithFileLoaded(plistPath);
    if (!frames.addSpriteFramesWithFile(plistPath, imagePath)) {
        return false;
    }
    for (ArmatureData& armature : *armatures) {
        for (ArmatureMovementData& movement : armature.movements) {
            for (const std::string& name : movement.frameNames) {
                SpriteFrame* frame = frames.getSpriteFrameByName(name);
                if (!frame) {
                    // An atlas that was already there has other users, so only one loaded by this
                    // call is taken out again.
                    if (!atlasWasLoaded) {
                        frames.removeSpriteFramesFromFile(plistPath);
                    }
                    return false;
                }
                movement.frames.emplace_back(frame);
            }
        }
    }
    FileInfo info{plistPath, !atlasWasLoaded, {}};
    for (ArmatureData& armature : *armatures) {
        // Copied before the move on the next line empties the armature; from there on the name is
        // read through the shared copy.
        info.names.push_back(armature.name);
        auto shared = std::make_shared<const ArmatureData>(std::move(armature));
        // A name already registered is replaced and now belongs to this file. If files A and B
        // both define "hero", B loaded last owns it, and removing A leaves it in place.
        m_Armatures[shared->name] = Registered{shared, configPath};
    }
    m_Files.emplace(configPath, std::move(info));
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath)
{
    std::string configPath = FileUtils::instance().fullPathForFilename(configFilePath);
    auto file = m_Files.find(configPath);
    if (file == m_Files.end()) {
        // The file may have gone from the disk since it was registered: match the name.
        file = std::find_if(m_Files.begin(), m_Files.end(),
                            [&](const auto& entry) { return pathEndsWithName(entry.first, configFilePath); });
        if (file == m_Files.end()) {
            return;
        }
        // The ownership test below compares with the key used at registration, so the path must be
        // that key and not the failed look-up's result.
        configPath = file->first;
    }
    for (const std::string& name : file->second.names) {
        auto found = m_Armatures.find(name);
        // Another file may have registered the name since; it keeps it.
        if (found != m_Armatures.end() && found->second.file == configPath) {
            m_Armatures.erase(found);
        }
    }
    if (file->second.loadedAtlas) {
        SpriteFrameCache::instance().removeSpriteFramesFromFile(file->second.plistPath);
    }
    // Erased last, because the names and the atlas path above are read through this iterator.
    m_Files.erase(file);
}

// The caller shares ownership, so the data outlives a later removal or replacement.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const
{
    auto found = m_Armatures.find(name);
    return found == m_Armatures.end() ? nullptr : found->second.data;
}

void ArmatureDataManager::removeAll()
{
    while (!m_Files.empty()) {
        auto file = m_Files.begin();
        if (file->second.loadedAtlas) {
            SpriteFrameCache::instance().removeSpriteFramesFromFile(file->second.plistPath);
        }
        m_Files.erase(file);
    }
    // No ownership test by name is needed here, as every file goes.
    m_Armatures.clear();
}

} // namespace zen
