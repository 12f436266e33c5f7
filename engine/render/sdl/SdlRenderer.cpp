#include "engine/render/sdl/SdlRenderer.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/TextureCache.h"

#include <atomic>
#include <cstdint>

namespace zen {

struct SdlRenderer::Context {
    SDL_Renderer* renderer = nullptr;
    // Never reused, unlike an address: a texture's shortcut to its handle can never
    // be taken for one made on a renderer that is gone.
    std::uint64_t id = 0;
};

namespace {

// A frame of the busiest screen draws a few hundred quads: room for them from the start.
constexpr std::size_t kReservedQuads = 1024;

std::uint64_t NextRendererId()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The SDL textures made for one Texture2D, one per live renderer that drew it (a
// window and a screenshot may both draw the same texture).
struct TextureSlots final : zen::Texture2D::BackendData {
    struct Slot {
        std::weak_ptr<SdlRenderer::Context> owner;
        SDL_Texture* texture = nullptr; // null: it could not be made
        const std::uint8_t* pixels = nullptr; // what it was made from, to notice new pixels
        std::size_t bytes = 0;
        SDL_FPoint size{};
    };
    std::vector<Slot> slots;

    ~TextureSlots() override
    {
        // A texture whose renderer is gone went with it.
        for (Slot& slot : slots) {
            if (slot.texture && !slot.owner.expired())
                SDL_DestroyTexture(slot.texture);
        }
    }
};

SDL_Texture* Upload(SDL_Renderer* renderer, const std::uint8_t* rgba, int width, int height)
{
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
        return nullptr;
    if (SDL_UpdateTexture(texture, nullptr, rgba, width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// A texture loaded headless keeps only its size: read its image file again.
SDL_Texture* UploadFromFile(SDL_Renderer* renderer, const std::string& name, SDL_FPoint& size)
{
    const auto bytes = zen::FileUtils::instance().getDataFromFile(name);
    if (!bytes)
        return nullptr;
    const auto image = zen::decodeImageRGBA(bytes->data(), bytes->size());
    if (!image)
        return nullptr;
    size = {float(image->width), float(image->height)};
    return Upload(renderer, image->rgba.data(), image->width, image->height);
}

} // namespace

QuadCorners MapQuad(const zen::Quad& quad, zen::Size design, SDL_FPoint outputSize, SDL_FPoint textureSize)
{
    QuadCorners corners{};
    const float scaleX = outputSize.x / design.width;
    const float scaleY = outputSize.y / design.height;
    const zen::Rect& rect = quad.textureRect;
    for (int i = 0; i < 4; ++i) {
        const float fx = (i & 1) ? 1.0f : 0.0f; // 0: left edge, 1: right edge
        const float fy = (i & 2) ? 1.0f : 0.0f; // 0: bottom edge, 1: top edge (y up)
        const zen::Vec2 world = quad.transform.apply({fx * quad.size.width, fy * quad.size.height});
        corners.position[i] = {world.x * scaleX, (design.height - world.y) * scaleY};
        if (!quad.texture || textureSize.x <= 0.0f || textureSize.y <= 0.0f)
            continue;
        if (quad.textureRotated) {
            // Stored turned 90 degrees clockwise: the image's bottom edge runs down the
            // block's left side, so local x goes down the texture and local y across.
            corners.uv[i] = {(rect.origin.x + fy * rect.size.height) / textureSize.x,
                             (rect.origin.y + fx * rect.size.width) / textureSize.y};
        } else {
            corners.uv[i] = {(rect.origin.x + fx * rect.size.width) / textureSize.x,
                             (rect.origin.y + (1.0f - fy) * rect.size.height) / textureSize.y};
        }
    }
    return corners;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, zen::Size designSize)
    : m_Renderer(renderer)
    , m_Design(designSize)
    , m_Context(std::make_shared<Context>(Context{renderer, NextRendererId()}))
{
    // A rotated frame takes five corners and twelve indices.
    m_Vertices.reserve(kReservedQuads * 5);
    m_Indices.reserve(kReservedQuads * 12);
    if (m_Renderer)
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer()
{
    m_Context.reset(); // the textures' slots now know their renderer is gone
    if (m_Renderer)
        SDL_DestroyRenderer(m_Renderer);
}

void SdlRenderer::beginFrame()
{
    m_FrameQuads = 0;
    m_BatchTexture = nullptr;
    m_BatchAdditive = false;
    m_Vertices.clear();
    m_Indices.clear();
    if (!m_Renderer)
        return;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) == 0 && width > 0 && height > 0)
        m_Output = {float(width), float(height)};
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
}

void SdlRenderer::drawQuad(const zen::Quad& quad)
{
    if (!m_Renderer || quad.color.a == 0 || quad.size.width <= 0.0f || quad.size.height <= 0.0f)
        return;
    SDL_Texture* texture = nullptr;
    SDL_FPoint textureSize{};
    if (quad.texture) {
        texture = textureFor(*quad.texture, textureSize);
        if (!texture)
            return;
    }
    if (texture != m_BatchTexture || quad.additive != m_BatchAdditive) {
        flush();
        m_BatchTexture = texture;
        m_BatchAdditive = quad.additive;
    }
    const QuadCorners corners = MapQuad(quad, m_Design, m_Output, textureSize);
    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    const int first = static_cast<int>(m_Vertices.size());
    for (int i = 0; i < 4; ++i)
        m_Vertices.push_back(SDL_Vertex{corners.position[i], color, corners.uv[i]});
    if (quad.textureRotated) {
        // SDL's software renderer turns two triangles that make a rectangle into a
        // rectangle copy, and gets the copy wrong when the texture coordinates run
        // across the rectangle (a frame stored turned). Four triangles around the
        // centre are drawn as triangles by every renderer.
        const auto mid = [](SDL_FPoint a, SDL_FPoint b) { return SDL_FPoint{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; };
        m_Vertices.push_back(
            SDL_Vertex{mid(corners.position[0], corners.position[3]), color, mid(corners.uv[0], corners.uv[3])});
        for (int index : {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0})
            m_Indices.push_back(first + index);
    } else {
        for (int index : {0, 1, 2, 2, 1, 3})
            m_Indices.push_back(first + index);
    }
    ++m_FrameQuads;
}

void SdlRenderer::endFrame()
{
    flush();
}

void SdlRenderer::flush()
{
    if (!m_Vertices.empty()) {
        // A texture keeps its blend mode until it is set again; colour quads use the
        // renderer's.
        const SDL_BlendMode blend = m_BatchAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (m_BatchTexture)
            SDL_SetTextureBlendMode(m_BatchTexture, blend);
        else
            SDL_SetRenderDrawBlendMode(m_Renderer, blend);
        SDL_RenderGeometry(m_Renderer, m_BatchTexture, m_Vertices.data(), static_cast<int>(m_Vertices.size()),
                           m_Indices.data(), static_cast<int>(m_Indices.size()));
    }
    m_Vertices.clear();
    m_Indices.clear();
}

SDL_Texture* SdlRenderer::textureFor(const zen::Texture2D& texture, SDL_FPoint& size)
{
    if (const zen::Texture2D::DrawnHandle& drawn = texture.getDrawnHandle(); drawn.renderer == m_Context->id) {
        size = {float(texture.getPixelsWide()), float(texture.getPixelsHigh())};
        return static_cast<SDL_Texture*>(drawn.handle);
    }
    SDL_Texture* made = lookUpTexture(texture, size);
    // The shortcut answers with the texture's own size, so only a handle of that size
    // may take it.
    if (size.x == float(texture.getPixelsWide()) && size.y == float(texture.getPixelsHigh()))
        texture.setDrawnHandle({m_Context->id, made});
    return made;
}

SDL_Texture* SdlRenderer::lookUpTexture(const zen::Texture2D& texture, SDL_FPoint& size)
{
    auto* slots = dynamic_cast<TextureSlots*>(texture.getBackendData());
    if (!slots) {
        auto fresh = std::make_unique<TextureSlots>();
        slots = fresh.get();
        texture.setBackendData(std::move(fresh));
    }
    std::erase_if(slots->slots, [](const TextureSlots::Slot& slot) { return slot.owner.expired(); });

    const auto& pixels = texture.getPixels();
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    const bool hasPixels = pixels.size() == static_cast<std::size_t>(width) * height * 4;
    for (TextureSlots::Slot& slot : slots->slots) {
        if (slot.owner.lock() != m_Context)
            continue;
        const bool stale = hasPixels && (slot.pixels != pixels.data() || slot.bytes != pixels.size());
        if (!stale) {
            size = slot.size;
            return slot.texture;
        }
        // The pixels were replaced since: make the texture again.
        if (slot.texture)
            SDL_DestroyTexture(slot.texture);
        slot.texture = Upload(m_Renderer, pixels.data(), width, height);
        slot.pixels = pixels.data();
        slot.bytes = pixels.size();
        slot.size = {float(width), float(height)};
        size = slot.size;
        return slot.texture;
    }

    TextureSlots::Slot slot;
    slot.owner = m_Context;
    if (hasPixels) {
        slot.texture = Upload(m_Renderer, pixels.data(), width, height);
        slot.pixels = pixels.data();
        slot.bytes = pixels.size();
        slot.size = {float(width), float(height)};
    } else {
        slot.texture = UploadFromFile(m_Renderer, texture.getName(), slot.size);
    }
    if (!slot.texture) {
        ++m_MissingTextures;
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "texture '%s' has no pixels to draw", texture.getName().c_str());
    }
    slots->slots.push_back(slot);
    size = slot.size;
    return slot.texture;
}

} // namespace zen
