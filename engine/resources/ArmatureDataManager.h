// The skeletal-animation data manager: armatures by name, registered from their
// JSON files together with the frame-list atlas their movements show.
//
// Registering reads the JSON, loads the atlas (with the given texture) into the
// sprite-frame cache and looks up every frame the movements name; a file that is
// refused, an atlas that cannot be loaded or a frame it does not have registers
// nothing. Registering a file again while it is registered does nothing. Removing a
// file drops its armatures and its atlas's frames; armatures already made keep their
// own frames and go on playing. Depends on the sprite-frame cache and ArmatureData.
#pragma once

#include "engine/resources/ArmatureData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zen {

class ArmatureDataManager {
public:
    static ArmatureDataManager& instance();

    // True when the file's armatures are registered (now or before).
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    void removeArmatureFileInfo(const std::string& configFilePath);

    // Null for a name no registered file has.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    std::size_t getArmatureCount() const { return m_Armatures.size(); }
    // Forgets every file (their atlases' frames too).
    void removeAll();

private:
    ArmatureDataManager() = default;

    struct Registered {
        std::shared_ptr<const ArmatureData> data;
        std::string file; // config full path
    };
    struct FileInfo {
        std::string plistPath;
        bool loadedAtlas = false; // whether registering it loaded the atlas
        std::vector<std::string> names;
    };
    std::map<std::string, Registered> m_Armatures;
    std::map<std::string, FileInfo> m_Files; // by config full path
};

} // namespace zen
