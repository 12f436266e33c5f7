// The engine's renderer on SDL2's renderer, the desktop's default: every quad becomes
// two textured (or plain coloured) triangles through SDL_RenderGeometry, batched while
// the texture stays the same. The design area is stretched over the whole output (the
// exact-fit policy), so the same code draws a resizable window and an off-screen
// picture of any size.
//
// Textures are made on first use from the Texture2D's RGBA pixels (or, when a headless
// loader kept only the size, from its image file through FileUtils and the texture
// cache's decoder) and hang on the Texture2D as its back-end data; the Texture2D also
// keeps a shortcut to the last one drawn, so a quad costs no look-up and no cast. They
// stay valid only while this renderer lives: destroying it destroys the SDL renderer
// and every texture made on it.
// Depends on SDL2 and the engine's render interface and image decoder.
#pragma once

#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace zen {

// Where a quad's corners land on the output and in the texture. Exposed for tests.
struct QuadCorners {
    SDL_FPoint position[4]; // output pixels, origin top left: local (0,0), (w,0), (0,h), (w,h)
    SDL_FPoint uv[4]; // normalised texture coordinates of the same corners
};
QuadCorners MapQuad(const zen::Quad& quad, zen::Size design, SDL_FPoint outputSize, SDL_FPoint textureSize);

class SdlRenderer final : public zen::Renderer {
public:
    // Takes ownership of `renderer`.
    explicit SdlRenderer(SDL_Renderer* renderer, zen::Size designSize = {800, 480});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black. The output size is read here, so a resized window just works.
    void beginFrame() override;
    void drawQuad(const zen::Quad& quad) override;
    // Sends the last batch; presenting is the caller's (a window presents, a picture
    // is read back).
    void endFrame() override;

    SDL_Renderer* sdl() const { return m_Renderer; }
    std::size_t frameQuadCount() const { return m_FrameQuads; }
    // Textures that could not be made (no pixels, no readable file); drawn as nothing.
    std::size_t missingTextureCount() const { return m_MissingTextures; }

    struct Context; // shared with the textures made on this renderer

private:
    SDL_Texture* textureFor(const zen::Texture2D& texture, SDL_FPoint& size);
    SDL_Texture* lookUpTexture(const zen::Texture2D& texture, SDL_FPoint& size);
    void flush();

    SDL_Renderer* m_Renderer;
    zen::Size m_Design;
    std::shared_ptr<Context> m_Context;
    SDL_FPoint m_Output{800.0f, 480.0f};
    SDL_Texture* m_BatchTexture = nullptr;
    bool m_BatchAdditive = false;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
    std::size_t m_FrameQuads = 0;
    std::size_t m_MissingTextures = 0;
};

} // namespace zen
