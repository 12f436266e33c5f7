// The engine's renderer on OpenGL ES 2, the drawing a phone has.
//
// Every quad becomes two triangles in one vertex array per frame; runs of quads that
// share a texture become one draw call, and draw order is never changed. Three things
// keep a busy frame at a few draw calls:
// - the blend mode travels with each vertex: the shader premultiplies its colour and,
//   for an additive quad (flames, sparks), writes alpha 0, so one blend function
//   (ONE, ONE_MINUS_SRC_ALPHA) gives both alpha blending and adding light, with the
//   results of straight-alpha blending and of adding on the desktop renderer;
// - plain coloured quads carry a "textured" weight of 0 and join any run;
// - textures up to a page's size are packed on upload into shared pages (a runtime
//   atlas, one pixel of each edge repeated around it so filtering never reads a
//   neighbour), so sprites of different images still share a run.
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
#include <unordered_map>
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
    // Clears to black; makes the GL objects first when there are none (again on every
    // frame until that works).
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
    // Why the last frame drew nothing (no current context, a shader GL refused), or "";
    // each frame tries again.
    const std::string& error() const { return m_Error; }

    struct Vertex {
        float x, y; // normalised device coordinates
        float u, v; // texture coordinates, v from the top
        std::uint8_t r, g, b, a;
        std::uint8_t textured; // 255: the texel tints the colour; 0: plain colour
        std::uint8_t additive; // 255: added to what lies below
        std::uint8_t pad[2];
    };

private:
    struct Batch {
        unsigned texture = 0; // 0: plain colours only so far
        int first = 0;
        int count = 0;
    };
    // Where a texture's pixels lie: a page shared with others, or a texture of its own.
    struct Placement {
        unsigned name = 0;
        int x = 0, y = 0; // of the image's top left corner, in pixels
        float width = 1, height = 1; // of the GL texture
    };
    // A page of the runtime atlas, filled shelf by shelf from the top.
    struct Page {
        unsigned name = 0;
        int shelfY = 0, shelfHeight = 0, shelfX = 0;
    };

    bool makeObjects();
    void deleteObjects();
    const Placement* placementFor(const Texture2D& texture);
    bool upload(const Texture2D& texture, Placement& placement);
    bool place(int width, int height, Placement& placement);
    Batch& batchFor(unsigned texture);
    void appendQuad(const Quad& quad, const Placement* placement);
    void drawBatches();

    Size m_Design;
    int m_ViewportWidth;
    int m_ViewportHeight;
    unsigned m_Generation = 0; // the context's number; 0: no GL objects
    unsigned m_Program = 0;
    unsigned m_Buffer = 0;
    unsigned m_White = 0; // bound for runs of plain colours
    int m_TextureUniform = -1;
    int m_PageSize = 0;
    std::vector<Page> m_Pages;
    std::vector<unsigned> m_Textures; // made in this context (pages too), deleted with it
    // Only read for a texture whose GL name is of this context, so an entry left by a
    // freed texture is never taken for a new one at the same address.
    std::unordered_map<const Texture2D*, Placement> m_Placements;
    std::set<std::string> m_Missing; // by name, so the log says it once a context
    std::vector<Vertex> m_Vertices;
    std::vector<Batch> m_Batches;
    std::size_t m_FrameQuads = 0;
    std::size_t m_FrameDrawCalls = 0;
    std::size_t m_TextureUploads = 0;
    std::string m_Error;
    bool m_FailureLogged = false; // the set-up's failure, until a set-up works
};

} // namespace zen
