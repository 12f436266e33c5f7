// The desktop host's own screens, drawn over the game's picture: what a phone's host
// shows on top of the app (a rewarded video's countdown, an interstitial's moment,
// short notices for like, share and leaderboard uploads). Drawn after the scene as
// quads of the renderer that draws the window (SDL or OpenGL ES 2), never as nodes,
// so scene dumps, logs and replays do not see it.
//
// A full-screen notice dims the whole picture and writes its text in the middle; short
// notices stand in a dark strip near the top, oldest first. The layout is in the
// output's pixels, whatever its shape, so text is never stretched. Text is DejaVu Sans
// Bold, rasterised with stb_truetype into one texture per text and kept while it is
// shown. Without the font file the boxes are drawn alone.
// Depends on the engine's renderer interface, stb_truetype and the desktop host's notices.
#pragma once

#include "desktop/host/DesktopHost.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace desktop {

class HostOverlay {
public:
    // Draws the running scene through `renderer`, with the notices over it, on an
    // output of width x height pixels.
    void drawScene(zen::Renderer& renderer, const std::vector<HostNotice>& notices, int width, int height);
    // Only the notices, as quads inside a frame `renderer` has begun.
    void paint(zen::Renderer& renderer, const std::vector<HostNotice>& notices, int width, int height);

private:
    struct Text {
        zen::RefPtr<zen::Texture2D> texture; // null without the font
    };
    struct PixelRect {
        int x, y, w, h;
    };
    const Text& text(const std::string& utf8, int pixels);
    void fill(const PixelRect& at, zen::Color4B colour, const zen::Texture2D* texture);
    void paintFullScreen(const HostNotice& notice);
    void paintNotice(const HostNotice& notice, int row);
    void dropUnused();

    zen::Renderer* m_Target = nullptr; // while painting
    int m_Width = 0;
    int m_Height = 0;
    using TextKey = std::pair<std::string, int>; // the text and its pixel height
    std::map<TextKey, Text> m_Texts;
    std::set<TextKey> m_UsedThisFrame;
};

} // namespace desktop
