// The engine's renderer on OpenGL ES 2, the drawing a phone has.
//
// Every quad becomes two triangles in one vertex array per frame; runs of quads that
// share a texture and a blend mode become one draw call. Plain coloured quads carry a
// "textured" weight of 0 and so join whatever run they fall into, which keeps a frame
// of a few atlases at a few draw calls. Draw order is never changed: a run ends where
// the texture or the blend mode changes. Blending is straight (not premultiplied)
// alpha, or additive for flames and sparks, as on the desktop renderer.
//
// The renderer never makes a context: whoever owns it (SDL's window, an EGL pbuffer,
// a phone's GL view) makes it current before a frame. The design area is stretched
// over the viewport given by setViewport (the exact-fit policy).
//
// Textures are uploaded on first use, from the Texture2D's pixels or, when a headless
// loader kept only its size, from its image file. After contextLost() every GL name
// is forgotten without calling GL (the context and its objects are already gone) and
// the next frame makes the program, the buffer and each texture it draws again.
// Depends on GLESv2, the engine's render interface and its texture loading.
#pragma once

#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zen {

class Gles2Renderer final : public Renderer {
public:
    explicit Gles2Renderer(Size designSize = {800, 480});
    // Deletes what it made; the context must still be current (or contextLost() called).
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // The output in pixels the design area is stretched over.
    void setViewport(int width, int height);
    // Clears to black; makes the GL objects first when there are none.
    void beginFrame() override;
    void drawQuad(const Quad& quad) override;
    // Uploads the frame's vertices once and issues its draw calls.
    void endFrame() override;
    // The context is gone: forget every GL name, call no GL.
    void contextLost();

    std::size_t frameQuadCount() const { return m_FrameQuads; }
    std::size_t frameDrawCalls() const { return m_FrameDrawCalls; }
    // Textures uploaded since the renderer was made (every context counted).
    std::size_t textureUploadCount() const { return m_TextureUploads; }
    // Textures that could not be made (no pixels, no readable file); drawn as nothing.
    std::size_t missingTextureCount() const { return m_Missing.size(); }
    // Why the renderer draws nothing (a shader GL refused), or "".
    const std::string& error() const { return m_Error; }

    struct Vertex {
        float x, y; // normalised device coordinates
        float u, v; // texture coordinates, v from the top
        std::uint8_t r, g, b, a;
        std::uint8_t textured, pad[3]; // 255: the texel tints the colour; 0: plain colour
    };

private:
    struct Batch {
        unsigned texture = 0; // 0: plain colours only so far
        bool additive = false;
        int first = 0;
        int count = 0;
    };

    bool makeObjects();
    void deleteObjects();
    unsigned textureFor(const Texture2D& texture);
    unsigned upload(const Texture2D& texture);
    Batch& batchFor(unsigned texture, bool additive);
    void appendQuad(const Quad& quad);
    void drawBatches();

    Size m_Design;
    int m_ViewportWidth;
    int m_ViewportHeight;
    unsigned m_Generation = 0; // the context's number; 0: no GL objects
    unsigned m_Program = 0;
    unsigned m_Buffer = 0;
    unsigned m_White = 0; // bound for runs of plain colours
    int m_TextureUniform = -1;
    std::vector<unsigned> m_Textures; // made in this context, deleted with it
    std::set<std::string> m_Missing; // by name, so the log says it once a context
    std::vector<Vertex> m_Vertices;
    std::vector<Batch> m_Batches;
    std::size_t m_FrameQuads = 0;
    std::size_t m_FrameDrawCalls = 0;
    std::size_t m_TextureUploads = 0;
    std::string m_Error;
};

} // namespace zen
