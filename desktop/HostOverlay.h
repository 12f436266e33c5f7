// The desktop host's own screens, drawn over the game's picture: what a phone's host
// shows on top of the app (a rewarded video's countdown, an interstitial's moment,
// short notices for like, share and leaderboard uploads). Plain SDL drawing after the
// scene, never a node of it, so scene dumps, logs and replays do not see it.
//
// A full-screen notice dims the whole picture and writes its text in the middle; short
// notices stand in a dark strip near the top, oldest first. Text is DejaVu Sans Bold,
// rasterised with stb_truetype into one texture per text and kept while it is shown.
// Without the font file the boxes are drawn alone.
// Depends on SDL2, stb_truetype and the desktop host's notices.
#pragma once

#include "desktop/host/DesktopHost.h"

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace desktop {

class HostOverlay {
public:
    // Draws on `renderer`, which must outlive this.
    explicit HostOverlay(SDL_Renderer* renderer);
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    // Draws the notices over the whole output; nothing when there are none.
    void paint(const std::vector<HostNotice>& notices);

private:
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    const Text& text(const std::string& utf8, int pixels);
    void paintFullScreen(const HostNotice& notice, int width, int height);
    void paintNotice(const HostNotice& notice, int width, int height, int row);
    void dropUnused();

    SDL_Renderer* m_Renderer;
    using TextKey = std::pair<std::string, int>; // the text and its pixel height
    std::map<TextKey, Text> m_Texts;
    std::set<TextKey> m_UsedThisFrame;
};

} // namespace desktop
