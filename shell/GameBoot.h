// Starting the game, the one way every front end does it: the desktop program, the
// phone library and the page each make their folders, audio and host ready, then call
// BootGame, so that the same start gives the same game everywhere.
// Depends on the engine and the game's application.
#pragma once

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Geometry.h"
#include "shell/Session.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameApp;

namespace shell {

struct BootOptions {
    // The game's generator starts here; a fresh process starts from 1.
    unsigned seed = 1;
    // Decode the images' pixels (a front end that draws); else only their sizes.
    bool keepPixels = false;
    // The audio back end; null: the silent player.
    std::unique_ptr<zen::AudioPlayer> audio;
    // The view's size in pixels, for a front end whose view exists before the game.
    std::optional<zen::Size> viewSize;
};

// Points the engine at the game's folders: the content folders searched in order, the
// data folder written to, and the settings store open on that folder's settings file
// (zen::SettingsStore::fileIn). A front end that keeps a copy of the settings a run
// started from reads it before: a damaged file is moved aside on opening.
void OpenGameFolders(std::vector<std::string> contentDirs, const std::string& dataDir);
// The bytes of the data folder's settings file as a run finds them, for a recording to
// start from: none when no regular file stands there (absent, a folder, a FIFO, one that
// cannot be read), as the store itself then reads no settings. Never waits on a FIFO.
std::optional<std::string> SettingsAsFound(const std::string& dataDir);

// Puts the director back to its first state, installs the audio and the view, and
// launches the game on its main menu. The folders (OpenGameFolders) are the caller's
// to set first. Null when the game did not start.
std::unique_ptr<GameApp> BootGame(BootOptions options);

// Hands one recorded or live input to the running game, as every front end does: the
// view's size, a touch, a key, the app (when there is one) sent to the background or back.
void ApplyInput(const InputEvent& event, GameApp* app);

} // namespace shell
