// The logs that show what happened inside a run, one JSON object a line:
//   --host-log   every host operation the game calls, with its answer, and every
//                callback the host delivers;
//   --sound-log  every request to the sound manager or the audio player, with
//                whether it could be heard.
// Each line carries the frame it happened in. Both are built from game time only, so
// a replay writes the same bytes, headless or in a window. The run flushes the lines
// at the end of every frame that wrote some (a write to the disk for every line would
// cost a busy run a tenth of its time): a run that dies leaves every frame before its
// last. When no log is asked for, nothing here is installed and the game runs as it
// always does.
// Depends on the host bridge, the sound manager, the engine's audio player and
// director, nlohmann-json.
#pragma once

#include "core/host/HostBridge.h"
#include "engine/audio/AudioPlayer.h"

#include <fstream>
#include "desktop/Result.h"

#include <memory>
#include <string>

namespace desktop {

class JsonLinesFile {
public:
    // Creates or empties the file.
    Result<> open(const std::string& path);
    bool isOpen() const { return m_Out.is_open(); }
    void writeLine(const std::string& line);
    // Hands the lines written since the last flush to the system; false once a write
    // has failed (a full disk), with the reason in error().
    bool flush();
    // Flushes and closes; false when anything written was lost.
    bool close();
    const std::string& path() const { return m_Path; }
    const std::string& error() const { return m_Error; }
    // The failure, the first time it is asked for; "" after that and while all is well.
    std::string untoldError();

private:
    bool check();

    std::ofstream m_Out;
    std::string m_Path;
    std::string m_Error;
    bool m_Unflushed = false;
    bool m_ErrorTold = false;
};

// {"frame","op","signature","args","answer"} per call, answer the int returned, null
// for an operation that returns nothing, "skipped" when the host lacks it;
// {"frame","callback":"onGameCall","args":[type, value]} per callback.
class HostLog final : public HostObserver {
public:
    explicit HostLog(JsonLinesFile& file)
        : m_File(file)
    {
    }
    void onHostCall(std::string_view method, std::string_view signature, std::span<const int> args,
                    std::optional<int> answer) override;
    void onHostCallback(int type, int value) override;

private:
    JsonLinesFile& m_File;
};

// Stands in front of the real audio player and writes a line per request,
// {"frame","kind","name","action","audible"}, before passing it on. kind is "music" or
// "effect"; action "play", "stop", "stop_all", "preload", or "pause" and "resume" for
// the music when the app leaves and comes back; name is null for requests without a
// file. audible is false only for a play request that a switch kept from the player,
// which the sound manager reports through its silenced hook (installed by install()).
class SoundLog final : public zen::AudioPlayer {
public:
    SoundLog(std::unique_ptr<zen::AudioPlayer> player, JsonLinesFile& file);
    // Installs the silenced hook in the sound manager; uninstall() takes it out.
    void install();
    static void uninstall();

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void end() override;

private:
    void write(const char* kind, const char* name, const char* action, bool audible);

    std::unique_ptr<zen::AudioPlayer> m_Player;
    JsonLinesFile& m_File;
};

} // namespace desktop
