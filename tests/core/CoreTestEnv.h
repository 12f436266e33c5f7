// A fresh world for the core tests: a temporary data folder (with a non-ASCII name,
// as players' folders have), the settings store opened in it, the catalogue file
// looked up there, the recording audio and a recording host installed, and the
// global state as before its first load. Everything is put back when it goes.
#pragma once

#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"
#include "core/host/RecordingHost.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/io/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CoreTestEnv {
public:
    CoreTestEnv()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zestora-core-données-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_Folder = pattern;
        auto& files = zen::FileUtils::instance();
        m_OldSearchPaths = files.getSearchPaths();
        m_OldWritablePath = files.getWritablePath();
        files.setSearchPaths({m_Folder.string()});
        files.setWritablePath(m_Folder.string());
        zen::SettingsStore::instance().open(settingsPath());

        auto audio = std::make_unique<zen::RecordingAudio>();
        m_Audio = audio.get();
        zen::AudioPlayer::setInstance(std::move(audio));
        auto host = std::make_unique<RecordingHost>();
        m_Host = host.get();
        HostBridge::setBackend(std::move(host));
        GameGlobalMgr::instance()->ResetToUnloadedState();
    }

    ~CoreTestEnv()
    {
        GameGlobalMgr::instance()->ResetToUnloadedState();
        HostBridge::setBackend(nullptr);
        zen::AudioPlayer::setInstance(nullptr);
        zen::SettingsStore::instance().close();
        auto& files = zen::FileUtils::instance();
        files.setSearchPaths(m_OldSearchPaths);
        files.setWritablePath(m_OldWritablePath);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    CoreTestEnv(const CoreTestEnv&) = delete;
    CoreTestEnv& operator=(const CoreTestEnv&) = delete;

    const std::filesystem::path& folder() const { return m_Folder; }
    std::string settingsPath() const { return (m_Folder / "settings.xml").string(); }
    RecordingHost& host() { return *m_Host; }
    zen::RecordingAudio& audio() { return *m_Audio; }

    void writeFile(const std::string& name, std::string_view bytes) const
    {
        std::ofstream out(m_Folder / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // As the next launch would see it: the store read back from its file and the
    // global state loaded again.
    void relaunch() const
    {
        zen::SettingsStore::instance().close();
        zen::SettingsStore::instance().open(settingsPath());
        GameGlobalMgr::instance()->ResetToUnloadedState();
        GameGlobalMgr::instance()->LoadGameData();
    }

private:
    std::filesystem::path m_Folder;
    std::vector<std::string> m_OldSearchPaths;
    std::string m_OldWritablePath;
    zen::RecordingAudio* m_Audio = nullptr;
    RecordingHost* m_Host = nullptr;
};
